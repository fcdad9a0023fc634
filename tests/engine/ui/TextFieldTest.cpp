/*
 * Tests text entry through the router, with typed text and key presses sent as separate kinds of
 * event, as the field handles them differently. The fixture's field starts focused. Its signals,
 * the clipboard source and the handler for unhandled input all write to or read from members of
 * the fixture, so a test sets clipboard, sends keys and then checks the text, the caret and what
 * was signalled. Positions and lengths count characters. The last test instead wires a router to
 * an App.
 */
#include "UiFixture.h"

#include "engine/app/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VBoxContainer.h"

#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

class TextFieldTest : public UiFixture {
protected:
    TextFieldTest() {
        auto* column = tree.root()->make_child<VBoxContainer>();
        column->set_offsets(100, 100, 600, 0);
        field = column->make_child<TextField>();
        field->set_placeholder("Rider");
        field->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        field->text_submitted.connect([this](const std::string& t) { submitted.push_back(t); });
        field->focus_exited.connect([this] { ++focus_lost; });
        next = column->make_child<Button>("CREATE ROOM");
        // Reads the member at the time of the paste, so a test may change clipboard at any point
        // before it.
        router.set_clipboard_source([this] { return clipboard; });
        router.on_unhandled_input(nullptr, [this](const InputEvent& e) {
            game.push_back(e.key);
            return true;
        });
        // Key and text events go to the focus owner, so without this the tests would type into
        // nothing.
        field->grab_focus();
    }

    void type(const std::string& text) { router.route(text_input(text)); }
    void press(Key k, bool shift = false, bool ctrl = false) {
        router.route(key(k, true, shift, ctrl));
        router.route(key(k, false, shift, ctrl));
    }

    TextField* field = nullptr;
    Button* next = nullptr;
    std::string clipboard;
    std::vector<std::string> changes;
    std::vector<std::string> submitted;
    std::vector<Key> game;
    int focus_lost = 0;
};

TEST_F(TextFieldTest, TypingInsertsUtf8AtTheCaretAndCountsCharactersNotBytes) {
    type("Ma");
    type("ñ€🏁");
    // Eleven bytes but five characters: the last three take 2, 3 and 4 bytes.
    EXPECT_EQ(field->text(), "Mañ€🏁");
    EXPECT_EQ(field->length(), 5);
    EXPECT_EQ(field->caret(), 5);
    press(Key::HOME);
    press(Key::RIGHT);
    type("x");
    press(Key::END);
    // Takes away the whole four-byte character at once. Removing a single byte would leave broken
    // UTF-8.
    press(Key::BACKSPACE);
    press(Key::HOME);
    press(Key::DELETE_KEY);
    EXPECT_EQ(field->text(), "xañ€");
    // One entry for each edit. Moving the caret with HOME, RIGHT and END adds none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ma", "Mañ€🏁", "Mxañ€🏁", "Mxañ€", "xañ€"}));
    EXPECT_TRUE(game.empty()) << "keys typed into the field are not the game's";
}

TEST_F(TextFieldTest, TheMaximumLengthHoldsForTypingPastingAndSetting) {
    field->set_max_length(8);
    type("MX-4829");
    // The eighth character still fits. The one typed next is dropped and the text stays as it is.
    type("1");
    type("5");
    EXPECT_EQ(field->text(), "MX-48291");
    // Ten characters of two bytes each: the cut comes after eight characters, not eight bytes.
    field->set_text("ÅÅÅÅÅÅÅÅÅÅ");
    EXPECT_EQ(field->text(), "ÅÅÅÅÅÅÅÅ");
    field->select(2, 4);
    clipboard = "1234567";
    // Replacing two of the eight characters leaves room for two, so only "12" of the paste goes in
    // and the caret stops behind it at 2 + 2 = 4.
    press(Key::V, false, true);
    EXPECT_EQ(field->text(), "ÅÅ12ÅÅÅÅ") << "the selection made room for two";
    EXPECT_EQ(field->caret(), 4);
}

TEST_F(TextFieldTest, ShiftSelectsAndTypingOrDeletingReplacesTheSelection) {
    type("valle rojo");
    // Each press moves the caret one to the left while the other end stays at 10, so four of them
    // select 6 to 10.
    press(Key::LEFT, true);
    press(Key::LEFT, true);
    press(Key::LEFT, true);
    press(Key::LEFT, true);
    EXPECT_EQ(field->selected_text(), "rojo");
    type("verde");
    EXPECT_EQ(field->text(), "valle verde");
    press(Key::HOME, true);  // selects back to the start from the caret at the end
    EXPECT_EQ(field->selection_start(), 0);
    EXPECT_EQ(field->selection_end(), 11);
    press(Key::RIGHT);
    EXPECT_FALSE(field->has_selection());
    EXPECT_EQ(field->caret(), 11) << "an arrow without shift drops the selection at that end";
    // Ctrl+A selects everything, so the one BACKSPACE empties the field.
    press(Key::A, false, true);
    press(Key::BACKSPACE);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, PasteDropsLineBreaksAndControlCharacters) {
    clipboard = "203.0.113.5:24680\r\n\t";
    press(Key::V, false, true);
    EXPECT_EQ(field->text(), "203.0.113.5:24680");
    // Text made of nothing but a control character is filtered down to nothing, and the paste
    // remains the only change signalled.
    type("\x1b");
    EXPECT_EQ(changes.size(), 1u) << "a control character alone changes nothing";
}

TEST_F(TextFieldTest, EnterSubmitsAndLeavingTheFieldLosesFocus) {
    type("Rider 7");
    press(Key::ENTER);
    EXPECT_EQ(submitted, std::vector<std::string>{"Rider 7"});
    // Submitting keeps the focus, so the player can go on typing.
    EXPECT_TRUE(field->has_focus());
    // Tab and the up and down arrows still navigate.
    press(Key::DOWN);
    EXPECT_TRUE(next->has_focus());
    EXPECT_EQ(focus_lost, 1);
    // Shift+Tab goes back from the button to the field.
    press(Key::TAB, true);
    EXPECT_TRUE(field->has_focus());
    // Right of the column, which ends at x 600, so no control is hit and the focus is released.
    click({700, 400});
    EXPECT_EQ(focus_lost, 2);
    EXPECT_EQ(router.focus_owner(), nullptr);
}

TEST_F(TextFieldTest, AClickPlacesTheCaretAndADragSelects) {
    type("abcdef");
    const Rect2 r = field->screen_rect();
    const double y = r.center().y;
    // Two pixels inside the left edge, in front of the first character.
    router.route(mouse_button({r.position.x + 2, y}, true));
    EXPECT_EQ(field->caret(), 0);
    // Moving with the button held extends the selection from where the press put the caret.
    router.route(mouse_motion({r.end().x - 2, y}));
    router.route(mouse_button({r.end().x - 2, y}, false));
    EXPECT_EQ(field->selected_text(), "abcdef");
}

// The router an app feeds: its input events reach the controls and paste reads its clipboard.
TEST(UiRouterAttach, TakesTheAppsEventsAndClipboard) {
    App app;
    ASSERT_TRUE(app.init(AppConfig{"ui", 1280, 720, true, false}));
    SceneTree tree;
    // The caller owns the router, and of() finds the same one by its tree. Declared after app and
    // tree, it is destroyed before both.
    const std::unique_ptr<UiRouter> router = UiRouter::attach(app, tree);
    EXPECT_EQ(UiRouter::of(tree), router.get());
    auto* field = tree.root()->make_child<TextField>();
    field->grab_focus();
    app.clipboard_set("MX-48291");
    // Sent through the app's signal rather than route(), so the paste works only if attach()
    // connected both the events and the clipboard.
    app.input_event.emit(key(Key::V, true, false, true));
    EXPECT_EQ(field->text(), "MX-48291");
}

}  // namespace
}  // namespace zk::ui_test
