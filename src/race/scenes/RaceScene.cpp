/*
 * Builds and runs the race world that derived scenes share. `build_race_world` creates the track,
 * bike, camera, race and interface in an order where later parts use the pointers of earlier ones;
 * from then on signals from the track, the bike and the race are turned into race bookkeeping,
 * sounds and camera effects. A crash leads through a timer to `respawn`, which asks overridable
 * methods for the checkpoint and the place, so a derived scene can change either. The physics tick
 * judges warnings, laps and deadly places from the bike's position alone.
 */
#include "race/scenes/RaceScene.h"

#include "camera/RaceCamera.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/InputConfig.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "data/GameData.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputMap.h"
#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"
#include "engine/physics/OnScreenNotifier2D.h"
#include "engine/render/Viewport.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/ui/UiRouter.h"
#include "progression/Customization.h"
#include "race/RaceManager.h"
#include "race/backdrop/Backdrop.h"
#include "race/backdrop/Foreground.h"
#include "race/backdrop/NightDarkness.h"
#include "race/scenes/GroundCover.h"
#include "save/SaveManager.h"
#include "tracks/Checkpoint.h"
#include "tracks/TrackManager.h"
#include "ui/DebugHUD.h"
#include "ui/HazardHUD.h"
#include "ui/PauseMenu.h"
#include "ui/RaceHUD.h"
#include "ui/ResultsScreen.h"
#include "ui/TouchControls.h"
#include "ui/UITheme.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/MotorcycleVisual.h"
#include "vehicles/VehicleAudio.h"
#include "vehicles/VehicleEffects.h"

#include <algorithm>
#include <optional>

namespace zk {
namespace {

constexpr const char* CTX = "RaceScene";
// The only biome whose races are dark but for the headlamp.
constexpr std::string_view NIGHT_BIOME = "noche";

// Without an AudioManager the sound is skipped, so callers need no check of their own.
void play_sfx(std::string_view sound, double volume_db = 0.0, double pitch = 1.0) {
    if (AudioManager* audio = AudioManager::instance()) audio->play_sfx(sound, volume_db, pitch);
}

}  // namespace

RaceScene::RaceScene(std::string name) : Node2D(std::move(name)) {}

void RaceScene::enter_tree() {
    Node2D::enter_tree();
    UiRouter* router = UiRouter::of(*tree());
    // A scene that enters the tree again while its hook is still connected must not register a
    // second one, or one press would restart twice.
    if (router == nullptr || _restart_hook.connected()) return;
    // Skipped while the game is paused, as this scene is.
    _restart_hook = router->on_unhandled_input(this, [this](const InputEvent& event) {
        // The return value tells the router whether this scene used the event.
        if (!InputMap::singleton().is_action_press(event, InputConfig::RESTART)) return false;
        // Overridable, so each kind of race decides what a restart means.
        on_restart_pressed();
        return true;
    });
}

void RaceScene::exit_tree() {
    // The rectangle is static and outlives the scene; left in place, it would describe a view that
    // no longer exists.
    OnScreenNotifier2D::clear_visible_world_rect();
    Node2D::exit_tree();
}

void RaceScene::process(double /*delta*/) {
    // Ahead of every track object's own step this frame; the view is the last frame's.
    if (camera == nullptr) return;
    // Two opposite screen corners are enough as long as the view is not rotated. A 1280 by 720
    // screen that shows the world at half size gives a rectangle of 2560 by 1440.
    const Vec2 top_left = camera->screen_to_world({});
    const Vec2 bottom_right = camera->screen_to_world(Viewport::size());
    OnScreenNotifier2D::set_visible_world_rect(Rect2(top_left, bottom_right - top_left));
}

// ---- Building ----

void RaceScene::build_race_world(std::shared_ptr<const VehicleData> vehicle,
                                 std::shared_ptr<const TrackData> track_record, const VehicleStats& stats,
                                 const std::string& hud_mode_text) {
    // Both refusals return before any child is made and leave `track` as it was, so a caller can
    // test `track` afterwards to learn whether there is a world.
    if (track != nullptr) {
        Log::error("The race world is built already", CTX);
        return;
    }
    if (!vehicle || !track_record) {
        Log::error("No bike or no track to build a race world from", CTX);
        return;
    }
    // The parameters are moved from here and empty afterwards; everything below has to use the
    // members.
    vehicle_data = std::move(vehicle);
    track_data = std::move(track_record);

    track = make_child<TrackManager>("Track");
    track->build(track_data, GameData::terrains());
    // The order matters: the bike's queries need the track, the camera needs the bike's chassis
    // and the finish, and the backdrops need the camera.
    _build_bike(stats);
    _build_camera();
    _build_backdrops();

    race = make_child<RaceManager>();
    // The number of checkpoints is known only once the track is built.
    race->setup(static_cast<int>(track->checkpoints().size()));
    _connect_track_and_bike();

    const GameManager* game = GameManager::instance();
    // Kept as a member because the HUD gets it here and the overlays read it later.
    _touch_interface = (game != nullptr && game->show_touch_controls) || OS::has_user_arg("--touch");
    hud = make_child<RaceHUD>("HUD");
    hud->setup(moto, race, track, _touch_interface, hud_mode_text);

    // Needs `hud`, whose pause button is connected to the menu made in there.
    _build_overlays();
    _build_effects();
    make_child<VehicleAudio>()->setup(*moto);

    _connect_race();
    if (AudioManager* audio = AudioManager::instance()) audio->play_music();
}

void RaceScene::_build_bike(const VehicleStats& stats) {
    moto = make_child<Motorcycle>("Motorcycle");
    // Without a SaveManager the bike keeps the look it was made with.
    if (const SaveManager* save = SaveManager::instance()) moto->look = Customization::apply(save->data, vehicle_data);
    // A failed build leaves the bike without its queries and hazards; `respawn` and
    // `physics_process` test `is_built()` and do nothing for such a bike.
    if (!moto->build(vehicle_data, stats, GameData::terrains(), Transform2D{})) return;
    // The closures below keep this plain pointer, so the track has to live for as long as the bike
    // may ask it about the ground.
    TrackManager* ground = track;
    moto->rig().surface_query = [ground](double x, double from_y) { return ground->surface_at(x, from_y); };
    moto->apply_hazards(*track_data);
    if (MotorcycleVisual* visual = moto->visual()) {
        // The returned Vec2 is no point: x carries the ground height and y the slope angle,
        // measured over SHADOW_SLOPE_SPAN.
        visual->ground_query = [ground](double x) {
            return Vec2{ground->ground_y_at(x), TrackProfile::slope_angle_at(ground->points(), x, SHADOW_SLOPE_SPAN)};
        };
    }
    // Without geometry the answer is a depth of 0, the same as on dry ground.
    moto->physics()->water_query = [ground](Vec2 position, double radius) {
        const TrackGeometry* geometry = ground->geometry();
        return geometry != nullptr ? geometry->water_submerge(position, radius) : 0.0;
    };
}

// The settings are the profile's: particle counts fixed now, blood asked at every hit.
void RaceScene::_build_effects() {
    // Without a profile, performance mode counts as off and blood as on.
    const SaveManager* save = SaveManager::instance();
    effects = make_child<VehicleEffects>("Effects");
    effects->setup(*moto, GameData::terrains(), save != nullptr && save->data.settings.performance_mode, [] {
        const SaveManager* profile = SaveManager::instance();
        return profile == nullptr || profile->data.settings.blood;
    });
}

void RaceScene::_build_camera() {
    camera = make_child<RaceCamera>();
    // Held through a NodeRef, not a raw pointer, so a chassis that is gone reads as null and the
    // camera gets a velocity of zero.
    camera->set_target(moto->chassis(), [chassis = NodeRef<Chassis>(moto->chassis())] {
        const Chassis* c = chassis.get();
        return c != nullptr ? c->linear_velocity : Vec2{};
    });
    camera->max_x = track->finish_x();
    // Gives the camera the place where the bike is drawn; without a visual the empty result says
    // that there is none.
    camera->set_render_source([visual = NodeRef<MotorcycleVisual>(moto->visual())]() -> std::optional<Vec2> {
        if (const MotorcycleVisual* v = visual.get()) return v->render_position();
        return std::nullopt;
    });
    camera->make_current();
}

void RaceScene::_build_backdrops() {
    backdrop = make_child<Backdrop>();
    backdrop->camera = camera;
    backdrop->track = track_data;
    // What the ground hides is not drawn behind it; the world is seen through the tree's camera.
    backdrop->hidden_by_world = [this](Vec2 size, HiddenRows& rows) {
        // With no track or no current camera no row is marked, so nothing of the backdrop is left
        // out.
        const Camera2D* view = tree() != nullptr ? Camera2D::current(*tree()) : nullptr;
        if (track != nullptr && view != nullptr) GroundCover::mark(*track, *view, size, rows);
    };
    foreground = make_child<Foreground>();
    foreground->camera = camera;
    foreground->track = track_data;
    if (track_data->biome == NIGHT_BIOME) make_child<NightDarkness>()->moto = moto;
}

void RaceScene::_build_overlays() {
    if (HazardHUD::has_hazards(*track_data)) {
        // Its lines are built as it enters the tree, from these.
        auto hazards = std::make_unique<HazardHUD>();
        hazards->moto = moto;
        hazards->track = track_data;
        // `make_child` would put the node into the tree before `moto` and `track` are set, so it
        // is made loose, filled and adopted last.
        adopt(std::move(hazards));
    }
    debug_hud = make_child<DebugHUD>();
    debug_hud->moto = moto;
    const SaveManager* save = SaveManager::instance();
    debug_hud->set_visible_panel(save != nullptr && save->data.settings.show_debug);

    auto* touch_layer = make_child<CanvasLayer>("TouchLayer");
    touch_layer->set_layer(TOUCH_LAYER);
    touch = touch_layer->make_child<TouchControls>();
    // The controls are made even when they stay hidden, so `touch` can be used without a null
    // check, for instance when the pause menu closes.
    touch->set_visible(_touch_interface);
    touch->mouse_emulation = OS::has_user_arg("--touch");
    touch->set_opacity(save != nullptr ? save->data.settings.touch_opacity : 1.0);

    pause_menu = make_child<PauseMenu>();
    hud->pause_pressed.connect(this, [this] { pause_menu->open(); });
    // A button held when the menu opened would otherwise still count as pressed on return.
    pause_menu->resumed.connect(this, [this] { touch->release_all(); });
    results = make_child<ResultsScreen>();
}

void RaceScene::_connect_track_and_bike() {
    for (Checkpoint* gate : track->checkpoints()) {
        gate->set_referee([this](int index, Chassis& /*chassis*/) {
            const bool accepted = race->register_checkpoint(index);
            // Reaching a checkpoint refuels, whether or not the race counts it.
            moto->physics()->refuel();
            return accepted;
        });
    }
    track->coin_collected.connect(this, [this](int index) { _on_coin(index); });
    track->nitro_collected.connect(this, [this](int index) { _on_nitro(index); });
    moto->crashed.connect(this, [this](std::string_view reason) { _on_crash(reason); });
    moto->touched_down.connect(this, [this](double impact) { _on_landing(impact); });
}

void RaceScene::_connect_race() {
    // The countdown's 0 is the start itself and has its own sound; the other values share the
    // beep.
    race->countdown_tick.connect(this, [](int value) { play_sfx(value == 0 ? "go" : "beep"); });
    race->checkpoint_passed.connect(this, [](int, double) { play_sfx("checkpoint"); });
    // Clears damage and stains picked up before the start, so the race begins with a repaired
    // bike.
    race->race_started.connect(this, [this] {
        moto->repair();
        effects->clear_stains();
    });
    race->race_finished.connect(this, [this](const RaceResult&) {
        play_sfx("win");
        // The view stands still from here while the bike rolls on to a stop.
        camera->freeze_view();
        moto->coast_to_stop();
    });
}

// ---- Crashes, landings and pickups ----

void RaceScene::_on_crash(std::string_view reason) {
    race->register_crash();
    camera->add_trauma(CRASH_TRAUMA);
    Log::info(Log::fmt("Crash (%.*s) at x=%.0f", static_cast<int>(reason.size()), reason.data(),
                       moto->chassis()->global_position().x),
              CTX);
    // The crash is already counted and logged here; only the respawn needs the tree, for its
    // timer.
    if (!is_inside_tree()) return;
    const int generation = _generation;
    // The closure keeps this crash's own number. If crash 1 is followed by a manual respawn and
    // crash 2 within the delay, the first timer finds 2 instead of 1 and leaves the respawn to the
    // second, which still gets its full wait.
    const int crash = ++_crash_serial;
    tree()->create_timer(CRASH_RESPAWN_DELAY)->timeout.connect(this, [this, generation, crash] {
        // A restart, a later crash or a respawn meanwhile each make this wait stale.
        if (generation != _generation || crash != _crash_serial) return;
        // `respawn` changes neither number, so only the state shows that the bike has been put
        // back on its wheels in the meantime.
        if (moto->state() != Motorcycle::State::CRASHED) return;
        respawn();
    });
}

void RaceScene::respawn() {
    if (moto == nullptr || !moto->is_built()) return;
    // The hook comes last on purpose of order: `after_respawn` may then overrule the drive set two
    // lines below.
    moto->recover(respawn_transform(respawn_checkpoint()));
    // A respawn outside the running race, such as during the countdown, leaves the drive off.
    moto->set_drive_enabled(race->is_racing());
    camera->snap_to_target();
    after_respawn();
}

// Without a race the index is -1, so `respawn_transform` has to accept a value that names no
// checkpoint.
int RaceScene::respawn_checkpoint() { return race != nullptr ? race->last_checkpoint : -1; }

Transform2D RaceScene::respawn_transform(int index) { return track->respawn_transform(index, moto->ride_height()); }

void RaceScene::_on_landing(double impact) {
    // Landings up to the threshold do not shake the view. Above it the shake grows with the
    // impact: at half of LANDING_TRAUMA_SPEED it is 0.5, unless the cap is lower.
    if (impact > HARD_LANDING_SPEED) camera->add_trauma(clampd(impact / LANDING_TRAUMA_SPEED, 0.0, MAX_LANDING_TRAUMA));
}

void RaceScene::_on_coin(int index) {
    play_sfx("coin", COIN_VOLUME_DB);
    // Registered before the hook runs, so a derived scene that reads the race there finds this
    // coin counted.
    race->register_coin();
    on_coin_collected(index);
}

void RaceScene::_on_nitro(int index) {
    // Shares the checkpoint's sound and is told apart by pitch and volume. Unlike a coin, nitro is
    // not registered with the race.
    play_sfx("checkpoint", NITRO_VOLUME_DB, NITRO_PITCH);
    on_nitro_collected(index);
}

// ---- The scene's own tick ----

void RaceScene::physics_process(double /*delta*/) {
    if (moto == nullptr || !moto->is_built()) return;
    // Read once, so that warnings, laps and deadly places are all judged at the same point within
    // a tick.
    const Vec2 at = moto->chassis()->global_position();
    // Banners need a HUD to show on.
    if (hud != nullptr) {
        _update_warnings(at.x);
        _count_laps(at.x);
    }
    _check_deadly_places(at);
}

void RaceScene::_build_warnings() {
    // A flag of its own, because an empty list is a valid outcome: a track without warnings would
    // otherwise be searched again every tick.
    _warnings_built = true;
    // Runs along the track as the start of the current segment. With a start length of 500 and
    // segments of 300 and 400, the third segment begins at 1200.
    double x = track_data->start_length;
    for (const TrackSegment& s : track_data->segments) {
        if (s.min_level <= TrackData::active_level()) {
            if (s.kind == TrackSegment::Kind::VALLEY && s.amount >= TrackGeometry::ABYSS_DEPTH) {
                _warnings.push_back({x - JUMP_WARNING_LEAD, "BIG JUMP AHEAD!"});
            } else if (s.kind == TrackSegment::Kind::DROP && s.amount <= BIG_DROP) {
                // For drops the smaller amount is the bigger one, the reverse of valleys, hence
                // the `<=`.
                _warnings.push_back({x - DROP_WARNING_LEAD, "BIG DROP AHEAD!"});
            }
        }
        // A piece above the level gate is built softened, but still takes its length.
        x += s.length;
    }
    for (const TrackManager::Range& tunnel : track->tunnel_ranges()) {
        // Added after the segments' warnings, so the list is not ordered by x; `_update_warnings`
        // goes through all of it and does not depend on an order.
        _warnings.push_back({tunnel.x0 - TUNNEL_WARNING_LEAD, "TUNNEL AHEAD! STAY LOW"});
    }
}

void RaceScene::_update_warnings(double x) {
    if (!_warnings_built) _build_warnings();
    for (Warning& w : _warnings) {
        // The warning shows only within WARNING_SPAN past its point, so a bike put down further on
        // gets no late banner. Showing it again takes a real step back: with a warning at 1000 and
        // a rearm distance of 200, x has to fall below 800, and rocking around 1000 does not
        // repeat it.
        if (!w.shown && w.x < x && x < w.x + WARNING_SPAN) {
            w.shown = true;
            hud->show_banner(w.text, UITheme::GOLD, WARNING_BANNER_TIME);
        } else if (w.shown && x < w.x - WARNING_REARM) {
            w.shown = false;
        }
    }
}

void RaceScene::_count_laps(double x) {
    const std::vector<float>& marks = track_data->lap_marks;
    if (marks.empty() || !race->is_racing()) return;
    const auto passed = std::count_if(marks.begin(), marks.end(), [x](float mark) { return static_cast<double>(mark) <= x; });
    // With marks at 1000 and 2000, x = 1500 has passed one and is in lap 2; standing exactly on a
    // mark counts as past it. Passing two marks within one tick announces only the higher lap.
    const int lap = 1 + static_cast<int>(passed);
    // Laps only count up: a respawn behind a lap mark keeps the lap reached.
    if (lap <= race->lap) return;
    // The test above relies on `race->lap` rising with this call; otherwise the banner would
    // return every tick.
    race->announce_lap(lap);
    hud->show_banner(Log::fmt("LAP %d/%d", lap, race->laps_total), UITheme::GOLD, LAP_BANNER_TIME);
}

void RaceScene::_check_deadly_places(Vec2 at) {
    // A bike that has crashed still lies in the deadly place. Without this test it would crash
    // again every tick, and each new crash number would make the waiting respawn stale.
    if (moto->state() != Motorcycle::State::ACTIVE) return;
    // Spikes first: a bike on them is also deep in the abyss.
    if (track->is_on_spikes(at)) {
        moto->_crash(Motorcycle::SPIKES);
    } else if (track->is_in_abyss(at)) {
        moto->_crash(Motorcycle::FALL);
    } else if (track->is_hitting_ceiling(at)) {
        moto->_crash(Motorcycle::CEILING);
    }
}

// ---- Leaving ----

void RaceScene::exit_to_menu() {
    // The call is usually deferred, and the scene may have left the tree by the time it runs.
    if (!is_inside_tree()) return;
    // The pause belongs to the tree, not to this scene, so leaving from the pause menu would
    // otherwise hand a paused tree to the menu.
    tree()->set_paused(false);
    if (AudioManager* audio = AudioManager::instance()) audio->stop_music();
    if (!SceneLoader::exists(MAIN_MENU)) {
        Log::warn("There is no main menu to go back to; quitting", CTX);
        tree()->quit();
        return;
    }
    // The manager is preferred; without one the tree changes the scene directly.
    if (SceneManager* scenes = SceneManager::instance()) {
        scenes->goto_scene(MAIN_MENU);
    } else {
        tree()->change_scene(SceneLoader::instantiate(MAIN_MENU));
    }
}

void RaceScene::exit_to_menu_when_settled() {
    SceneManager* scenes = SceneManager::instance();
    // A scene can ask to leave while it is still being brought in, as `OnlineRace::ready` does on
    // missing data. The exit then waits for the running change to end, and is deferred once more
    // so that it does not start inside the signal's own handlers.
    if (scenes != nullptr && scenes->is_changing()) {
        scenes->scene_changed.connect(this, [this](const std::string&) { call_deferred([this] { exit_to_menu(); }); });
    } else {
        // Deferred here too, since callers may be inside `ready` or a signal handler of a node
        // that the exit removes.
        call_deferred([this] { exit_to_menu(); });
    }
}

}  // namespace zk
