/*
 * Shows the lessons of the first race one at a time and moves on when the player has done what the
 * current one asks. The STEPS table drives it all: the text, the key caps, the goal and the number
 * of progress marks. Each physics tick tests the current goal, and meeting it advances the step
 * and refills the panel. The panel is built on first entering the tree, and setup may come before
 * or after that, because whichever comes second shows the step with the right data.
 */
#include "ingles/TutorialGuide.h"

#include "core/AudioManager.h"
#include "core/InputConfig.h"
#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Viewport.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Theme.h"
#include "engine/ui/VBoxContainer.h"
#include "ingles/EnglishRace.h"
#include "race/RaceManager.h"
#include "ui/FillBar.h"
#include "ui/KeyCap.h"
#include "ui/NeonPanel.h"
#include "ui/ProgressStrip.h"
#include "ui/RaceHUD.h"
#include "ui/UITheme.h"
#include "vehicles/Motorcycle.h"

#include <algorithm>

namespace zk {
namespace {

constexpr double LINE_GAP = 2.0;
constexpr double KEY_GAP = 10.0;
constexpr double MARK_GAP = 6.0;
constexpr int CAPTION_PX = 17;
constexpr int TEXT_PX = 26;
constexpr int HINT_PX = 17;
constexpr double BAR_HEIGHT = 10.0;
constexpr double BAR_CORNER = 5.0;
constexpr Color BAR_BACK{0.2, 0.2, 0.24, 0.9};

void let_pointer_through(Control& c) { c.set_mouse_filter(Control::MouseFilter::IGNORE); }

}  // namespace

using Goal = TutorialGuide::Goal;

// Played from top to bottom. The number is the seconds to hold, used by HOLD goals alone. The keys
// are also the actions a HOLD goal polls, so such a step needs them even on touch, where no caps
// are shown; with an empty list it could never be met.
const std::array<TutorialGuide::Step, 6> TutorialGuide::STEPS = {{
    {"gas", "Hold GAS to go.", Goal::HOLD, 1.5,
     {{"W", InputConfig::ACCELERATE}, {"\u2191", InputConfig::ACCELERATE}}, "Touch: GAS button"},
    {"brake", "Good! Now press BRAKE.", Goal::HOLD, 0.6,
     {{"S", InputConfig::BRAKE}, {"\u2193", InputConfig::BRAKE}}, "Touch: BRAKE button"},
    {"lean", "Lean back and forward to balance.", Goal::HOLD, 0.8,
     {{"A", InputConfig::LEAN_BACK}, {"D", InputConfig::LEAN_FORWARD}}, "Touch: LEAN buttons"},
    {"trick", "Jump a ramp and flip in the air.", Goal::TRICK, 0.0,
     {{"A", InputConfig::LEAN_BACK}, {"D", InputConfig::LEAN_FORWARD}}, "Touch: LEAN buttons"},
    {"letter", "Grab the LETTERS on the peaks. Miss one and you lose!", Goal::LETTER, 0.0, {}, ""},
    {"finish", "Reach the FINISH, then order the word.", Goal::FINISH, 0.0, {}, ""},
}};

TutorialGuide::TutorialGuide(std::string name) : CanvasLayer(std::move(name)) { set_layer(LAYER); }

void TutorialGuide::setup(RaceManager* race, Motorcycle* moto, EnglishRace* english, bool touch) {
    _race = race;
    _moto = moto;
    _english = english;
    _touch = touch;
    // Remembered in a flag, so a finish seen during an earlier step still counts when the last
    // step comes up.
    if (race != nullptr) race->race_finished.connect(this, [this](const RaceResult&) { _finish_seen = true; });
    // The touch setting decides between key caps and hint, so a panel that is already showing has
    // to be filled again.
    if (_panel != nullptr) _show_step();
}

void TutorialGuide::enter_tree() {
    CanvasLayer::enter_tree();
    // Entering the tree again keeps the panel and the progress made so far.
    if (_panel != nullptr) return;
    _build();
    _show_step();
}

void TutorialGuide::_build() {
    const double window = Viewport::size().x;
    double width = std::min(MAX_WIDTH, window - 2.0 * RaceHUD::SIDE_ROOM);
    // On a window too narrow to leave the HUD's side room free, the panel gives that up and keeps
    // clear of NARROW_ROOM only.
    if (width < MIN_WIDTH) width = std::min(MAX_WIDTH, window - NARROW_ROOM);
    const double top = RaceHUD::STRIP_TOP + ProgressStrip::HEIGHT + STRIP_GAP;
    auto* root = make_child<Control>("Root");
    UITheme::full_rect(*root);
    let_pointer_through(*root);
    NeonPanel* panel = root->adopt(UITheme::panel(PANEL_FILL));
    let_pointer_through(*panel);
    // Pinned to the middle of the top edge, with half the width to each side. Top and bottom
    // offsets are equal, which leaves the height to the content.
    panel->set_anchors(0.5, 0.0, 0.5, 0.0);
    panel->set_offsets(-0.5 * width, top, 0.5 * width, top);
    panel->set_custom_minimum_size({width, 0.0});
    _panel = panel;

    auto* column = panel->make_child<VBoxContainer>("Column");
    let_pointer_through(*column);
    column->set_separation(LINE_GAP);
    _caption = column->adopt(UITheme::label("", CAPTION_PX, UITheme::ACCENT));
    _text = column->adopt(UITheme::label("", TEXT_PX, UITheme::TEXT));
    _text->set_wrap(true);
    auto* keys = column->make_child<HBoxContainer>("Keys");
    let_pointer_through(*keys);
    keys->set_separation(KEY_GAP);
    _keys = keys;
    _hint = column->adopt(UITheme::label("", HINT_PX, UITheme::GOLD));

    _bar = column->make_child<ProgressBar>("Progress");
    _bar->set_custom_minimum_size({0.0, BAR_HEIGHT});
    // A copy of the theme, so that the new bar colours do not reach other controls that use the
    // original.
    auto bar_theme = std::make_shared<Theme>(_bar->theme());
    bar_theme->progress.background = StyleBox::flat(BAR_BACK, BAR_CORNER);
    bar_theme->progress.fill = StyleBox::flat(UITheme::GOOD, BAR_CORNER);
    _bar->set_theme(bar_theme);

    auto* marks = column->make_child<HBoxContainer>("Marks");
    let_pointer_through(*marks);
    marks->set_separation(MARK_GAP);
    for (std::size_t i = 0; i < STEPS.size(); ++i) {
        FillBar* mark = marks->make_child<FillBar>(UITheme::TEXT_DIM, UITheme::TEXT_DIM, MARK_SIZE, "Mark");
        mark->set_fraction(1.0);
        _marks.push_back(mark);
    }
    for (Label* l : {_caption, _text, _hint}) let_pointer_through(*l);
}

void TutorialGuide::_show_step() {
    // Has to come first: once done, _step equals the size of STEPS and would index past its end.
    if (_done) {
        _show_done();
        return;
    }
    const Step& s = STEPS[static_cast<std::size_t>(_step)];
    _caption->set_text(Log::fmt("COACH SAM  \u00B7  STEP %d OF %d", _step + 1, static_cast<int>(STEPS.size())));
    _text->set_text(s.text);
    while (_keys->child_count() > 0) _keys->remove_child(_keys->child(_keys->child_count() - 1));
    // The letter and finish steps have an empty hint, so their hint line is hidden on touch as
    // well.
    const bool hint = _touch && s.touch_hint[0] != '\0';
    _hint->set_text(_touch ? s.touch_hint : "");
    _hint->set_visible(hint);
    if (!_touch) {
        for (const KeyHint& k : s.keys) _keys->adopt(KeyCap::make(k.caption, k.action));
    }
    _keys->set_visible(_keys->child_count() > 0);
    _bar->set_visible(s.goal == Goal::HOLD);
    _bar->set_value(0.0);
    _paint_marks();
}

void TutorialGuide::_show_done() {
    _caption->set_text(DONE_CAPTION);
    _text->set_text(DONE_TEXT);
    while (_keys->child_count() > 0) _keys->remove_child(_keys->child(_keys->child_count() - 1));
    _keys->hide();
    _hint->hide();
    _bar->hide();
    _paint_marks();
}

void TutorialGuide::_paint_marks() {
    for (int i = 0; i < std::ssize(_marks); ++i) {
        // With _step at 2, marks 0 and 1 are GOOD, mark 2 is ACCENT and the other three are dim.
        // When done, all are GOOD.
        const Color c = _done || i < _step ? UITheme::GOOD : (i == _step ? UITheme::ACCENT : UITheme::TEXT_DIM);
        FillBar* mark = _marks[static_cast<std::size_t>(i)];
        mark->back = mark->fill = c;
        mark->queue_redraw();
    }
}

void TutorialGuide::physics_process(double delta) {
    // The _done test also keeps _step inside the table for the lookup below.
    if (_done || _panel == nullptr || _moto.get() == nullptr) return;
    const Step& s = STEPS[static_cast<std::size_t>(_step)];
    if (_goal_met(s, delta)) _complete_step();
}

bool TutorialGuide::_goal_met(const Step& s, double delta) {
    // The last step ends with any finish seen, whatever the race does now.
    if (s.goal == Goal::FINISH) return _finish_seen;
    const RaceManager* race = _race.get();
    // Outside racing nothing counts, so a key held before the start does not fill the bar.
    if (race == nullptr || !race->is_racing()) return false;
    const EnglishRace* english = _english.get();
    switch (s.goal) {
        case Goal::TRICK:
            // Reads the run's total, so a flip landed during an earlier step of the same run
            // completes this one at once. The letter goal works the same way.
            return english != nullptr && english->tricks >= 1;
        case Goal::LETTER:
            return english != nullptr && !english->picked.empty();
        default:
            break;
    }
    const Input& input = Input::singleton();
    // Any one of the keys is enough, and two held together still count the time once.
    const bool holding = std::any_of(s.keys.begin(), s.keys.end(), [&](const KeyHint& k) { return input.is_action_pressed(k.action); });
    // Letting go only stops the count; what was held stays until the step is done.
    if (holding) _held += delta;
    // Held for 0.75 s of 1.5 s, the bar shows 0.5. The cap is for the last tick, which usually
    // overshoots.
    _bar->set_value(std::min(_held / s.need, 1.0));
    return _held >= s.need;
}

void TutorialGuide::_complete_step() {
    if (AudioManager* audio = AudioManager::instance()) audio->play_sfx("checkpoint");
    // Without this the 1.5 s held for the gas step would at once satisfy the 0.6 s of the brake
    // step.
    _held = 0.0;
    ++_step;
    _done = _step >= std::ssize(STEPS);
    _show_step();
}

// Empty until the panel is built. The next _show_step takes these caps out of the row, so the
// pointers are not for keeping.
std::vector<const KeyCap*> TutorialGuide::key_caps() const {
    std::vector<const KeyCap*> out;
    if (_keys == nullptr) return out;
    for (const auto& child : _keys->children()) out.push_back(dynamic_cast<const KeyCap*>(child.get()));
    return out;
}

std::vector<Color> TutorialGuide::mark_colors() const {
    std::vector<Color> out;
    // _paint_marks gives back and fill the same colour, so the fill alone tells a mark's state.
    for (const FillBar* mark : _marks) out.push_back(mark->fill);
    return out;
}

}  // namespace zk
