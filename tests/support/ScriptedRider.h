// A scripted rider that steers a race bike only by pressing and releasing the drive actions,
// as the touch controls do: full throttle, and a lean that keeps the bike parallel to the
// ground ahead, harder in the air; or, told to dive, nose down through every jump so that the
// landing throws him off. Header-only so that the benches can ride with it.
#pragma once

#include "core/InputConfig.h"
#include "engine/input/Input.h"
#include "tracks/TrackManager.h"
#include "tracks/TrackProfile.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <cmath>
#include <functional>

namespace zk::test {

class ScriptedRider {
public:
    // How far ahead the rider reads the slope, and how much tilt off it he lets pass.
    static constexpr double LOOK_AHEAD = 120.0;  // px
    static constexpr double GROUND_SLACK = 0.25;  // rad
    static constexpr double AIR_SLACK = 0.08;     // rad

    bool dive = false;
    // When set, the rider lets go of the throttle and brakes while the chassis is faster than
    // the limit it gives for its x (px/s).
    std::function<double(double x)> speed_limit;

    ScriptedRider() = default;
    ScriptedRider(const ScriptedRider&) = delete;
    ScriptedRider& operator=(const ScriptedRider&) = delete;
    ~ScriptedRider() { release(); }

    // Once per tick, before the tree's physics step.
    void step(const Motorcycle& bike, const TrackManager& track) {
        const Chassis& chassis = *bike.chassis();
        const double x = chassis.global_position().x;
        const bool too_fast = speed_limit && chassis.linear_velocity.length() > speed_limit(x);
        _hold(InputConfig::ACCELERATE, !too_fast);
        _hold(InputConfig::BRAKE, too_fast);
        const double slope = TrackProfile::slope_angle_at(track.points(), x + LOOK_AHEAD);
        // Positive: the nose points below the ground ahead.
        const double off = std::remainder(chassis.global_rotation() - slope, 2.0 * M_PI);
        const bool airborne = bike.physics()->airborne;
        const bool diving = dive && airborne;
        const double slack = airborne ? AIR_SLACK : GROUND_SLACK;
        _hold(InputConfig::LEAN_BACK, !diving && off > slack);
        _hold(InputConfig::LEAN_FORWARD, diving || off < -slack);
    }

    void release() {
        for (const char* action : InputConfig::DRIVE_ACTIONS) Input::singleton().action_release(action);
    }

private:
    static void _hold(const char* action, bool on) {
        if (on) {
            Input::singleton().action_press(action);
        } else {
            Input::singleton().action_release(action);
        }
    }
};

}  // namespace zk::test
