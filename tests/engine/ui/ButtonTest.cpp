/*
 * Feeds mouse and key events through the input router to a button and checks the order of its
 * signals, its draw state and its toggle state. The fixture logs the signals as words, so a test
 * compares one list that shows both what fired and in which order. Tests clear the log when
 * earlier steps have already written to it.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Theme.h"

#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

using State = Button::DrawState;

class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        button = tree.root()->make_child<Button>("PLAY");
        // Left, top, right, bottom: x 100 to 400 and y 100 to 176, which INSIDE lies in and
        // OUTSIDE misses by x alone.
        button->set_offsets(100, 100, 400, 176);
        button->button_down.connect([this] { log.push_back("down"); });
        button->button_up.connect([this] { log.push_back("up"); });
        button->pressed.connect([this] { log.push_back("pressed"); });
        button->toggled.connect([this](bool on) { log.push_back(on ? "on" : "off"); });
        button->mouse_entered.connect([this] { log.push_back("enter"); });
        button->mouse_exited.connect([this] { log.push_back("exit"); });
        button->focus_entered.connect([this] { log.push_back("focus"); });
        button->focus_exited.connect([this] { log.push_back("blur"); });
    }

    static constexpr Vec2 INSIDE{200, 130};
    static constexpr Vec2 OUTSIDE{600, 130};

    Button* button = nullptr;
    std::vector<std::string> log;
};

// Dragging off a held button shows it as normal but keeps the hold: no "up" is sent, and coming
// back lets the release count as a press.
TEST_F(ButtonTest, AClickReleasedOverTheButtonPressesIt) {
    std::vector<State> states;
    router.route(mouse_motion(INSIDE));
    states.push_back(button->draw_state());
    router.route(mouse_button(INSIDE, true));
    states.push_back(button->draw_state());
    router.route(mouse_motion(OUTSIDE));
    states.push_back(button->draw_state());
    router.route(mouse_motion(INSIDE));
    router.route(mouse_button(INSIDE, false));
    states.push_back(button->draw_state());
    router.route(mouse_motion(OUTSIDE));
    states.push_back(button->draw_state());
    EXPECT_EQ(states, (std::vector<State>{State::HOVER, State::HOVER_PRESSED, State::NORMAL, State::HOVER, State::NORMAL}));
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "focus", "down", "exit", "enter", "up", "pressed", "exit"}));
}

TEST_F(ButtonTest, ReleasingOffTheButtonCancelsThePress) {
    router.route(mouse_button(INSIDE, true));
    router.route(mouse_motion(OUTSIDE));
    router.route(mouse_button(OUTSIDE, false));
    // The release still sends "up", so each "down" is paired, but no "pressed" follows.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "focus", "down", "exit", "up"}));
    EXPECT_FALSE(button->is_held());
}

TEST_F(ButtonTest, TheAcceptActionPressesTheFocusedButtonOnRelease) {
    button->grab_focus();
    log.clear();
    router.route(key(Key::ENTER));
    InputEvent repeat = key(Key::ENTER);
    // A key repeat must not start a second press; the log below has a single "down".
    repeat.echo = true;
    router.route(repeat);
    // Not HOVER_PRESSED, as the pointer never entered the button.
    EXPECT_EQ(button->draw_state(), State::PRESSED);
    router.route(key(Key::ENTER, false));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "pressed"}));

    // Focus lost while the key is down: the press is cancelled.
    log.clear();
    router.route(key(Key::SPACE));
    // Losing focus ends the hold at once, so "up" comes before "blur" and the later key release
    // adds nothing.
    button->release_focus();
    router.route(key(Key::SPACE, false));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "blur"}));
}

TEST_F(ButtonTest, AToggleButtonFlipsOnEachPressAndLooksPressedWhileOn) {
    button->set_toggle_mode(true);
    click(INSIDE);
    EXPECT_TRUE(button->is_toggled_on());
    // Moves the pointer away so that the look comes from the toggle, not from hovering.
    router.route(mouse_motion(OUTSIDE));
    EXPECT_EQ(button->draw_state(), State::PRESSED);
    click(INSIDE);
    EXPECT_FALSE(button->is_toggled_on());
    // The new state is announced before "pressed", so a handler of "pressed" already sees it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "focus", "down", "up", "on", "pressed", "exit", "enter", "down", "up",
                                             "off", "pressed"}));
    button->set_toggled_on(true);
    EXPECT_EQ(log.back(), "on") << "setting the state from code also tells";
}

TEST_F(ButtonTest, ADisabledButtonDoesNothingButStillKeepsTheClickFromTheGame) {
    int game = 0;
    // Returns true to claim the event; the counter would rise if a click got past the button.
    router.on_unhandled_input(nullptr, [&](const InputEvent&) { return ++game > 0; });
    button->set_disabled(true);
    EXPECT_TRUE(click(INSIDE));
    EXPECT_EQ(game, 0);
    EXPECT_EQ(button->draw_state(), State::DISABLED);
    // Hover and focus still work while disabled; only the press is withheld.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "focus"}));

    // Disabling a held button lets go without pressing.
    button->set_disabled(false);
    log.clear();
    router.route(mouse_button(INSIDE, true));
    // Sends the "up" itself; the mouse release that follows finds nothing held.
    button->set_disabled(true);
    router.route(mouse_button(INSIDE, false));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonTest, CheckBoxesAndSwitchesToggleFromClicksAndTheAcceptAction) {
    for (const CheckBox::Look look : {CheckBox::Look::BOX, CheckBox::Look::SWITCH}) {
        auto* check = tree.root()->make_child<CheckBox>("Blood effects on crashes", look);
        check->set_offsets(100, 300, 500, 340);
        std::vector<bool> seen;
        check->toggled.connect([&](bool on) { seen.push_back(on); });
        click({110, 320});
        // Works without grabbing focus because the click before it gave the box focus.
        router.route(key(Key::SPACE));
        router.route(key(Key::SPACE, false));
        EXPECT_EQ(seen, (std::vector<bool>{true, false}));
        EXPECT_GT(check->minimum_size().x, check->theme().check.indicator_size) << "the caption takes room";
        // The next look takes the same place, and the handler refers to seen, which ends with this
        // pass.
        tree.root()->remove_child(check);
    }
}

}  // namespace
}  // namespace zk::ui_test
