// The bike's frame as the rest of the game sees it: a body that the rig places every tick, with
// the rider's collision circles, its motion and its ground contact flags. Track triggers detect it.
#pragma once

#include "engine/core/Signal.h"
#include "engine/math/Transform2D.h"
#include "engine/physics/CollisionObject2D.h"

#include <array>
#include <cstddef>

namespace zk {

struct VehicleStats;

class Chassis : public KinematicBody2D {
public:
    struct Circle {
        Vec2 centre;
        double radius;
    };
    // Hips, then head and shoulders, in the chassis frame.
    static constexpr std::array<Circle, 2> RIDER_CIRCLES = {{{{-16.0, -46.0}, 13.0}, {{-8.0, -70.0}, 10.0}}};
    static constexpr std::array<Vec2, 6> FRAME_POLYGON = {
        {{-66.0, -4.0}, {-50.0, -24.0}, {22.0, -26.0}, {54.0, -8.0}, {42.0, 22.0}, {-42.0, 22.0}}};
    // A change of velocity within one tick above this, while touching, is an impact (px/s).
    static constexpr double IMPACT_THRESHOLD = 240.0;

    explicit Chassis(std::string name = "Chassis") : KinematicBody2D(std::move(name)) {}

    void setup(const VehicleStats& stats);
    // Takes effect after the current physics step; switching off also clears rider_hit.
    void set_rider_enabled(bool on);
    // Clears the contact flags and the remembered velocity; position and motion stay.
    void reset_state();
    void set_state_from_rig(const Transform2D& xf, Vec2 v, double w);

    Signal<double, Vec2> impacted;  // strength (px/s), world position

    Vec2 linear_velocity;          // px/s
    double angular_velocity = 0.0;  // rad/s, positive = clockwise on screen = nose down
    double angular_damp = 0.4;      // what the rig damps the body's spin by this tick
    bool body_contact = false;      // a frame point touches the ground
    bool rider_hit = false;         // the rider's hip or shoulder touches the ground
    Vec2 contact_normal{0.0, -1.0};  // stays up; where the scrape sparks point

private:
    void _apply_rider_enabled(bool on);

    Vec2 _previous_velocity;
    std::array<std::size_t, 2> _rider_shapes{};
};

}  // namespace zk
