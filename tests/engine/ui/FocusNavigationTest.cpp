/*
 * Drives keyboard, joypad and mouse focus through the router over a small settings screen. Most
 * tests put the focus on a known button with grab_focus(), feed events through walk() and compare
 * the names it collected with the expected path. The others watch signals, or the handler for
 * unhandled input, to see who got an event. A cell's name gives its column first and its row
 * second, so the expected paths can be read as moves on the grid.
 */
#include "UiFixture.h"

#include "engine/scene/CanvasLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"

#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

// A 3 x 2 grid of buttons named by their cell, "00" to "21" (column, row).
class FocusNavigationTest : public UiFixture {
protected:
    FocusNavigationTest() {
        screen = tree.root()->make_child<VBoxContainer>("screen");
        screen->set_layout_preset(Control::Preset::FULL_RECT);
        title = screen->make_child<Label>("SETTINGS");
        grid = screen->make_child<GridContainer>();
        grid->set_columns(3);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The text stays empty, as the tests find and report buttons by node name.
                auto* b = grid->make_child<Button>("", std::to_string(column) + std::to_string(row));
                b->set_custom_minimum_size({200, 76});
            }
        }
    }

    // Gives null when the node is no button, and callers use the result unchecked, so pass only
    // names the constructor made.
    Button* cell(const char* name) { return dynamic_cast<Button*>(grid->find_child(name)); }
    std::string focused() const {
        const Control* owner = router.focus_owner();
        return owner != nullptr ? owner->name() : "none";
    }
    // The names focused after each event.
    std::vector<std::string> walk(const std::vector<InputEvent>& events) {
        std::vector<std::string> seen;
        for (const InputEvent& e : events) {
            router.route(e);
            // Releases are routed but add no name. Axis events have no pressed flag set, so they
            // are let in by type.
            if (e.pressed || e.type == InputEvent::Type::JOY_AXIS) seen.push_back(focused());
        }
        return seen;
    }

    VBoxContainer* screen = nullptr;
    Label* title = nullptr;
    GridContainer* grid = nullptr;
};

TEST_F(FocusNavigationTest, ArrowsMoveToTheNearestControlThatWayAndStopAtTheEdge) {
    cell("00")->grab_focus();
    // The third RIGHT at 20, the second DOWN at 21 and the last UP at 10 find nothing further that
    // way and leave the focus alone.
    EXPECT_EQ(walk({key(Key::RIGHT), key(Key::RIGHT), key(Key::RIGHT), key(Key::DOWN), key(Key::DOWN), key(Key::LEFT),
                    key(Key::UP), key(Key::UP)}),
              (std::vector<std::string>{"10", "20", "20", "21", "21", "11", "10", "10"}));
}

TEST_F(FocusNavigationTest, TabWalksTheTreeOrderAndWrapsShiftTabWalksBack) {
    cell("20")->set_focus_mode(Control::FocusMode::CLICK);  // clicks only: Tab skips it
    // Hidden controls are skipped too, which leaves the order 00, 10, 11, 21. Tab from 21
    // therefore wraps to 00.
    cell("01")->hide();
    cell("21")->grab_focus();
    const InputEvent back = key(Key::TAB, true, true);
    EXPECT_EQ(walk({key(Key::TAB), key(Key::TAB), key(Key::TAB), back, back}),
              (std::vector<std::string>{"00", "10", "11", "10", "00"}));
}

TEST_F(FocusNavigationTest, TheJoypadNavigatesWithTheDpadAndTheStickAndPressesWithA) {
    int presses = 0;
    cell("11")->pressed.connect([&] { ++presses; });
    cell("00")->grab_focus();
    // The stick moves once per push past the dead zone, however long it is held.
    EXPECT_EQ(walk({joy_button(JoyButton::DPAD_RIGHT), joy_button(JoyButton::DPAD_RIGHT, false),
                    joy_axis(JoyAxis::LEFT_Y, 0.8), joy_axis(JoyAxis::LEFT_Y, 1.0), joy_axis(JoyAxis::LEFT_Y, 0.1),
                    joy_axis(JoyAxis::LEFT_X, 0.9), joy_axis(JoyAxis::LEFT_X, -0.9)}),
              (std::vector<std::string>{"10", "11", "11", "11", "21", "11"}));
    router.route(joy_button(JoyButton::A));
    EXPECT_EQ(presses, 0) << "the press lands on release";
    router.route(joy_button(JoyButton::A, false));
    EXPECT_EQ(presses, 1);
}

TEST_F(FocusNavigationTest, WithoutAFocusOwnerNavigationKeysGoToTheGame) {
    std::vector<Key> game;
    // Stands for the game: whatever the controls leave unused ends up here.
    router.on_unhandled_input(nullptr, [&](const InputEvent& e) {
        game.push_back(e.key);
        return true;
    });
    tap(Key::DOWN);
    tap(Key::TAB);
    // Each key comes twice because tap() routes a press and a release.
    EXPECT_EQ(game, (std::vector<Key>{Key::DOWN, Key::DOWN, Key::TAB, Key::TAB}));
    EXPECT_EQ(focused(), "none");
}

TEST_F(FocusNavigationTest, FocusStaysAmongTheControlsOfItsTopControl) {
    // A layer of its own makes pause a top control beside the settings screen, whose buttons are
    // still visible and must not be reached.
    auto* pause = tree.root()->make_child<CanvasLayer>()->make_child<VBoxContainer>("pause");
    pause->set_layout_preset(Control::Preset::FULL_RECT);
    auto* resume = pause->make_child<Button>("RESUME", "resume");
    auto* quit = pause->make_child<Button>("QUIT", "quit");
    resume->grab_focus();
    // Tab wraps between the two buttons, while the second UP stops at the upper one.
    EXPECT_EQ(walk({key(Key::TAB), key(Key::TAB), key(Key::DOWN), key(Key::UP), key(Key::UP)}),
              (std::vector<std::string>{"quit", "resume", "quit", "resume", "resume"}));
    quit->grab_focus();
    pause->hide();
    EXPECT_EQ(focused(), "none") << "a hidden screen gives its focus up";
}

TEST_F(FocusNavigationTest, AClickFocusesWhatTakesFocusAndElsewhereReleasesIt) {
    int lost = 0;
    cell("10")->focus_exited.connect([&] { ++lost; });
    click(cell("10")->screen_rect().center());
    EXPECT_EQ(focused(), "10");
    // A label takes no focus, so clicking it counts as clicking elsewhere.
    click(title->screen_rect().center());
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(lost, 1);
}

}  // namespace
}  // namespace zk::ui_test
