// The overlay after an offline race in which the player puts the letters collected on the track
// in the order of the hidden word, against a timer, with the word's clue as the only hint. It
// answers once, with finished(correct); it grants and saves nothing. Playable by pointer or
// touch, by keyboard (letters, Backspace, Enter, arrows) and by joypad; it works while the game
// is paused.
#pragma once

#include "engine/core/Connection.h"
#include "engine/core/Signal.h"
#include "engine/math/Vec2.h"
#include "ui/OverlayLayer.h"

#include <string>
#include <vector>

namespace zk {

class Control;
class FillBar;
class Label;
class NeonButton;
class NeonPanel;
struct InputEvent;

class OrderScreen : public OverlayLayer {
public:
    static constexpr int LAYER = 75;
    static constexpr Vec2 TILE{96.0, 96.0};  // the smallest slot and tile button
    static constexpr const char* NOTE_NORMAL = "Put every letter in its place";
    static constexpr const char* NOTE_MISSING =
        "You missed letters on the track. The word cannot be completed: no rewards";
    static constexpr const char* NOTE_LATE = "Time is up: you can still order it, but with no bonus";
    static constexpr int MAX_SHUFFLES = 12;

    OrderScreen();

    // Builds the screen once: `collected` holds one flag per letter of `word`, `seconds` is the
    // time allowed.
    void open(const std::string& word, const std::string& meaning, const std::vector<bool>& collected, int seconds);
    // Answers "not correct" at once (SKIP, or a restart of the race meanwhile).
    void cancel();

    // What the player can do, by any device. Each is ignored once the answer is given.
    // Tile `tile` goes into the first free slot (not when placed already or every slot is full).
    void pick_tile(int tile);
    // The first free tile holding this letter (either case) goes into the first free slot.
    void type_letter(char letter);
    // The tiles of the later slots move one slot to the left.
    void take_back(int slot);
    void take_back_last();
    // Answers when every slot is filled: correct when the letters read the word in time.
    void confirm();

    // Exactly once per screen.
    Signal<bool> finished;

    const std::string& word() const { return _word; }
    const std::vector<std::string>& tiles() const { return _tiles; }
    // Tile indices in slot order; the slots fill from the left without gaps.
    const std::vector<int>& placed() const { return _placed; }
    // The letters the slots read now, in order.
    std::string guess() const;
    bool is_full() const;
    bool is_done() const { return _done; }
    bool is_timed_out() const { return _timed_out; }
    bool is_missing() const { return _missing; }
    double seconds_left() const { return _seconds_left; }

    // The controls, for tests and screenshots; empty or null before open.
    const std::vector<NeonButton*>& slot_buttons() const { return _slot_buttons; }
    const std::vector<NeonButton*>& tile_buttons() const { return _tile_buttons; }
    NeonButton* clear_button() const { return _clear; }
    NeonButton* accent_button() const { return _accent; }
    const Label* note() const { return _note; }
    const FillBar* timer_bar() const { return _timer; }
    const NeonPanel* panel() const { return _panel; }

protected:
    void enter_tree() override;
    void exit_tree() override;
    // The timer, once per rendered frame until the answer, paused or not.
    void process(double delta) override;

private:
    void _shuffle_tiles(const std::string& in_order);
    void _build(const std::string& meaning);
    void _build_rows(Control& column);
    void _refresh();
    // Off a tile that has just been placed: to the next free tile, else the accent button.
    void _move_focus_off_placed();
    void _answer(bool correct);
    bool _on_key(const InputEvent& event);

    std::string _word;  // upper case
    std::vector<std::string> _tiles;
    std::vector<int> _placed;
    double _seconds_left = 0.0;
    double _total = 0.0;
    bool _opened = false;
    bool _done = false;
    bool _timed_out = false;
    bool _missing = false;

    NeonPanel* _panel = nullptr;
    FillBar* _timer = nullptr;
    std::vector<NeonButton*> _slot_buttons;
    std::vector<NeonButton*> _tile_buttons;
    Label* _note = nullptr;
    NeonButton* _clear = nullptr;
    NeonButton* _accent = nullptr;
    Connection _keys;
};

}  // namespace zk
