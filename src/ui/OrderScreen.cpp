/*
 * Runs a timed puzzle in which collected letters, shuffled into tiles, are placed into slots to
 * spell a word, and emits one correct or wrong result. Opening fixes the word, the tiles and
 * whether letters are missing, then builds the controls from them. Buttons and raw keys lead to
 * the same placing methods, which change the list of placed tile indices and then refresh the
 * controls from it. The clock runs until an answer is given; running out doesn't close the screen,
 * but makes a later confirmation count as wrong.
 */
#include "ui/OrderScreen.h"

#include "core/Log.h"
#include "engine/input/InputMap.h"
#include "engine/os/Rng.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/FillBar.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/PopIn.h"
#include "ui/ScreenVeil.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zk {
namespace {

constexpr const char* CTX = "OrderScreen";
constexpr double COLUMN_WIDTH = 760.0;  // px: the long notes fit on two lines
constexpr double COLUMN_GAP = 14.0;
constexpr double ROW_GAP = 10.0;
constexpr double BUTTON_WIDTH = 240.0;
constexpr int TITLE_PX = 44;
constexpr int LINE_PX = 24;
constexpr int LETTER_PX = 48;
constexpr int NOTE_PX = 22;
constexpr Color TIMER_BACK{1.0, 1.0, 1.0, 0.12};
constexpr Vec2 TIMER_MINIMUM{0.0, 12.0};
constexpr double FADE_TIME = 0.2;
constexpr double POP_TIME = 0.3;

// Keys bound to these actions are left to the controls by is_ui_key.
constexpr std::array<const char*, 6> UI_ACTIONS = {UiActions::ACCEPT, UiActions::UP,    UiActions::DOWN,
                                                   UiActions::LEFT,   UiActions::RIGHT, UiActions::FOCUS_NEXT};

std::string upper(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A key the controls move the focus or press with: theirs, not a letter to type.
bool is_ui_key(const InputEvent& e) {
    const InputMap& map = InputMap::singleton();
    return std::any_of(UI_ACTIONS.begin(), UI_ACTIONS.end(), [&](const char* action) {
        const auto& bindings = map.action_bindings(action);
        return std::any_of(bindings.begin(), bindings.end(), [&](const InputBinding& b) { return b.matches(e); });
    });
}

// The character a key types, 0 for keys whose name is not one character.
char key_char(Key key) {
    const int k = static_cast<int>(key);
    // Relies on the letter keys having consecutive values: Key::C is two past Key::A and gives
    // 'C'.
    if (key >= Key::A && key <= Key::Z) return static_cast<char>('A' + (k - static_cast<int>(Key::A)));
    if (key >= Key::NUM_0 && key <= Key::NUM_9) return static_cast<char>('0' + (k - static_cast<int>(Key::NUM_0)));
    return 0;
}

NeonButton* add_button(Control& row, const std::string& text, std::function<void()> on_press, Vec2 minimum,
                       bool accent = false, int font_px = 30) {
    NeonButton* b = row.adopt(UITheme::button(text, std::move(on_press), accent, font_px));
    // Set after the theme has made the button, so the caller's size replaces the theme's minimum.
    b->set_custom_minimum_size(minimum);
    return b;
}

HBoxContainer* add_row(Control& column, const char* name) {
    auto* row = column.make_child<HBoxContainer>(name);
    row->set_separation(ROW_GAP);
    row->set_alignment(BoxContainer::Alignment::CENTER);
    return row;
}

Label* add_centred(Control& column, std::unique_ptr<Label> label) {
    label->set_alignment(HorizontalAlignment::CENTER);
    // The column takes ownership; the returned pointer is only for later access.
    return column.adopt(std::move(label));
}

}  // namespace

OrderScreen::OrderScreen() : OverlayLayer("OrderScreen", LAYER) {}

void OrderScreen::enter_tree() {
    OverlayLayer::enter_tree();
    // Raw, ahead of the controls and of the race's own keys: letters, Backspace and a complete
    // word's Enter belong to this screen whatever holds the focus.
    if (UiRouter* router = UiRouter::of(*tree()); router != nullptr && !_keys.connected()) {
        // The handler's result tells the router whether the key was used up here. The connected
        // check above keeps a second handler from being added.
        _keys = router->on_raw_input(this, [this](const InputEvent& e) { return _on_key(e); });
    }
}

void OrderScreen::exit_tree() {
    // Disconnecting also lets a later entry into the tree connect again.
    _keys.disconnect();
    OverlayLayer::exit_tree();
}

// ---- Opening ----

void OrderScreen::open(const std::string& word, const std::string& meaning, const std::vector<bool>& collected,
                       int seconds) {
    // A screen serves one word only; a second call leaves the running puzzle untouched.
    if (_opened) {
        Log::warn("The ordering screen is open already", CTX);
        return;
    }
    _opened = true;
    // Tiles, typed letters and the final comparison all rely on upper case.
    _word = upper(word);
    _seconds_left = _total = seconds;
    std::string in_order;
    for (std::size_t i = 0; i < _word.size(); ++i) {
        // For RIDER with the flags 1, 0, 1, 1, 0 this gathers RDE. Flags absent from a short list
        // count as not collected.
        if (i < collected.size() && collected[i]) in_order += _word[i];
    }
    _shuffle_tiles(in_order);
    // Decides the mode for good: with fewer tiles than letters the word can't be completed, so the
    // main button becomes SKIP and Enter does nothing.
    _missing = _tiles.size() < _word.size();
    _build(meaning);
    veil().show();
    PopIn::play(*_panel, FADE_TIME, POP_TIME);
    // Must follow the build, since it fills in the state of the buttons, note and timer just made.
    _refresh();
    if (!is_inside_tree()) return;
    // With no letters collected there is no tile to focus; the main button is then SKIP, which is
    // enabled.
    NeonButton* first = _tile_buttons.empty() ? _accent : _tile_buttons.front();
    first->grab_focus();
}

void OrderScreen::_shuffle_tiles(const std::string& in_order) {
    _tiles.clear();
    for (const char c : in_order) _tiles.emplace_back(1, c);
    // Nothing to shuffle; it also keeps size() - 1 below from wrapping round on an empty list.
    if (_tiles.size() < 2) return;
    Rng& rng = Rng::global();
    // Shuffled again while it still reads as collected, within bounds: equal letters may make
    // every order read the same.
    for (int s = 0; s < MAX_SHUFFLES; ++s) {
        // Works from the last tile down, swapping each with a random one at or before its own
        // position.
        for (std::size_t k = _tiles.size() - 1; k > 0; --k) {
            std::swap(_tiles[k], _tiles[static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(k)))]);
        }
        std::string joined;
        for (const std::string& t : _tiles) joined += t;
        // Leaves as soon as the order differs. With letters such as AA it never does, so the loop
        // runs out its bound and the collected order stands.
        if (joined != in_order) return;
    }
}

// Needs _word, _tiles and _missing settled beforehand, as the captions, notes and number of
// buttons depend on them.
void OrderScreen::_build(const std::string& meaning) {
    _panel = centre().adopt(UITheme::panel());
    NeonPanel* panel = _panel;
    // Keeps the pivot at the centre as the layout changes the panel's size, so that scaling works
    // from the middle.
    panel->resized.connect(panel, [panel] { panel->set_pivot(panel->size() * 0.5); });
    auto* column = _panel->make_child<VBoxContainer>("Column");
    column->set_separation(COLUMN_GAP);
    column->set_custom_minimum_size({COLUMN_WIDTH, 0.0});
    add_centred(*column, UITheme::title("PUT THE WORD IN ORDER", TITLE_PX));
    add_centred(*column, UITheme::label(Log::fmt("%d letters  \u00B7  %s", static_cast<int>(_word.size()), meaning.c_str()),
                                        LINE_PX, UITheme::TEXT_DIM));
    _timer = column->make_child<FillBar>(TIMER_BACK, UITheme::ACCENT, TIMER_MINIMUM, "Timer");
    _build_rows(*column);
    _note = add_centred(*column, UITheme::label(_missing ? NOTE_MISSING : NOTE_NORMAL, NOTE_PX, UITheme::TEXT_DIM));
    _note->set_wrap(true);

    HBoxContainer* buttons = add_row(*column, "Buttons");
    const Vec2 button_size{BUTTON_WIDTH, UITheme::BUTTON_HEIGHT};
    _clear = add_button(*buttons, "CLEAR", [this] { take_back_last(); }, button_size);
    _accent = add_button(*buttons, _missing ? "SKIP" : "CONFIRM", [this] {
        if (_missing) {
            cancel();
        } else {
            confirm();
        }
    }, button_size, true);
    _clear->set_name("Clear");
    _accent->set_name(_missing ? "Skip" : "Confirm");
}

void OrderScreen::_build_rows(Control& column) {
    HBoxContainer* slots = add_row(column, "Slots");
    for (int i = 0; i < std::ssize(_word); ++i) {
        // Each handler captures its own index by value, and buttons are added in index order, so
        // slot i and tile i match their lists throughout.
        _slot_buttons.push_back(add_button(*slots, "", [this, i] { take_back(i); }, TILE, false, LETTER_PX));
    }
    HBoxContainer* tiles = add_row(column, "Tiles");
    for (int i = 0; i < std::ssize(_tiles); ++i) {
        const std::string& letter = _tiles[static_cast<std::size_t>(i)];
        _tile_buttons.push_back(add_button(*tiles, letter, [this, i] { pick_tile(i); }, TILE, false, LETTER_PX));
    }
}

// ---- Placing and answering ----

bool OrderScreen::is_full() const { return _opened && _placed.size() == _word.size(); }

// _placed holds tile indices in slot order: with tiles D, R, E and _placed 1, 2 the guess is RE.
// Indices keep two equal letters apart.
std::string OrderScreen::guess() const {
    std::string out;
    for (const int t : _placed) out += _tiles[static_cast<std::size_t>(t)];
    return out;
}

void OrderScreen::pick_tile(int tile) {
    if (_done || tile < 0 || tile >= std::ssize(_tiles) || is_full()) return;
    // A tile can fill only one slot, so picking it again is ignored.
    if (std::find(_placed.begin(), _placed.end(), tile) != _placed.end()) return;
    _placed.push_back(tile);
    // The refresh must come first: it disables the placed tile, and the focus is moved only off a
    // disabled one.
    _refresh();
    _move_focus_off_placed();
}

void OrderScreen::type_letter(char letter) {
    const std::string wanted(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    for (int i = 0; i < std::ssize(_tiles); ++i) {
        const bool placed = std::find(_placed.begin(), _placed.end(), i) != _placed.end();
        // Takes the first free tile with that letter, so typing E twice uses two different E
        // tiles. A letter with no free tile does nothing.
        if (!placed && _tiles[static_cast<std::size_t>(i)] == wanted) {
            pick_tile(i);
            return;
        }
    }
}

void OrderScreen::take_back(int slot) {
    if (_done || slot < 0 || slot >= std::ssize(_placed)) return;
    // Later letters close the gap: taking back slot 0 from 2, 0, 1 leaves 0, 1, and both remaining
    // letters move one slot to the left.
    _placed.erase(_placed.begin() + slot);
    _refresh();
}

void OrderScreen::take_back_last() {
    if (!_placed.empty()) take_back(static_cast<int>(_placed.size()) - 1);
}

void OrderScreen::confirm() {
    if (_done || !is_full()) return;
    // Compares letters, not tiles, so equal letters may be swapped. A right word confirmed after
    // the time ran out still answers false.
    _answer(guess() == _word && !_timed_out);
}

// Unlike confirm, needs no complete word, which is how SKIP can end a puzzle with missing letters.
void OrderScreen::cancel() { _answer(false); }

void OrderScreen::_answer(bool correct) {
    if (_done) return;
    // Set before the signal goes out, so a listener that calls confirm or cancel can't cause a
    // second result.
    _done = true;
    finished.emit(correct);
}

void OrderScreen::_refresh() {
    // The controls exist only once the screen has been opened.
    if (_panel == nullptr) return;
    for (std::size_t i = 0; i < _slot_buttons.size(); ++i) {
        // Slots past the placed count are blanked, which clears the last one after a letter is
        // taken back.
        _slot_buttons[i]->set_text(i < _placed.size() ? _tiles[static_cast<std::size_t>(_placed[i])] : "");
    }
    for (std::size_t i = 0; i < _tile_buttons.size(); ++i) {
        _tile_buttons[i]->set_disabled(std::find(_placed.begin(), _placed.end(), static_cast<int>(i)) != _placed.end());
    }
    // SKIP is available at once; CONFIRM waits for every slot to be filled.
    _accent->set_disabled(!_missing && !is_full());
    // The late note appears only where the word could have been completed; with missing letters
    // that note stays and only its colour changes.
    _note->set_text(_timed_out && !_missing ? NOTE_LATE : (_missing ? NOTE_MISSING : NOTE_NORMAL));
    _note->set_color(_timed_out ? UITheme::BAD : UITheme::TEXT_DIM);
    // A zero total shows an empty bar instead of dividing by zero. Once time is up the fraction
    // goes negative, and FillBar draws it as empty.
    _timer->set_fraction(_total > 0.0 ? _seconds_left / _total : 0.0);
}

void OrderScreen::_move_focus_off_placed() {
    UiRouter* r = is_inside_tree() ? UiRouter::of(*tree()) : nullptr;
    if (r == nullptr) return;
    const auto focused = std::find(_tile_buttons.begin(), _tile_buttons.end(), r->focus_owner());
    // Leaves the focus alone unless it sits on a tile that has just been used, as when letters are
    // typed with CLEAR focused.
    if (focused == _tile_buttons.end() || !(*focused)->is_disabled()) return;
    const std::size_t from = static_cast<std::size_t>(focused - _tile_buttons.begin());
    for (std::size_t step = 1; step < _tile_buttons.size(); ++step) {
        // Searches to the right and wraps round: from tile 2 of 4 it tries 3, 0, 1.
        NeonButton* next = _tile_buttons[(from + step) % _tile_buttons.size()];
        if (!next->is_disabled()) {
            next->grab_focus();
            return;
        }
    }
    // All tiles are placed, so the main button is enabled, either as SKIP or as CONFIRM for a full
    // word, and Enter can follow directly.
    _accent->grab_focus();
}

// ---- Time and keys ----

void OrderScreen::process(double delta) {
    if (!_opened || _done) return;
    _seconds_left -= delta;
    // Only marks the answer as late; the player may still finish or skip.
    if (_seconds_left <= 0.0 && !_timed_out) _timed_out = true;
    _refresh();
}

bool OrderScreen::_on_key(const InputEvent& e) {
    // Before opening and after the answer, keys pass on to others.
    if (e.type != InputEvent::Type::KEY || !_opened || _done) return false;
    // Repeats and releases don't act, but the returns below still hold them back, so no half of a
    // key press leaks through.
    const bool press = e.pressed && !e.echo;
    // Enter confirms a complete word whatever holds the focus, and does nothing while letters
    // are missing (the word can never be complete); for an incomplete word it presses the
    // focused control, so a keyboard alone can place the tiles.
    const bool enter = e.key == Key::ENTER || e.key == Key::KP_ENTER;
    if (enter && (is_full() || _missing)) {
        // With letters missing, confirm returns without effect because the word is never full.
        if (press) confirm();
        return true;
    }
    // Arrows, Tab, Space and an incomplete word's Enter move or press the focused control.
    if (is_ui_key(e)) return false;
    if (press && e.key == Key::BACKSPACE) {
        take_back_last();
    } else if (const char c = key_char(e.key); press && c != 0) {
        // Digits are tried as well as letters; one that matches no free tile changes nothing.
        type_letter(c);
    }
    // Every other key stays here while the screen waits, so the race's keys never see it.
    return true;
}

}  // namespace zk
