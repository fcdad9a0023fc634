/*
 * Turns the bike's motion and the slope ahead of it into strengths for the drive actions. drive
 * gathers the Ride, steer computes from it without touching any state, and apply writes the result
 * to the shared Input. A press lasts there until it is released, so a bike that is not riding gets
 * a default Controls, which lets go of all four actions.
 */
#include "dev/Autopilot.h"

#include "core/InputConfig.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "tracks/TrackProfile.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <algorithm>

namespace zk {
namespace {

void set_action(Input& input, const char* action, double strength) {
    if (strength > Autopilot::PRESS_THRESHOLD) {
        input.action_press(action, strength);
    } else {
        input.action_release(action);
    }
}

}  // namespace

Autopilot::Controls Autopilot::steer(const Ride& ride, std::span<const Vec2> points) {
    const double ahead = ride.airborne ? LOOK_AHEAD_AIR : LOOK_AHEAD_GROUND;
    // Rolling backwards counts as 0, so the slope right under the bike is used. At 600 px/s the
    // point lies 30 px ahead on the ground and 180 px in the air.
    const double look = ride.x + std::clamp(ride.vx, 0.0, LOOK_SPEED_MAX) * ahead;
    const double target = TrackProfile::slope_angle_at(points, look);
    const double error = angle_difference(ride.rotation, target);
    // An error of 0.2 rad with a spin of 0.5 rad/s gives 0.6 - 0.35 = 0.25, a light lean forward.
    const double lean = std::clamp(LEAN_GAIN * error - SPIN_DAMPING * ride.angular_velocity, -1.0, 1.0);
    Controls controls;
    controls.lean_forward = std::max(lean, 0.0);
    controls.lean_back = std::max(-lean, 0.0);
    controls.accelerate = ride.airborne ? 0.0 : 1.0;
    return controls;
}

void Autopilot::drive(const Motorcycle& moto, std::span<const Vec2> points) {
    const Chassis* chassis = moto.chassis();
    if (moto.state() != Motorcycle::State::ACTIVE || chassis == nullptr || moto.physics() == nullptr) {
        apply(Controls{});
        return;
    }
    const Ride ride{chassis->global_position().x, chassis->linear_velocity.x, chassis->global_rotation(),
                    chassis->angular_velocity, moto.physics()->airborne};
    apply(steer(ride, points));
}

void Autopilot::apply(const Controls& controls) {
    Input& input = Input::singleton();
    set_action(input, InputConfig::ACCELERATE, controls.accelerate);
    set_action(input, InputConfig::BRAKE, controls.brake);
    set_action(input, InputConfig::LEAN_BACK, controls.lean_back);
    set_action(input, InputConfig::LEAN_FORWARD, controls.lean_forward);
}

}  // namespace zk
