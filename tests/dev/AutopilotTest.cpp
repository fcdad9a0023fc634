#include "core/InputConfig.h"
#include "dev/Autopilot.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

// A ground line every 20 px: flat up to x = 1000, then rising 1 px per px (y grows downward).
std::vector<Vec2> ramp_points() {
    std::vector<Vec2> points;
    for (double x = 0.0; x <= 3000.0; x += 20.0) points.emplace_back(x, x <= 1000.0 ? 0.0 : -(x - 1000.0));
    return points;
}

TEST(Autopilot, LeansTowardTheSlopeAheadAndOpensTheThrottleOnlyOnTheGround) {
    const std::vector<Vec2> points = ramp_points();
    const double up_ramp = -M_PI / 4.0;  // nose up on a rising slope
    struct Case {
        const char* name;
        Autopilot::Ride ride;
        double accelerate, lean_back, lean_forward;
    };
    const Case cases[] = {
        {"level on the flat", {500.0, 300.0, 0.0, 0.0, false}, 1.0, 0.0, 0.0},
        // 0.05 s ahead at 400 px/s reaches the ramp's foot only at x = 980: still flat there.
        {"nose up on the flat leans forward", {500.0, 400.0, -0.2, 0.0, false}, 1.0, 0.0, 0.6},
        {"along the ramp", {2000.0, 400.0, up_ramp, 0.0, false}, 1.0, 0.0, 0.0},
        {"flat before the ramp in the air looks far ahead", {900.0, 900.0, 0.0, 0.0, true}, 0.0, 1.0, 0.0},
        // 270 px ahead reaches 10 px up the ramp, where 5000 px/s would look far up it.
        {"the speed ahead is capped at 900 px/s", {700.0, 5000.0, 0.0, 0.0, true}, 0.0, 3.0 * std::atan2(10.0, 80.0), 0.0},
        {"backward motion looks at the bike itself", {2000.0, -800.0, up_ramp, 0.0, false}, 1.0, 0.0, 0.0},
        {"spin nose down is damped", {500.0, 0.0, 0.0, 1.0, false}, 1.0, 0.7, 0.0},
        {"an angle a turn away is the same angle", {500.0, 0.0, 2.0 * M_PI - 0.1, 0.0, false}, 1.0, 0.0, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Autopilot::Controls out = Autopilot::steer(c.ride, points);
        EXPECT_EQ(out.accelerate, c.accelerate);
        EXPECT_EQ(out.brake, 0.0) << "never brakes";
        EXPECT_NEAR(out.lean_back, c.lean_back, 1e-9);
        EXPECT_NEAR(out.lean_forward, c.lean_forward, 1e-9);
    }
}

TEST(Autopilot, PressesWithTheStrengthAndLetsGoAtOrBelowTheThreshold) {
    Input& input = Input::singleton();
    Autopilot::apply({1.0, 0.0, 0.5, 0.0});
    EXPECT_EQ(input.get_action_strength(InputConfig::ACCELERATE), 1.0);
    EXPECT_EQ(input.get_action_strength(InputConfig::LEAN_BACK), 0.5);
    EXPECT_FALSE(input.is_action_pressed(InputConfig::BRAKE));
    Autopilot::apply({0.0, 0.0, Autopilot::PRESS_THRESHOLD, 0.02});
    EXPECT_FALSE(input.is_action_pressed(InputConfig::ACCELERATE));
    EXPECT_FALSE(input.is_action_pressed(InputConfig::LEAN_BACK));
    EXPECT_EQ(input.get_action_strength(InputConfig::LEAN_FORWARD), 0.02);
    Autopilot::apply({});
    for (const char* action : InputConfig::DRIVE_ACTIONS) EXPECT_FALSE(input.is_action_pressed(action)) << action;
    input.end_frame();
}

}  // namespace
}  // namespace zk
