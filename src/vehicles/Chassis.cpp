#include "vehicles/Chassis.h"

#include "core/PhysLayers.h"
#include "vehicles/VehicleStats.h"

#include <vector>

namespace zk {

void Chassis::setup(const VehicleStats& stats) {
    angular_damp = stats.chassis_angular_damp;
    set_collision_layer(PhysLayers::VEHICLES);
    set_collision_mask(0);
    clear_shapes();
    add_shape(Shape2D::polygon(std::vector<Vec2>(FRAME_POLYGON.begin(), FRAME_POLYGON.end())));
    for (std::size_t i = 0; i < RIDER_CIRCLES.size(); ++i) {
        _rider_shapes[i] = add_shape(Shape2D::circle(RIDER_CIRCLES[i].radius, RIDER_CIRCLES[i].centre));
    }
}

void Chassis::set_rider_enabled(bool on) {
    // Shapes must not change under the triggers while a physics step runs. The end of the frame
    // stands in for the end-of-physics-step point that the trigger facility will offer. A body
    // outside any tree is in no step, so it switches at once.
    if (!call_deferred([this, on] { _apply_rider_enabled(on); })) {
        _apply_rider_enabled(on);
    }
}

void Chassis::_apply_rider_enabled(bool on) {
    for (const std::size_t index : _rider_shapes) {
        set_shape_disabled(index, !on);
    }
    if (!on) {
        rider_hit = false;
    }
}

void Chassis::reset_state() {
    rider_hit = false;
    body_contact = false;
    _previous_velocity = {};
}

void Chassis::set_state_from_rig(const Transform2D& xf, Vec2 v, double w) {
    if (body_contact || rider_hit) {
        const double dv = (_previous_velocity - v).length();
        if (dv > IMPACT_THRESHOLD) {
            impacted.emit(dv, xf.origin);
        }
    }
    _previous_velocity = v;
    set_global_transform(xf);
    linear_velocity = v;
    angular_velocity = w;
}

}  // namespace zk
