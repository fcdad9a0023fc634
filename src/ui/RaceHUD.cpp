/*
 * Shows the state of a race on top of the running game. setup builds the controls, hands the
 * checkpoints to the strip and connects the signals; from then on values that change continuously
 * are polled in process, while events such as checkpoints, crashes and countdown ticks arrive by
 * signal. _root doubles as the mark that setup has run, and calls that come before it change
 * nothing on screen. The banner and the countdown each own one tween, which is killed before the
 * next one starts so that two animations never drive the same label.
 */
#include "ui/RaceHUD.h"

#include "core/Log.h"
#include "core/RaceResult.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "race/RaceManager.h"
#include "tracks/Checkpoint.h"
#include "tracks/TrackManager.h"
#include "ui/CoinIcon.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/ProgressStrip.h"
#include "ui/SpeedGauge.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zk {
namespace {

constexpr double PAUSE_SIZE = 84.0;
constexpr double LINE_GAP = 2.0;    // between the info panel's lines
constexpr double COIN_GAP = 8.0;    // between the coin and its count
constexpr double STACK_GAP = 6.0;   // between the elements of the right column

constexpr int TIME_PX = 36;
constexpr int LINE_PX = 19;
constexpr int POSITION_PX = 22;
constexpr int COIN_PX = 26;
constexpr double COIN_ICON = 26.0;
constexpr int MODE_PX = 22;
constexpr int STANDINGS_PX = 22;
constexpr int BANNER_PX = 50;
constexpr int COUNTDOWN_PX = 170;

constexpr const char* GO_TEXT = "GO!";

// last_checkpoint counts from 0 and is negative before the first one. Lap 2 of 3 with
// last_checkpoint 0 of 5 reads "LAP 2/3", the dot and "CHECKPOINT 1/5"; a race of one lap shows no
// lap part.
std::string checkpoint_line(const RaceManager& race) {
    std::string out;
    if (race.laps_total > 1) out = Log::fmt("LAP %d/%d  \u00B7  ", race.lap, race.laps_total);
    if (race.last_checkpoint < 0) return out + "START";
    return out + Log::fmt("CHECKPOINT %d/%d", race.last_checkpoint + 1, race.checkpoint_total);
}

// The root covers the full screen, so display-only controls must ignore the pointer or they would
// take presses meant for what lies beneath.
void let_pointer_through(Control& c) { c.set_mouse_filter(Control::MouseFilter::IGNORE); }

}  // namespace

RaceHUD::RaceHUD(std::string name) : CanvasLayer(std::move(name)) { set_layer(LAYER); }

void RaceHUD::setup(Motorcycle* moto, RaceManager* race, TrackManager* track, bool mobile,
                    const std::string& mode_text) {
    // A second run would build another set of controls and connect each signal twice.
    if (_root != nullptr) {
        Log::error("setup called twice", "RaceHUD");
        return;
    }
    _moto = moto;
    _race = race;
    _track = track;
    // The controls must exist before the rest of setup: the strip receives the fractions, and the
    // handlers and the final refresh write to the labels.
    _build(mobile, mode_text);
    // Checkpoints go through the same progress_at as the bike does in process, so diamonds and
    // fill share one scale. Without a track the strip has no diamonds and its local progress is
    // not updated.
    if (track != nullptr) {
        std::vector<double> fractions;
        fractions.reserve(track->checkpoints().size());
        for (const Checkpoint* cp : track->checkpoints()) fractions.push_back(track->progress_at(cp->position().x));
        _strip->set_checkpoints(static_cast<int>(fractions.size()), std::move(fractions));
    }
    _connect();
    _refresh_checkpoint_line();
}

void RaceHUD::_build(bool mobile, const std::string& mode_text) {
    _root = make_child<Control>("Root");
    UITheme::full_rect(*_root);
    let_pointer_through(*_root);

    _build_info_panel(*_root);

    // The strip takes the room between the two side columns and centres itself in it, so a
    // narrow window only narrows it, down to nothing.
    _strip = _root->make_child<ProgressStrip>();
    _strip->set_anchors(0.0, 0.0, 1.0, 0.0);
    _strip->set_offsets(SIDE_ROOM, STRIP_TOP, -SIDE_ROOM, STRIP_TOP + ProgressStrip::HEIGHT);
    _strip->set_grow(Control::Grow::BOTH, Control::Grow::END);

    _build_right_column(*_root, mobile, mode_text);

    _banner = _root->adopt(UITheme::hud_label("", BANNER_PX));
    _banner->set_anchors(0.0, 0.0, 1.0, 0.0);
    _banner->set_offsets(0.0, BANNER_TOP, 0.0, BANNER_TOP);
    _banner->set_alignment(HorizontalAlignment::CENTER);
    // The idle banner is transparent rather than hidden, so show_banner has only to restore the
    // alpha.
    _banner->set_modulate(Color{1.0, 1.0, 1.0, 0.0});

    _countdown = _root->adopt(UITheme::hud_label("", COUNTDOWN_PX, UITheme::ACCENT));
    UITheme::full_rect(*_countdown);
    _countdown->set_alignment(HorizontalAlignment::CENTER);
    _countdown->set_vertical_alignment(VerticalAlignment::CENTER);
    _countdown->hide();

    // Scaling about the screen's centre: the pivot follows the window, the layout does not.
    _countdown->resized.connect(this, [this] { _countdown->set_pivot(_countdown->size() * 0.5); });
    // Gives the pivot a value at once, before any resize has been reported.
    _countdown->set_pivot(_countdown->size() * 0.5);
}

void RaceHUD::_build_info_panel(Control& root) {
    _info_panel = root.adopt(UITheme::panel());
    let_pointer_through(*_info_panel);
    _info_panel->set_position({MARGIN, MARGIN});
    _info_panel->set_custom_minimum_size({SIDE_WIDTH, 0.0});
    auto* lines = _info_panel->make_child<VBoxContainer>("Lines");
    let_pointer_through(*lines);
    lines->set_separation(LINE_GAP);
    _time = lines->adopt(UITheme::title(RaceResult::format_time(0.0), TIME_PX, UITheme::TEXT));
    _checkpoint = lines->adopt(UITheme::label("", LINE_PX, UITheme::TEXT_DIM));
    _position = lines->adopt(UITheme::title("", POSITION_PX, UITheme::ACCENT));
    // Stays hidden until set_standings receives at least one entry.
    _position->hide();
    auto* coin_row = lines->make_child<HBoxContainer>("Coins");
    let_pointer_through(*coin_row);
    coin_row->set_separation(COIN_GAP);
    auto* icon = coin_row->make_child<CoinIcon>();
    icon->set_custom_minimum_size({COIN_ICON, COIN_ICON});
    icon->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
    _coins = coin_row->adopt(UITheme::title("0", COIN_PX, UITheme::GOLD));
    for (Label* l : {_time, _checkpoint, _position, _coins}) let_pointer_through(*l);
}

void RaceHUD::_build_right_column(Control& root, bool mobile, const std::string& mode_text) {
    _right = root.make_child<VBoxContainer>("RightColumn");
    let_pointer_through(*_right);
    _right->set_anchors(1.0, 0.0, 1.0, 0.0);
    // A rectangle without width or height in the top right corner, one margin from both edges. It
    // grows to the left and downward, so wider content keeps the right edge in place.
    _right->set_offsets(-MARGIN, MARGIN, -MARGIN, MARGIN);
    _right->set_grow(Control::Grow::BEGIN, Control::Grow::END);
    _right->set_separation(STACK_GAP);

    _gauge = _right->make_child<SpeedGauge>();
    _gauge->set_h_size_flags(Control::SIZE_SHRINK_END);
    _mode = _right->adopt(UITheme::hud_label(mode_text, MODE_PX, UITheme::ACCENT));
    _mode->set_alignment(HorizontalAlignment::RIGHT);

    _standings_panel = _right->adopt(UITheme::panel());
    let_pointer_through(*_standings_panel);
    _standings_panel->set_h_size_flags(Control::SIZE_SHRINK_END);
    _standings_rows = _standings_panel->make_child<VBoxContainer>("Rows");
    let_pointer_through(*_standings_rows);
    _standings_panel->hide();

    // The button exists on mobile only; elsewhere the HUD itself never emits pause_pressed.
    if (mobile) {
        _pause = _right->adopt(UITheme::button("II", [this] { pause_pressed.emit(); }));
        _pause->set_custom_minimum_size({PAUSE_SIZE, PAUSE_SIZE});
        _pause->set_h_size_flags(Control::SIZE_SHRINK_END);
    }
}

// Either object may be null, in which case its signals are skipped and the HUD still stands.
// Handlers that need the race ask _race for it again and test the result instead of keeping the
// pointer.
void RaceHUD::_connect() {
    if (RaceManager* race = _race.get()) {
        race->countdown_tick.connect(this, [this](int value) { _on_countdown_tick(value); });
        race->checkpoint_passed.connect(this, [this](int index, double time) {
            _refresh_checkpoint_line();
            const RaceManager* r = _race.get();
            // index counts from 0, so the first of five checkpoints is announced as 1/5.
            show_banner(Log::fmt("CHECKPOINT %d/%d   %s", index + 1, r ? r->checkpoint_total : 0,
                                 RaceResult::format_time(time).c_str()),
                        UITheme::CYAN, CHECKPOINT_BANNER_SECONDS);
        });
        // The line is worked out from the race's own fields each time, so these handlers ignore
        // the signal's values and just refresh it.
        race->lap_completed.connect(this, [this](int, double) { _refresh_checkpoint_line(); });
        race->state_changed.connect(this, [this](RaceManager::State) { _refresh_checkpoint_line(); });
        race->race_finished.connect(this, [this](const RaceResult&) {
            show_banner("FINISH!", UITheme::GOOD, FINISH_BANNER_SECONDS);
        });
    }
    if (Motorcycle* moto = _moto.get()) {
        moto->crashed.connect(this, [this](std::string_view) { show_banner("CRASH!", UITheme::BAD, CRASH_BANNER_SECONDS); });
    }
}

void RaceHUD::_refresh_checkpoint_line() {
    if (const RaceManager* race = _race.get()) _checkpoint->set_text(checkpoint_line(*race));
}

void RaceHUD::process(double delta) {
    const RaceManager* race = _race.get();
    const Motorcycle* moto = _moto.get();
    if (_root == nullptr || race == nullptr || moto == nullptr) return;
    _time->set_text(RaceResult::format_time(race->elapsed));
    _coins->set_text(std::to_string(race->coins_collected));
    // Without a chassis the gauge and the target progress keep their last values, while the strip
    // below goes on catching up.
    if (const Chassis* chassis = moto->chassis()) {
        // Only the horizontal speed counts, and its sign is dropped, so rolling backwards also
        // shows a positive number.
        _gauge->set_kmh(std::abs(chassis->linear_velocity.x) * KMH_PER_PX);
        if (const TrackManager* track = _track.get()) _strip->local_progress = track->progress_at(chassis->global_position().x);
    }
    // Comes after the new target is set, so the strip already moves toward this frame's position.
    _strip->advance(delta);
}

void RaceHUD::set_banner_top(double top) {
    // Top and bottom get the same offset, as in _build, so the banner moves without being given a
    // height.
    if (_banner != nullptr) _banner->set_offsets(0.0, top, 0.0, top);
}

void RaceHUD::show_banner(const std::string& text, const Color& color, double duration) {
    if (_banner == nullptr) return;
    // The fade of the previous banner would otherwise go on and make the new text vanish early.
    if (_banner_tween) _banner_tween->kill();
    _banner->set_text(text);
    _banner->set_color(color);
    // The text colour is set apart from the modulate, so the fade below changes only the alpha and
    // need not know the colour.
    _banner->set_modulate(Color{1.0, 1.0, 1.0, 1.0});
    // Outside a tree there is no tween, and the banner simply stays visible.
    if (tree() == nullptr) return;
    _banner_tween = tree()->create_tween(this);
    // The steps run one after the other: the text stands for the full duration and the fade comes
    // on top of it.
    _banner_tween->tween_interval(duration);
    _banner_tween->tween_property<double>([this](double a) { _banner->set_modulate(Color{1.0, 1.0, 1.0, a}); }, 1.0,
                                          0.0, BANNER_FADE);
}

// Positive values are shown as numbers, zero or less as GO_TEXT in another colour. Visibility,
// alpha and scale are all reset first, because the tween of an earlier tick may have been stopped
// halfway or have left the label faded and hidden.
void RaceHUD::_on_countdown_tick(int value) {
    if (_countdown_tween) _countdown_tween->kill();
    _countdown->show();
    _countdown->set_modulate(Color{1.0, 1.0, 1.0, 1.0});
    _countdown->set_scale({COUNTDOWN_SCALE, COUNTDOWN_SCALE});
    _countdown->set_text(value > 0 ? std::to_string(value) : GO_TEXT);
    _countdown->set_color(value > 0 ? UITheme::ACCENT : UITheme::GOOD);
    if (tree() == nullptr) return;
    _countdown_tween = tree()->create_tween(this);
    _countdown_tween->tween_property<Vec2>([this](Vec2 s) { _countdown->set_scale(s); },
                                           Vec2{COUNTDOWN_SCALE, COUNTDOWN_SCALE}, Vec2{1.0, 1.0}, COUNTDOWN_SETTLE,
                                           Ease::BACK_OUT);
    // A number stays on screen at full size until the next tick replaces it; only the final text
    // fades away by itself.
    if (value > 0) return;
    // The hold runs beside the settling and not after it, so GO_HOLD is counted from the moment
    // the text appears.
    _countdown_tween->parallel().tween_interval(GO_HOLD);
    _countdown_tween->tween_property<double>([this](double a) { _countdown->set_modulate(Color{1.0, 1.0, 1.0, a}); },
                                             1.0, 0.0, GO_FADE);
    // Hides the label after the fade, so a full-screen control is not left in place at zero alpha;
    // the next tick shows it again.
    _countdown_tween->tween_callback([this] { _countdown->hide(); });
}

void RaceHUD::set_standings(std::vector<StandingsEntry> entries) {
    _standings = std::move(entries);
    // Before setup the entries are only stored; rows appear with a call made after it.
    if (_standings_rows == nullptr) return;
    while (_standings_rows->child_count() > 0) _standings_rows->remove_child(_standings_rows->child(0));
    const bool any = !_standings.empty();
    _standings_panel->set_visible(any);
    _position->set_visible(any);
    // Searches the full list and not just the rows shown, so a local rider in place 7 of 8 still
    // reads "POSITION 7/8" when the panel ends above that place.
    for (const StandingsEntry& e : _standings) {
        if (e.is_local) {
            _position->set_text(Log::fmt("POSITION %d/%d", e.position, static_cast<int>(_standings.size())));
            break;
        }
    }
    // Rows follow the order of the entries, which is not sorted here, and stop at STANDINGS_ROWS.
    // The number in a row is the entry's own position and not its index.
    const std::size_t rows = std::min<std::size_t>(_standings.size(), STANDINGS_ROWS);
    for (std::size_t i = 0; i < rows; ++i) {
        const StandingsEntry& e = _standings[i];
        Label* row = _standings_rows->adopt(UITheme::title(Log::fmt("%d\u00B0  %s", e.position, e.name.c_str()),
                                                           STANDINGS_PX, e.is_local ? UITheme::ACCENT : UITheme::TEXT));
        let_pointer_through(*row);
    }
}

void RaceHUD::set_remote_markers(std::vector<double> fractions) {
    if (_strip == nullptr) return;
    _strip->remote_progress = std::move(fractions);
    // remote_progress is a plain field that triggers nothing when assigned, so the redraw is
    // requested here rather than left to the next advance.
    _strip->queue_redraw();
}

std::vector<const Label*> RaceHUD::standings_rows() const {
    std::vector<const Label*> out;
    if (_standings_rows == nullptr) return out;
    // set_standings puts only labels into this container; a child of another type would appear as
    // null in the result.
    for (const auto& child : _standings_rows->children()) out.push_back(dynamic_cast<const Label*>(child.get()));
    return out;
}

}  // namespace zk
