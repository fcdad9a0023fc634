// The word-ordering screen: the comparison (equal letters interchangeable, no second try), the
// timer, missing letters, the keys it keeps from the race, Enter's precedence over the focused
// control, and a whole word played by keyboard alone, by joypad alone and by touch alone.
#include "engine/ui/UiFixture.h"

#include "core/InputConfig.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Label.h"
#include "ui/FillBar.h"
#include "ui/NeonButton.h"
#include "ui/OrderScreen.h"
#include "ui/UITheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

// One true per letter, the flags of a word with nothing missing: "cat" gives three. The size has
// to match the word, since each flag belongs to the letter at the same index.
std::vector<bool> all(const std::string& word) { return std::vector<bool>(word.size(), true); }

class OrderScreenTest : public UiFixture {
protected:
    OrderScreenTest() {
        InputConfig::register_defaults();
        UITheme::install();
    }

    // Replaces the screen of an earlier call and empties the answers, so a test can open several
    // words and count each one's answers from zero. The signal is connected before open(), so no
    // answer can slip by. The half second of settling also runs the timer: a screen given 2 s has
    // 1.5 s left on return.
    OrderScreen& open(const std::string& word, std::vector<bool> collected, int seconds = 30) {
        if (screen != nullptr) tree.root()->remove_child(screen);
        answers.clear();
        screen = tree.root()->make_child<OrderScreen>();
        screen->finished.connect([this](bool correct) { answers.push_back(correct); });
        screen->open(word, "a clue", collected, seconds);
        // The panel's pop-in settles, so pointer hits land where the buttons are drawn.
        tree.process_step(0.5);
        return *screen;
    }
    // The tiles holding this letter, in tile order.
    std::vector<int> tiles_of(char letter) const {
        std::vector<int> out;
        for (int i = 0; i < std::ssize(screen->tiles()); ++i) {
            if (screen->tiles()[static_cast<std::size_t>(i)] == std::string(1, letter)) out.push_back(i);
        }
        return out;
    }
    void press(Key k) {
        router.route(key(k, true));
        router.route(key(k, false));
    }
    void type(const std::string& letters) {
        // Takes capitals A to Z and relies on the key codes running in the same order: 'C' is 2
        // past 'A', so it becomes the key 2 past Key::A.
        for (const char c : letters) press(static_cast<Key>(static_cast<int>(Key::A) + (c - 'A')));
    }
    void joy(JoyButton b) {
        router.route(joy_button(b, true));
        router.route(joy_button(b, false));
    }
    // Moves the focus onto the control with the joypad's directions, as a player would.
    void joy_focus(const Control* target) {
        // The limit of 24 moves turns a control the directions can't reach into a failed assertion
        // below instead of an endless loop.
        for (int i = 0; i < 24 && router.focus_owner() != target; ++i) {
            const Control* from = router.focus_owner();
            ASSERT_NE(from, nullptr);
            const Vec2 d = target->screen_rect().center() - from->screen_rect().center();
            // Rows come first: while the centres are more than 10 px apart vertically it moves up
            // or down, and then sideways. The direction is worked out afresh from wherever the
            // last move landed.
            if (std::abs(d.y) > 10.0) {
                joy(d.y > 0 ? JoyButton::DPAD_DOWN : JoyButton::DPAD_UP);
            } else {
                joy(d.x > 0 ? JoyButton::DPAD_RIGHT : JoyButton::DPAD_LEFT);
            }
        }
        ASSERT_EQ(router.focus_owner(), target);
    }
    // A finger on a button: the touch, and the mouse press the platform reports with it.
    void tap_button(const Control* b) {
        // The point is read once, so all four events land on the same spot even if the press
        // changes the layout. A button that acted on both the touch and the mouse press would act
        // twice, which the tests would see in the placed letters.
        const Vec2 at = b->screen_rect().center();
        router.route(touch(at, true));
        router.route(mouse_button(at, true));
        router.route(touch(at, false));
        router.route(mouse_button(at, false));
    }

    OrderScreen* screen = nullptr;
    // One entry per finished signal, so the size shows how often the screen has answered as well
    // as what it said.
    std::vector<bool> answers;
};

TEST_F(OrderScreenTest, EqualLettersAreInterchangeableAndAWrongOrderHasNoSecondTry) {
    open("moon", all("moon"));
    EXPECT_EQ(screen->word(), "MOON");
    const std::vector<int> os = tiles_of('O');
    ASSERT_EQ(os.size(), 2u);
    // The two O tiles the other way round read the same word.
    for (const int t : {tiles_of('M')[0], os[1], os[0], tiles_of('N')[0]}) screen->pick_tile(t);
    screen->confirm();
    EXPECT_EQ(answers, std::vector<bool>{true});

    open("cat", all("cat"));
    type("TAC");
    EXPECT_EQ(screen->guess(), "TAC");
    screen->confirm();
    // After the answer, taking back, typing and confirming again must all have no effect. The
    // guess and the single answer below show it.
    screen->take_back_last();
    type("C");
    screen->confirm();
    EXPECT_EQ(answers, std::vector<bool>{false}) << "one answer per screen";
    EXPECT_EQ(screen->guess(), "TAC") << "nothing moves once answered";
}

TEST_F(OrderScreenTest, ConfirmWaitsForEverySlotAndSlotsCloseUpWhenOneIsTakenBack) {
    open("cat", all("cat"));
    EXPECT_NE(screen->tiles(), (std::vector<std::string>{"C", "A", "T"})) << "shuffled out of the word's order";
    type("CA");
    EXPECT_TRUE(screen->accent_button()->is_disabled());
    // Calls confirm() directly, past the disabled button, so the method itself has to refuse an
    // incomplete word.
    screen->confirm();
    EXPECT_TRUE(answers.empty());
    type("T");
    EXPECT_FALSE(screen->accent_button()->is_disabled());
    EXPECT_EQ(screen->accent_button()->text(), "CONFIRM");

    // Slot 1 holds the A of "CAT". Once it is gone the T moves from slot 2 to slot 1 and slot 2 is
    // empty.
    screen->take_back(1);
    EXPECT_EQ(screen->guess(), "CT");
    EXPECT_EQ(screen->slot_buttons()[1]->text(), "T");
    EXPECT_EQ(screen->slot_buttons()[2]->text(), "");
    // The tile that gave the A can be used again.
    EXPECT_FALSE(screen->tile_buttons()[static_cast<std::size_t>(tiles_of('A')[0])]->is_disabled());
    press(Key::BACKSPACE);
    EXPECT_EQ(screen->guess(), "C");
}

TEST_F(OrderScreenTest, TypingALetterTwicePlacesItTwiceOnlyWhenTheWordHoldsItTwice) {
    open("moon", all("moon"));
    type("OO");
    EXPECT_EQ(screen->guess(), "OO");
    open("cat", all("cat"));
    // The first press uses up the one A tile, so the second finds none free and is ignored.
    type("AA");
    EXPECT_EQ(screen->guess(), "A");
}

TEST_F(OrderScreenTest, WhenTimeRunsOutTheNoteTurnsRedAndAnyAnswerIsWrong) {
    open("cat", all("cat"), 2);
    type("C");
    tree.set_paused(true);
    tree.process_step(1.0);
    EXPECT_NEAR(screen->seconds_left(), 0.5, 1e-9) << "the timer runs while the game is paused";
    EXPECT_NEAR(screen->timer_bar()->fraction(), 0.25, 1e-9);
    // 0.5 s were left, so 0.6 s takes the timer past its end and not just onto it.
    tree.process_step(0.6);
    EXPECT_TRUE(screen->is_timed_out());
    EXPECT_EQ(screen->note()->text(), OrderScreen::NOTE_LATE);
    EXPECT_EQ(screen->note()->color(), UITheme::BAD);
    // Completes "CAT" in the right order, so the false answer below can come from the lateness
    // alone.
    type("AT");
    press(Key::ENTER);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "still usable, but late";
}

TEST_F(OrderScreenTest, MissingLettersLeaveOnlySkipAndEnterDoesNothing) {
    // The A was not collected: there are two tiles, but still a slot for each of the three
    // letters.
    open("cat", {true, false, true});
    EXPECT_TRUE(screen->is_missing());
    EXPECT_EQ(screen->tiles().size(), 2u);
    EXPECT_EQ(screen->slot_buttons().size(), 3u);
    EXPECT_EQ(screen->note()->text(), OrderScreen::NOTE_MISSING);
    EXPECT_EQ(screen->accent_button()->text(), "SKIP");
    EXPECT_FALSE(screen->accent_button()->is_disabled());
    type("CT");
    EXPECT_EQ(screen->guess(), "CT") << "tiles still go in and out";
    press(Key::ENTER);
    EXPECT_TRUE(answers.empty());
    tap_button(screen->accent_button());
    EXPECT_EQ(answers, std::vector<bool>{false});

    open("cat", {false, false, false});
    EXPECT_TRUE(screen->tiles().empty());
    EXPECT_TRUE(screen->accent_button()->has_focus()) << "no tile to start on";
}

TEST_F(OrderScreenTest, EveryKeyStaysWithTheScreenSoTheRacesKeysNeverSeeIt) {
    // Like the race's restart (R) and pause (Escape, P) keys: hooks that came first.
    std::vector<Key> race_saw;
    // Connected before the screen opens, and it reports every event as used. A key the screen let
    // through would show up in race_saw.
    const Connection race_keys = router.on_unhandled_input(nullptr, [&](const InputEvent& e) {
        if (e.type == InputEvent::Type::KEY && e.pressed) race_saw.push_back(e.key);
        return true;
    });
    // The word holds both R and P, the letters that are also race keys.
    open("rope", all("rope"));
    type("RP");
    press(Key::ESCAPE);
    press(Key::Z);
    EXPECT_EQ(screen->guess(), "RP") << "R and P type their letters; Escape and Z do nothing";
    EXPECT_TRUE(race_saw.empty());
    EXPECT_TRUE(answers.empty());
}

TEST_F(OrderScreenTest, EnterConfirmsACompleteWordWhateverHoldsTheFocus) {
    open("cat", all("cat"));
    EXPECT_TRUE(screen->tile_buttons().front()->has_focus()) << "the focus starts on the first tile";
    type("CAT");
    // A player who went up to the slots, or to CLEAR, and presses Enter means the word.
    screen->slot_buttons()[1]->grab_focus();
    press(Key::ENTER);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(screen->guess(), "CAT") << "the focused slot kept its letter";

    open("cat", all("cat"));
    screen->clear_button()->grab_focus();
    type("CAT");
    // Just the press is routed, so the answer has to come on key down without waiting for the
    // release.
    router.route(key(Key::KP_ENTER, true));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(OrderScreenTest, AWholeWordByKeyboardAlone) {
    open("cat", all("cat"));
    // Enter on the focused tile places it while the word is incomplete; the focus moves on.
    const NeonButton* first = screen->tile_buttons().front();
    press(Key::ENTER);
    // placed() holds tile indices in slot order, not letters. Which letter tile 0 carries depends
    // on the shuffle.
    EXPECT_EQ(screen->placed(), std::vector<int>{0});
    EXPECT_FALSE(first->has_focus());
    // Empties the slots again, so the typed word starts from the first one.
    press(Key::BACKSPACE);
    type("CAT");
    EXPECT_TRUE(screen->accent_button()->has_focus());
    press(Key::ENTER);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(OrderScreenTest, AWholeWordByJoypadAlone) {
    // Four different letters, so each has exactly one tile and element 0 is the right one.
    open("goat", all("goat"));
    for (const char c : std::string("GOAT")) {
        joy_focus(screen->tile_buttons()[static_cast<std::size_t>(tiles_of(c)[0])]);
        joy(JoyButton::A);
    }
    EXPECT_EQ(screen->guess(), "GOAT");
    EXPECT_TRUE(screen->accent_button()->has_focus()) << "the last tile hands the focus to CONFIRM";
    joy(JoyButton::A);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(OrderScreenTest, AWholeWordByTouchAlone) {
    open("goat", all("goat"));
    tap_button(screen->tile_buttons()[static_cast<std::size_t>(tiles_of('T')[0])]);
    tap_button(screen->slot_buttons()[0]);
    EXPECT_TRUE(screen->placed().empty()) << "a slot tapped gives its letter back";
    for (const char c : std::string("GOAT")) {
        tap_button(screen->tile_buttons()[static_cast<std::size_t>(tiles_of(c)[0])]);
    }
    tap_button(screen->accent_button());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
}  // namespace zk::ui_test
