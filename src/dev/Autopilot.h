// The test driver that rides without a player: it keeps the bike parallel to the track a little
// ahead (much further ahead in the air, so that it lands along the slope), gives full throttle on
// the ground and none in the air, and never brakes. It works the four drive actions, as keys do.
#pragma once

#include "engine/math/Vec2.h"

#include <span>

namespace zk {

class Motorcycle;

class Autopilot {
public:
    // Strengths from 0 to 1 of the drive actions.
    struct Controls {
        double accelerate = 0.0;
        double brake = 0.0;
        double lean_back = 0.0;
        double lean_forward = 0.0;
    };
    // What the bike's state amounts to; the chassis's motion in world units.
    struct Ride {
        double x = 0.0;
        double vx = 0.0;             // px/s
        double rotation = 0.0;       // rad, positive nose down
        double angular_velocity = 0.0;  // rad/s
        bool airborne = false;
    };

    static constexpr double LOOK_SPEED_MAX = 900.0;  // px/s of forward speed the look-ahead follows
    static constexpr double LOOK_AHEAD_AIR = 0.3;    // s of flight
    static constexpr double LOOK_AHEAD_GROUND = 0.05;
    static constexpr double LEAN_GAIN = 3.0;         // per rad off the slope
    static constexpr double SPIN_DAMPING = 0.7;      // per rad/s of spin
    // A strength at or below this lets go of the action.
    static constexpr double PRESS_THRESHOLD = 0.01;

    Autopilot() = delete;

    // The controls for a riding bike over the track's ground points.
    static Controls steer(const Ride& ride, std::span<const Vec2> points);
    // One step on a bike: its controls, or every drive action released while it lies crashed.
    static void drive(const Motorcycle& moto, std::span<const Vec2> points);
    // Presses each action with its strength, or releases it.
    static void apply(const Controls& controls);
};

}  // namespace zk
