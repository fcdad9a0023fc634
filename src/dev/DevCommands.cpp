/*
 * Runs the command line's developer options as a series of small steps, once per frame, on a clock
 * that adds up the frame times. Each new current scene is noticed once, remembered in _last_scene
 * and given the options that concern it; the driving, pausing and race helpers then work on that
 * remembered scene. Timed pause and crash disarm themselves by setting their time to 0, while
 * flags and counters keep the screenshots and the menu screen from repeating. A timed quit waits
 * for the first screenshot when one is asked for.
 */
#include "dev/DevCommands.h"

#include "core/InputConfig.h"
#include "core/Log.h"
#include "dev/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/os/OS.h"
#include "camera/RaceCamera.h"
#include "engine/scene/CanvasItem.h"
#include "engine/scene/Renderer.h"
#include "race/RaceManager.h"
#include "race/backdrop/Backdrop.h"
#include "race/scenes/OfflineRace.h"
#include "race/scenes/RaceScene.h"
#include "save/SaveManager.h"
#include "tracks/TrackManager.h"
#include "ui/NeonButton.h"
#include "ui/PauseMenu.h"
#include "ui/RaceHUD.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/VehicleScreen.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/MotorcycleVisual.h"

#include <cstdio>
#include <filesystem>

namespace zk {
namespace {

constexpr const char* CTX = "DevCommands";

// Counts the node itself and everything below it.
int count_nodes(const Node& node) {
    int count = 1;
    for (const std::unique_ptr<Node>& child : node.children()) count += count_nodes(*child);
    return count;
}

// Takes null as well, as the cast then yields null; a node that is no CanvasItem is left as it is.
void hide_item(Node* node) {
    if (auto* item = dynamic_cast<CanvasItem*>(node)) item->hide();
}

void print_line(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed at once so that a program reading the output through a pipe sees each line as it
    // comes.
    std::fflush(stdout);
}

// A time option is armed above 0 and fires once the clock has reached it.
bool due(double at, double clock) { return at > 0.0 && clock >= at; }

}  // namespace

DevCommands::DevCommands()
    : Node("DevCommands"), _options(DevOptions::parse(OS::user_args())), _bot(_options, OS::user_args()) {
    // With the usual mode the clock would stand still in a pause, and a shot or quit due during it
    // would not come.
    set_process_mode(ProcessMode::ALWAYS);
    _autodrive = _options.autodrive;
    if (DevOptions::saves_apart(OS::user_args())) {
        // The profile in memory stays; only where it is written changes.
        if (SaveManager* save = SaveManager::instance()) save->save_dir = OS::user_path(DevOptions::DEV_SAVE_FOLDER);
    }
    if (_options.no_interp) MotorcycleVisual::interpolate = false;
    // At 0 (or text that is no number) the game and this clock would stand still for good.
    if (_options.timescale_given && !(_options.timescale > 0.0 && Engine::set_time_scale(_options.timescale))) {
        Log::error(Log::fmt("Invalid value for --timescale=: expected a number above 0; the time scale stays %g",
                            Engine::time_scale()),
                   CTX);
    }
}

DevCommands::~DevCommands() {
    // The process-wide switches end with the node (tests make many in one process).
    if (_options.no_interp) MotorcycleVisual::interpolate = true;
    if (_options.timescale_given) Engine::set_time_scale(1.0);
}

std::string DevCommands::stats_line(int fps, int draw_calls, int objects, int primitives, double memory_mib, int nodes) {
    return Log::fmt("STATS fps=%d draw_calls=%d objects_in_frame=%d prims=%d mem_MB=%.0f nodes=%d", fps, draw_calls,
                    objects, primitives, memory_mib, nodes);
}

std::string DevCommands::jitter_line(double mean, bool interpolated, int fps) {
    return Log::fmt("JITTER mean_accel=%.3f px/frame^2 (interp=%s, fps=%d)", mean, interpolated ? "true" : "false", fps);
}

// Any extension given is replaced by .png, and numbers above 99 simply take more digits:
// "out/a.jpg", 120 -> "out/a_120.png".
std::string DevCommands::numbered_shot(const std::string& path, int number) {
    std::filesystem::path stem(path);
    stem.replace_extension();
    return stem.string() + Log::fmt("_%02d.png", number);
}

// The order matters: _arrive must precede _drive and _timed_pause, which read the scene it stores,
// and placing a bike there opens the throttle in the same frame. The quit comes last, after this
// frame's screenshot step.
void DevCommands::process(double delta) {
    _clock += delta;
    if (_options.stats) _print_stats(delta);
    _bot.update(delta, *tree());
    if (_options.jitter) _measure_jitter();
    _timed_crash();
    _arrive();
    _drive();
    _timed_pause();
    _screenshots();
    _timed_quit();
}

RaceScene* DevCommands::_race() const {
    auto* race = dynamic_cast<RaceScene*>(_last_scene.get());
    // A race whose bike or track is still null counts as no race, so callers may use both without
    // checking.
    return race != nullptr && race->moto != nullptr && race->track != nullptr ? race : nullptr;
}

void DevCommands::_print_stats(double delta) {
    _stats_clock += delta;
    if (_stats_clock < STATS_EVERY) return;
    // The surplus is dropped: over a long run slightly fewer lines than seconds come.
    _stats_clock = 0.0;
    // Without a renderer the line is still printed, with the default drawing figures.
    RenderStats drawn;
    if (const Renderer* renderer = Renderer::of(*tree())) drawn = renderer->stats();
    print_line(stats_line(Engine::frames_per_second(), drawn.draw_calls, drawn.objects, drawn.primitives,
                          static_cast<double>(OS::memory_in_use()) / BYTES_PER_MIB, count_nodes(*tree()->root())));
}

void DevCommands::_measure_jitter() {
    const auto* race = dynamic_cast<const RaceScene*>(tree()->current_scene());
    if (race == nullptr || race->moto == nullptr || race->moto->visual() == nullptr || race->camera == nullptr) return;
    // Measured relative to the camera, so that the ride itself cancels out and only uneven
    // movement on the screen remains.
    const Vec2 on_screen = race->moto->visual()->render_position() - race->camera->screen_center();
    _jitter.add(on_screen.x, _clock);
    if (const std::optional<double> mean = _jitter.report(_clock)) {
        print_line(jitter_line(*mean, MotorcycleVisual::interpolate, Engine::frames_per_second()));
    }
}

void DevCommands::_timed_crash() {
    if (!due(_options.crash_at, _clock)) return;
    const auto* race = dynamic_cast<const RaceScene*>(tree()->current_scene());
    // Until a race with a bike is there the crash stays armed: with --crash-at=5 and a race opened
    // at 8 s, it comes as soon as the bike exists.
    if (race == nullptr || race->moto == nullptr) return;
    race->moto->_crash(CRASH_REASON);
    _options.crash_at = 0.0;
}

void DevCommands::_arrive() {
    Node* scene = tree()->current_scene();
    if (scene == nullptr || scene == _last_scene.get()) return;
    // Stored before the options are applied, because _race() reads it.
    _last_scene = scene;
    _apply_scene_options(*scene);
}

// Race options are applied again to every new race scene, but a menu screen is opened only on the
// first main menu, so that coming back from a race shows the plain menu.
void DevCommands::_apply_scene_options(Node& scene) {
    if (auto* menu = dynamic_cast<MainMenu*>(&scene)) {
        if (!_options.screen.empty() && !_screen_opened) _open_screen(*menu);
        return;
    }
    RaceScene* race = _race();
    if (race == nullptr) return;
    for (const std::string& part : _options.hide) _hide(*race, part);
    // The restart comes before the wear, which it would repair. The online race follows the
    // server's countdown and has no restart.
    if (auto* offline = dynamic_cast<OfflineRace*>(race); offline != nullptr && _options.skip_countdown) {
        offline->skip_countdown = true;
        offline->restart();
    }
    for (const WearSpec& wear : _options.cond) wear.apply_to(race->moto->condition());
    // Each place replaces the one before, so the last --at-x= counts, and --near-finish below
    // overrides them all.
    for (const double x : _options.at_x) _place_bike(*race, x);
    if (_options.near_finish) {
        // With a checkpoint total of 5 this sets 4, before the bike is put 500 px short of the
        // finish.
        race->race->last_checkpoint = race->race->checkpoint_total - 1;
        _place_bike(*race, race->track->finish_x() - NEAR_FINISH_LEAD);
    }
}

// Names match exactly; an unknown one changes nothing and gives no message. Every Backdrop
// directly under the race is hidden, not just the first.
void DevCommands::_hide(RaceScene& race, const std::string& part) const {
    if (part == "hud") {
        if (race.hud != nullptr) race.hud->set_visible(false);
    } else if (part == "bike") {
        hide_item(race.moto->visual());
    } else if (part == "track") {
        race.track->hide();
    } else if (part == "effects") {
        hide_item(race.find_child("Effects"));
    } else if (part == "scenery") {
        hide_item(race.track->find_child("Scenery"));
    } else if (part == "backdrop") {
        for (const std::unique_ptr<Node>& child : race.children()) {
            if (auto* backdrop = dynamic_cast<Backdrop*>(child.get())) backdrop->set_visible(false);
        }
    }
}

void DevCommands::_place_bike(RaceScene& race, double x) {
    Motorcycle& moto = *race.moto;
    moto.teleport(race.track->ground_transform_at(x, moto.ride_height()));
    moto.set_drive_enabled(true);
    // Nothing turns this off again, so the throttle stays open for the rest of the run, in later
    // races too.
    _autodrive = true;
}

void DevCommands::_open_screen(MainMenu& menu) {
    // Set before the name is checked, so that a wrong name is warned about once and not at every
    // return to the menu.
    _screen_opened = true;
    if (menu.screen(_options.screen) == nullptr) {
        Log::warn("There is no menu screen \"" + _options.screen + "\" to open", CTX);
        return;
    }
    menu.show(_options.screen);
    if (!_options.customize) return;
    // Emits the button's own signal, so whatever is connected to it runs as after a press. On a
    // screen that is no VehicleScreen, --customize has no effect.
    if (auto* garage = dynamic_cast<VehicleScreen*>(menu.screen(_options.screen))) garage->customize_button().pressed.emit();
}

void DevCommands::_drive() {
    if (_options.autopilot) {
        if (const RaceScene* race = _race()) Autopilot::drive(*race->moto, race->track->points());
    }
    // After the autopilot, so that with both the throttle stays open in the air too.
    if (!_autodrive) return;
    Input& input = Input::singleton();
    input.action_press(InputConfig::ACCELERATE);
    // Reached only with the throttle held open, so --wheelie alone does nothing.
    if (_options.wheelie) input.action_press(InputConfig::LEAN_BACK);
}

void DevCommands::_timed_pause() {
    if (!due(_options.pause_at, _clock)) return;
    const auto* race = dynamic_cast<const RaceScene*>(_last_scene.get());
    if (race == nullptr || race->pause_menu == nullptr) return;
    race->pause_menu->open();
    _options.pause_at = 0.0;
}

void DevCommands::_screenshots() {
    if (_options.shot.empty()) return;
    // A repeat interval takes precedence over --shot-at=. With --shot-every=2 the shots fall due
    // at 2, 4 and 6 s, counted from the start and not from the previous shot, so delays do not add
    // up.
    if (_options.shot_every > 0.0) {
        // At most one shot a frame: late frames catch up one by one.
        if (_clock < _options.shot_every * (_shots_taken + 1)) return;
        ++_shots_taken;
        _save_shot(numbered_shot(_options.shot, _shots_taken));
    } else if (!_single_shot_started && _clock >= _options.shot_at) {
        // The time stays reached in all later frames; this flag keeps the shot single.
        _single_shot_started = true;
        _save_shot(_options.shot);
    }
}

void DevCommands::_save_shot(const std::string& path) {
    Renderer* renderer = Renderer::of(*tree());
    if (renderer == nullptr) {
        _on_shot(path, FileError::IO);  // nothing draws this run
        return;
    }
    // One connection serves all shots of the run; a new one for each shot would report every
    // picture several times.
    if (!_capture_hook.connected()) {
        _capture_hook = renderer->captured.connect(
            this, [this, renderer](const std::string& p, bool) { _on_shot(p, renderer->last_capture_error()); });
    }
    renderer->request_capture(path);
}

void DevCommands::_on_shot(const std::string& path, FileError error) {
    Log::info(Log::fmt("Capture %s -> error %d", path.c_str(), static_cast<int>(error)), CTX);
    // A failed write counts too, so that a timed quit still comes.
    _shot_saved = true;
}

void DevCommands::_timed_quit() {
    // With --quit-at=3 and --shot-at=5 the run lasts until the shot at 5 s has been reported. In a
    // repeated series the first report is enough.
    if (due(_options.quit_at, _clock) && (_options.shot.empty() || _shot_saved)) tree()->quit();
}

}  // namespace zk
