/*
 * Covers the slider's value rules on a bare slider and its mouse, key and joypad handling inside a
 * laid out column. The fixture records value_changed and drag_ended, so a test can tell how often
 * the slider spoke up and not just where it ended. An event that leaves the value as it was must
 * add nothing to the record.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Theme.h"
#include "engine/ui/VBoxContainer.h"

#include <cmath>
#include <limits>
#include <vector>

namespace zk::ui_test {
namespace {

TEST(HSlider, ValuesSnapToTheStepAndStayInTheRange) {
    // Steps count from the minimum: 0.87 is 15.4 steps above 0.1, which rounds to 15 and gives
    // 0.85. A step of 0 turns snapping off. NaN and infinity are refused, so the earlier 0.5
    // stays.
    const struct {
        double min, max, step, asked, expected;
    } cases[] = {
        {0.0, 1.0, 0.05, 0.33, 0.35},   {0.1, 1.0, 0.05, 0.02, 0.1}, {0.1, 1.0, 0.05, 5.0, 1.0},
        {0.1, 1.0, 0.05, 0.87, 0.85},   {0.0, 100.0, 0.0, 33.3, 33.3}, {0.0, 1.0, 0.05, std::nan(""), 0.5},
        {0.0, 1.0, 0.05, std::numeric_limits<double>::infinity(), 0.5},
    };
    for (const auto& c : cases) {
        HSlider slider;
        slider.set_range(c.min, c.max);
        slider.set_step(c.step);
        slider.set_value(0.5);
        slider.set_value(c.asked);
        // Multiples of 0.05 are not exact in binary, hence the tolerance.
        EXPECT_NEAR(slider.value(), c.expected, 1e-9) << "asked " << c.asked << " in " << c.min << ".." << c.max;
    }
}

class HSliderTest : public UiFixture {
protected:
    HSliderTest() {
        column = tree.root()->make_child<VBoxContainer>();
        column->set_offsets(100, 100, 500, 0);
        slider = column->make_child<HSlider>();
        slider->set_step(0.05);
        slider->value_changed.connect([this](double v) { values.push_back(v); });
        slider->drag_ended.connect([this] { ++drags_ended; });
        below = column->make_child<Button>("RESET");
    }

    // The window x at which the grabber's centre stands for a value of the range 0..1.
    double x_for(double value) const {
        const double r = slider->theme().slider.grabber_radius;
        // The slider starts at x 100 and is 400 wide, but the centre stays one radius inside
        // either end. For 0.5 the radius cancels out and x is 300.
        return 100 + r + (400 - 2 * r) * value;
    }
    double y() const { return slider->screen_rect().center().y; }

    VBoxContainer* column = nullptr;
    HSlider* slider = nullptr;
    Button* below = nullptr;
    std::vector<double> values;
    int drags_ended = 0;
};

TEST_F(HSliderTest, DraggingFollowsThePointerAndEndsOnceOnRelease) {
    router.route(mouse_button({x_for(0.5), y()}, true));
    router.route(mouse_motion({x_for(0.52), y()}));  // snaps to the same step
    router.route(mouse_motion({x_for(0.8), y() + 200}));  // off the slider, still dragging
    // Far past the right end, so the value is held at the maximum.
    router.route(mouse_motion({2000, y()}));
    EXPECT_TRUE(slider->is_dragging());
    EXPECT_EQ(drags_ended, 0);
    router.route(mouse_button({2000, y()}, false));
    // The press, the move to 0.8 and the move past the end each changed the value. The move to
    // 0.52 did not.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.5, 1e-9);
    EXPECT_NEAR(values[1], 0.8, 1e-9);
    EXPECT_EQ(values[2], 1.0);
    EXPECT_EQ(drags_ended, 1);
    EXPECT_FALSE(slider->is_dragging());
}

TEST_F(HSliderTest, LeftAndRightStepWhileFocusedUpAndDownMoveOn) {
    // Set without the signal, so that the record starts with the first key press.
    slider->set_value_no_signal(0.9);
    slider->grab_focus();
    for (int i = 0; i < 3; ++i) tap(Key::RIGHT);
    tap(Key::LEFT);
    // Steps on the press alone, with no release sent.
    router.route(joy_button(JoyButton::DPAD_LEFT));
    ASSERT_EQ(values.size(), 4u) << "the third press, at the top, changes nothing";
    EXPECT_NEAR(values[0], 0.95, 1e-9);
    EXPECT_EQ(values[1], 1.0);
    EXPECT_NEAR(values[2], 0.95, 1e-9);
    EXPECT_NEAR(values[3], 0.9, 1e-9);
    EXPECT_NEAR(slider->value(), 0.9, 1e-9);
    EXPECT_EQ(drags_ended, 0) << "keys do not drag";
    // The slider uses only left and right, so down is left for navigation and reaches the button
    // below.
    tap(Key::DOWN);
    EXPECT_TRUE(below->has_focus());
}

}  // namespace
}  // namespace zk::ui_test
