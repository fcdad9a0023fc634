// One wheel as the rest of the game sees it: a body that the rig places every tick, with its
// spin, grip, ground contact and the terrain under it. It reports landings.
#pragma once

#include "engine/core/Signal.h"
#include "engine/math/Transform2D.h"
#include "engine/physics/CollisionObject2D.h"

#include <string>

namespace zk {

class Wheel : public KinematicBody2D {
public:
    static constexpr double MIN_FRICTION = 0.02;
    static constexpr double MAX_FRICTION = 1.5;
    static constexpr double BASE_ANGULAR_DAMP = 0.1;
    // Shorter hops than this (s) are not landings.
    static constexpr double TOUCHDOWN_MIN_AIR = 0.12;

    explicit Wheel(std::string name = "Wheel") : KinematicBody2D(std::move(name)) {}

    void setup(double wheel_radius, double wheel_mass, double wheel_inertia);
    void set_friction(double value);     // clamped to MIN_FRICTION..MAX_FRICTION
    void scale_friction(double factor);  // clamped the same way
    // Forgets the flight; position, motion, friction and the last terrain stay.
    void reset_state();
    // The rig's verdict for this step: updates the contact record and reports a landing.
    void set_touch(bool touching, double dt);
    void set_state_from_rig(const Transform2D& xf, Vec2 v, double w);

    Signal<double> touched_down;  // speed into the ground at landing, px/s, never negative

    double radius = 30.0;  // px
    double mass = 1.5;
    double inertia = 800.0;
    double angular_damp = BASE_ANGULAR_DAMP;  // spin damping rate per second
    double friction = 1.0;
    Vec2 linear_velocity;           // px/s
    double angular_velocity = 0.0;  // rad/s, positive rolls forward
    bool grounded = false;
    Vec2 ground_normal{0.0, -1.0};  // at the last touch, kept in the air
    std::string terrain_id = "dirt";  // at the last touch, kept in the air
    double air_time = 0.0;          // s since the last touch
    bool in_water = false;
    double submerge = 0.0;  // 0..1
    // The last contact test, touching or not: gap of the tyre above the ground (negative when
    // it dips in), and the ground's normal and terrain there.
    double contact_gap = 99.0;
    Vec2 contact_n{0.0, -1.0};
    std::string contact_id = "dirt";

private:
    Vec2 _air_velocity;  // at the last tick off the ground
    bool _was_grounded = false;
};

}  // namespace zk
