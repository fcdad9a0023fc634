/*
 * Holds a wheel's contact state and grip while its motion is set from outside. On a touchdown
 * after enough air time it signals the impact speed, using the velocity last stored in the air, so
 * set_touch must run before set_state_from_rig in a step.
 */
#include "vehicles/Wheel.h"

#include "core/PhysLayers.h"
#include "engine/math/MathUtil.h"

#include <algorithm>

namespace zk {

void Wheel::setup(double wheel_radius, double wheel_mass, double wheel_inertia) {
    radius = wheel_radius;
    mass = wheel_mass;
    inertia = wheel_inertia;
    set_collision_layer(PhysLayers::VEHICLES);
    set_collision_mask(0);
    angular_damp = BASE_ANGULAR_DAMP;
    clear_shapes();
    add_shape(Shape2D::circle(radius));
}

void Wheel::set_friction(double value) {
    friction = clampd(value, MIN_FRICTION, MAX_FRICTION);
}

// Factors compound on the clamped value, so undoing one may not restore the old friction.
void Wheel::scale_friction(double factor) {
    set_friction(friction * factor);
}

void Wheel::reset_state() {
    grounded = false;
    _was_grounded = false;
    air_time = 0.0;
    _air_velocity = {};
}

void Wheel::set_touch(bool touching, double dt) {
    grounded = touching;
    if (touching) {
        ground_normal = contact_n;
        terrain_id = contact_id;
        if (!_was_grounded && air_time > TOUCHDOWN_MIN_AIR) {
            // Speed into the ground: falling at (200, 300) onto normal (0, -1) gives 300.
            touched_down.emit(std::max(0.0, -_air_velocity.dot(ground_normal)));
        }
        air_time = 0.0;
    } else {
        air_time += dt;
    }
    _was_grounded = touching;
}

void Wheel::set_state_from_rig(const Transform2D& xf, Vec2 v, double w) {
    set_global_transform(xf);
    linear_velocity = v;
    angular_velocity = w;
    // Frozen while grounded, so it still holds the last airborne velocity.
    if (!grounded) {
        _air_velocity = v;
    }
}

}  // namespace zk
