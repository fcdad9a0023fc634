/*
 * Drives the on-screen buttons with made-up touch, drag and mouse events and checks which drive
 * actions end up held. Events go through the router to the TouchControls, which turns them into
 * actions on the Input singleton, and the tests read the result there and not from the control.
 * Input and the viewport's size are shared by the whole process, so the fixture's destructor
 * resets both. The drawing tests add a renderer with a recording backend and inspect the commands
 * that the control issued; they must draw before they read them.
 */
#include "engine/ui/UiFixture.h"

#include "core/InputConfig.h"
#include "engine/input/Input.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"
#include "ui/PauseMenu.h"
#include "ui/TouchControls.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace zk::ui_test {
namespace {

// The finger number ties a drag to the touch that began it; the position is where the finger is
// now.
InputEvent drag(Vec2 at, int finger) {
    InputEvent e;
    e.type = InputEvent::Type::SCREEN_DRAG;
    e.position = at;
    e.finger = finger;
    return e;
}

// Touch controls on their own layer, as the race scene puts them, on a 1280 x 720 screen.
class TouchControlsTest : public UiFixture {
protected:
    // The actions are registered before the control exists, so that its buttons have something to
    // press.
    TouchControlsTest() {
        InputConfig::register_defaults();
        UITheme::install();
        auto* layer = tree.root()->make_child<CanvasLayer>("TouchLayer");
        layer->set_layer(40);
        touch = layer->make_child<TouchControls>();
    }
    // Runs before the base fixture is torn down. Actions still held would otherwise leak into the
    // next test; ending the frame after the release keeps the just-released state from doing the
    // same.
    ~TouchControlsTest() override {
        Input::singleton().release_all();
        Input::singleton().end_frame();
        Viewport::set_size(WINDOW);
    }

    // Read afresh at each call, because the rectangles follow the viewport's size.
    Vec2 centre(std::size_t button) { return touch->buttons()[button].rect.center(); }
    // The member touch hides the free function of the same name, hence the qualified call here and
    // in the tests.
    void down(std::size_t button, int finger) { router.route(ui_test::touch(centre(button), true, finger)); }
    // A lift is matched by its finger and not by its place: the corner at {0, 0} is far from the
    // buttons, yet the finger's button must let go.
    void up(int finger) { router.route(ui_test::touch({0, 0}, false, finger)); }
    // The drive actions held now, as the bike's controller would read them.
    std::map<std::string, double> held() const {
        // Lists just the pressed actions. The map sorts by name, so comparisons don't depend on
        // the order of DRIVE_ACTIONS.
        std::map<std::string, double> out;
        const Input& input = Input::singleton();
        for (const char* action : InputConfig::DRIVE_ACTIONS) {
            if (input.is_action_pressed(action)) out[action] = input.get_action_strength(action);
        }
        return out;
    }

    // Indices into buttons(), and also the values hit_test returns; it gives -1 where there is no
    // button.
    static constexpr std::size_t BACK = 0, FORWARD = 1, BRAKE = 2, GAS = 3;
    using Held = std::map<std::string, double>;
    TouchControls* touch = nullptr;
};

TEST_F(TouchControlsTest, ButtonsScaleWithTheScreenHeight) {
    struct Case {
        Vec2 screen;
        std::array<Rect2, 4> rects;
    };
    // Positions and sizes scale by height / 720. At 1080 the factor is 1.5, so BACK moves from x
    // 28 to 42 and widens from 170 to 255.
    const Case cases[] = {
        {{1280, 720}, {Rect2(28, 542, 170, 150), Rect2(220, 542, 170, 150), Rect2(850, 542, 170, 150),
                       Rect2(1042, 502, 210, 190)}},
        {{1920, 1080}, {Rect2(42, 813, 255, 225), Rect2(330, 813, 255, 225), Rect2(1275, 813, 255, 225),
                        Rect2(1563, 753, 315, 285)}},
    };
    for (const Case& c : cases) {
        Viewport::set_size(c.screen);
        const auto& buttons = touch->buttons();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_NEAR(buttons[i].rect.position.x, c.rects[i].position.x, 1e-9) << c.screen.y << " #" << i;
            EXPECT_NEAR(buttons[i].rect.position.y, c.rects[i].position.y, 1e-9) << c.screen.y << " #" << i;
            EXPECT_NEAR(buttons[i].rect.size.x, c.rects[i].size.x, 1e-9) << c.screen.y << " #" << i;
            EXPECT_NEAR(buttons[i].rect.size.y, c.rects[i].size.y, 1e-9) << c.screen.y << " #" << i;
        }
        // The hit pad stays 14 px at every size.
        const Rect2 back = buttons[BACK].rect;
        // Half a pixel either side of the pad's edge. If the pad scaled too, it would be 21 px at
        // 1080 and the second point would still hit.
        EXPECT_EQ(touch->hit_test({back.position.x - 13.5, back.center().y}), 0) << c.screen.y;
        EXPECT_EQ(touch->hit_test({back.position.x - 14.5, back.center().y}), -1) << c.screen.y;
    }
    EXPECT_EQ(std::string(touch->buttons()[GAS].action), InputConfig::ACCELERATE);
    EXPECT_EQ(std::string(touch->buttons()[BRAKE].label), "BRAKE");
}

TEST_F(TouchControlsTest, InTheOverlapOfTwoPadsTheNearerCentreWins) {
    // BACK ends at 198 and FORWARD starts at 220: their pads overlap from 206 to 212.
    const double y = centre(BACK).y;
    // The centres are at x 113 and 305, so the midpoint is 209. At 207 the distances are 94 and 98
    // and BACK wins; at 211 they are swapped.
    EXPECT_EQ(touch->hit_test({207, y}), 0);
    EXPECT_EQ(touch->hit_test({211, y}), 1);
    EXPECT_EQ(touch->hit_test({209, y}), 0);  // equally near: the earlier button
    EXPECT_EQ(touch->hit_test({640, 600}), -1);
}

TEST_F(TouchControlsTest, FingersHoldTheirButtonsActionsUntilTheLastIsLifted) {
    down(GAS, 0);
    down(BACK, 1);
    EXPECT_EQ(held(), (Held{{"accelerate", 1.0}, {"lean_back", 1.0}}));
    // A second finger on GAS: the action must outlast the first finger's lift and end with the
    // second's.
    down(GAS, 2);
    up(0);
    EXPECT_EQ(held(), (Held{{"accelerate", 1.0}, {"lean_back", 1.0}}));
    up(2);
    EXPECT_EQ(held(), (Held{{"lean_back", 1.0}}));
    up(7);  // never touched a button
    EXPECT_EQ(held(), (Held{{"lean_back", 1.0}}));
    EXPECT_TRUE(touch->is_holding("lean_back"));
}

TEST_F(TouchControlsTest, AFingerSlidingOverTheButtonsTakesItsActionAlong) {
    // A touch that starts off the buttons is still followed, so sliding onto one later presses it.
    router.route(ui_test::touch({640, 600}, true, 0));  // beside the buttons
    EXPECT_EQ(held(), Held{});
    router.route(drag(centre(BACK), 0));
    EXPECT_EQ(held(), (Held{{"lean_back", 1.0}}));
    router.route(drag(centre(FORWARD), 0));
    EXPECT_EQ(held(), (Held{{"lean_forward", 1.0}}));
    // Sliding off into the open lets go without a lift, and the same finger can then press BRAKE.
    router.route(drag({640, 300}, 0));
    EXPECT_EQ(held(), Held{});
    router.route(drag(centre(BRAKE), 0));
    router.route(ui_test::touch(centre(BRAKE), false, 0));
    EXPECT_EQ(held(), Held{});
}

TEST_F(TouchControlsTest, TheMouseIsAFingerOnlyWithEmulation) {
    // Without emulation the control ignores the mouse and nothing else is there to take the click,
    // so the router reports it as unhandled.
    EXPECT_FALSE(router.route(mouse_button(centre(BRAKE), true)));
    EXPECT_EQ(held(), Held{});
    // Lets the mouse button go before emulation is switched on, so that the motion below starts
    // with none held.
    router.route(mouse_button(centre(BRAKE), false));

    touch->mouse_emulation = true;
    router.route(mouse_motion(centre(GAS)));  // no button held: nothing
    EXPECT_EQ(held(), Held{});
    router.route(mouse_button(centre(BRAKE), true));
    EXPECT_EQ(held(), (Held{{"brake", 1.0}}));
    router.route(mouse_motion(centre(GAS)));
    EXPECT_EQ(held(), (Held{{"accelerate", 1.0}}));
    // Finger 0 and the mouse now both hold GAS. They have to count as separate holders, or
    // releasing the mouse would end the finger's press too.
    down(GAS, 0);
    router.route(mouse_button(centre(GAS), false));
    EXPECT_EQ(held(), (Held{{"accelerate", 1.0}}));  // the finger still holds it
    up(0);
    EXPECT_EQ(held(), Held{});
}

TEST_F(TouchControlsTest, EventsGoOnToTheInterfaceBelow) {
    touch->mouse_emulation = true;
    auto* hud_button = tree.root()->make_child<Button>("Pause");
    const Rect2 gas = touch->buttons()[GAS].rect;
    // Lays an ordinary button exactly over the area of GAS, so one click concerns both.
    hud_button->set_offsets(gas.position.x, gas.position.y, gas.end().x, gas.end().y);
    int presses = 0;
    hud_button->pressed.connect([&] { ++presses; });
    EXPECT_TRUE(click(gas.center()));
    EXPECT_EQ(presses, 1);
    // A just-released action shows that the touch control saw the press and the release as well,
    // although the button handled the click.
    EXPECT_TRUE(Input::singleton().is_action_just_released(InputConfig::ACCELERATE));
}

TEST_F(TouchControlsTest, AHiddenControlPressesNothing) {
    touch->hide();
    touch->mouse_emulation = true;
    down(GAS, 0);
    router.route(mouse_button(centre(BRAKE), true));
    EXPECT_EQ(held(), Held{});
}

TEST_F(TouchControlsTest, PausedItStillTakesFingersAndTheMenusResumeReleasesThem) {
    auto* menu = tree.root()->make_child<PauseMenu>();
    // The test makes this connection itself; releasing on resume isn't something the control does
    // without it.
    menu->resumed.connect(touch, [this] { touch->release_all(); });
    down(GAS, 0);
    menu->open();
    EXPECT_TRUE(tree.is_paused());
    // A finger that lands during the pause is registered like one from before it, so resuming has
    // to release both.
    down(BACK, 1);
    EXPECT_EQ(held(), (Held{{"accelerate", 1.0}, {"lean_back", 1.0}}));
    menu->resume();
    EXPECT_EQ(held(), Held{});
    // Releasing drops the actions, but finger 0 was never lifted; a drag without a new touch is
    // enough to press again.
    router.route(drag(centre(GAS), 0));  // the finger moves again
    EXPECT_EQ(held(), (Held{{"accelerate", 1.0}}));
}

// The counterpart for the mouse: release_all ends the action but must not forget that the button
// is down, as no second press event will come.
TEST_F(TouchControlsTest, AMouseButtonStillHeldAfterTheMenuResumesPressesAgainWhenItMoves) {
    touch->mouse_emulation = true;
    auto* menu = tree.root()->make_child<PauseMenu>();
    menu->resumed.connect(touch, [this] { touch->release_all(); });
    router.route(mouse_button(centre(GAS), true));
    menu->open();
    menu->resume();
    EXPECT_EQ(held(), Held{});
    router.route(mouse_motion(centre(GAS)));
    EXPECT_EQ(held(), (Held{{"accelerate", 1.0}})) << "the button was never let go";
    // After a real release the motion over BRAKE must press nothing, which shows that the
    // remembered button state is cleared.
    router.route(mouse_button(centre(GAS), false));
    router.route(mouse_motion(centre(BRAKE)));
    EXPECT_EQ(held(), Held{});
}

TEST_F(TouchControlsTest, LeavingTheTreeReleasesEverything) {
    down(GAS, 0);
    down(BRAKE, 1);
    // Takes out the whole layer, with the control inside it. From here on the test reads the Input
    // singleton and no longer uses touch.
    tree.root()->remove_child(touch->parent());
    EXPECT_EQ(held(), Held{});
}

// At a height of one pixel the control must drop out entirely: no hits, no actions and no draw
// commands.
TEST_F(TouchControlsTest, AScreenWithoutHeightHasNoButtons) {
    Viewport::set_size({1280, 1});
    EXPECT_EQ(touch->hit_test({100, 0.5}), -1);
    router.route(ui_test::touch({100, 0.5}, true, 0));
    EXPECT_EQ(held(), Held{});
    Renderer renderer{std::make_unique<RecordingBackend>()};
    renderer.draw(*tree.root(), {1280, 1});
    EXPECT_TRUE(touch->draw_list().empty());
}

// The look, through the recording renderer.
class TouchControlsDrawing : public TouchControlsTest {
protected:
    // Fills the control's draw list; bodies, bounds and drawn_texts read what the latest call left
    // there.
    void draw() { renderer.draw(*tree.root(), WINDOW); }
    // The bodies of the buttons, in order: the only polygons the control draws.
    std::vector<const DrawCommand*> bodies() const {
        // The pointers lead into the draw list, so they shouldn't be used after another draw.
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : touch->draw_list().commands()) {
            if (c.op == DrawOp::POLYGON) out.push_back(&c);
        }
        return out;
    }
    Rect2 bounds(const DrawCommand& c) const {
        const auto& v = touch->draw_list().vertices();
        // Starts from the first vertex and not from zero, which would stretch the box to the
        // screen's corner. The command needs at least one vertex.
        Vec2 lo = v[c.first_vertex].position(), hi = lo;
        for (std::uint32_t i = c.first_vertex; i < c.first_vertex + c.vertex_count; ++i) {
            lo = {std::min(lo.x, v[i].position().x), std::min(lo.y, v[i].position().y)};
            hi = {std::max(hi.x, v[i].position().x), std::max(hi.y, v[i].position().y)};
        }
        return {lo, hi - lo};
    }
    std::vector<std::string> drawn_texts() const {
        std::vector<std::string> out;
        for (const DrawCommand& c : touch->draw_list().commands()) {
            if (c.op == DrawOp::TEXT) out.push_back(c.text);
        }
        return out;
    }

    Renderer renderer{std::make_unique<RecordingBackend>()};
};

TEST_F(TouchControlsDrawing, AHeldButtonFillsWithTheAccentAndShrinksWithinATenthOfASecond) {
    down(GAS, 0);
    // The press amount grows by PRESS_SPEED per second, so this step takes it exactly halfway.
    tree.process_step(0.5 / TouchControls::PRESS_SPEED);
    EXPECT_NEAR(touch->press_amount(GAS), 0.5, 1e-9);
    EXPECT_EQ(touch->press_amount(BACK), 0.0);
    // More time than the remaining half needs; the amount has to stop at exactly 1.
    tree.process_step(0.1);
    EXPECT_EQ(touch->press_amount(GAS), 1.0);
    draw();
    EXPECT_EQ(drawn_texts(), (std::vector<std::string>{"BACK", "FORWARD", "BRAKE", "GAS"}));
    const auto body = bodies();
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[BACK]->color, TouchButtonArt::BODY);
    EXPECT_EQ(body[GAS]->color, UITheme::ACCENT.with_alpha(TouchButtonArt::PRESSED_BODY_ALPHA));
    const Rect2 up_rect = touch->buttons()[BACK].rect;
    const Rect2 gas = touch->buttons()[GAS].rect;
    // A fully pressed body is 90 % of its size around the same centre. GAS at (1042, 502) with 210
    // x 190 is drawn at (1052.5, 511.5) with 189 x 171.
    const Rect2 held_rect(gas.position + gas.size * 0.05, gas.size * 0.9);
    const std::pair<Rect2, Rect2> checks[] = {{bounds(*body[BACK]), up_rect}, {bounds(*body[GAS]), held_rect}};
    for (const auto& [drawn, want] : checks) {
        EXPECT_NEAR(drawn.position.x, want.position.x, 1e-6);
        EXPECT_NEAR(drawn.position.y, want.position.y, 1e-6);
        EXPECT_NEAR(drawn.size.x, want.size.x, 1e-6);
        EXPECT_NEAR(drawn.size.y, want.size.y, 1e-6);
    }

    up(0);
    // The way back is also clamped, at exactly 0.
    tree.process_step(0.2);
    EXPECT_EQ(touch->press_amount(GAS), 0.0);
}

TEST_F(TouchControlsDrawing, OpacityTintsTheWholeControl) {
    touch->set_opacity(0.35);
    draw();
    const auto& items = renderer.frame().items;
    // The frame can hold other items, so the control's own is found by its address. Opacity is
    // expected in that item's modulate.
    const auto it = std::find_if(items.begin(), items.end(), [this](const FrameItem& i) { return i.item == touch; });
    ASSERT_NE(it, items.end());
    EXPECT_DOUBLE_EQ(it->modulate.a, 0.35);
}

}  // namespace
}  // namespace zk::ui_test
