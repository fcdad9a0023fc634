/*
 * Derives every suspension point from the stats. The anchor lies one full travel back along the
 * axis from the extended wheel, and the wheel slides along that same axis as the fork compresses.
 */
#include "vehicles/BikeGeometry.h"

#include "engine/math/MathUtil.h"
#include "vehicles/VehicleStats.h"

#include <algorithm>

namespace zk {

namespace {

Vec2 anchor_local(const VehicleStats& stats, double side, Vec2 axis) {
    return Vec2{side * 0.5 * stats.wheelbase, stats.wheel_radius + BikeGeometry::WHEEL_DROP_MARGIN} -
           axis * stats.susp_travel;
}

// Compression 0 puts the wheel a full travel from the anchor, 1 puts it on the anchor; with a
// travel of 50, 0.4 leaves 30.
Vec2 wheel_local(Vec2 anchor, Vec2 axis, double travel, double compression) {
    return anchor + axis * (travel * (1.0 - clampd(compression, 0.0, 1.0)));
}

}  // namespace

Vec2 BikeGeometry::rear_axis() { return REAR_AXIS.normalized(); }
Vec2 BikeGeometry::front_axis() { return FRONT_AXIS.normalized(); }

Vec2 BikeGeometry::rear_anchor_local(const VehicleStats& stats) { return anchor_local(stats, -1.0, rear_axis()); }
Vec2 BikeGeometry::front_anchor_local(const VehicleStats& stats) { return anchor_local(stats, 1.0, front_axis()); }

Vec2 BikeGeometry::rear_wheel_local(const VehicleStats& stats, double compression) {
    return wheel_local(rear_anchor_local(stats), rear_axis(), stats.susp_travel, compression);
}

Vec2 BikeGeometry::front_wheel_local(const VehicleStats& stats, double compression) {
    return wheel_local(front_anchor_local(stats), front_axis(), stats.susp_travel, compression);
}

// With y down, the larger y is the lower wheel, and that one decides the height.
double BikeGeometry::ride_height(const VehicleStats& stats) {
    return std::max(rear_wheel_local(stats, REST_COMPRESSION).y, front_wheel_local(stats, REST_COMPRESSION).y) +
           stats.wheel_radius;
}

}  // namespace zk
