/*
 * Checks the pure geometry of the bike: where the suspension anchors and wheel centres lie in the
 * chassis frame. A wheel sits at its anchor plus its axis times the travel that is left, and y
 * points down.
 */
#include "vehicles/BikeGeometry.h"

#include "vehicles/VehicleStats.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

void expect_near(Vec2 actual, Vec2 expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST(BikeGeometry, RestGeometryOfTheDefaultBike) {
    const VehicleStats stats = VehicleStats::from_data(VehicleData{});  // wheelbase 130, radius 30, travel 48
    expect_near(BikeGeometry::rear_axis(), {-0.14834, 0.98894}, 1e-5, "rear axis");
    expect_near(BikeGeometry::front_axis(), {0.42058, 0.90725}, 1e-5, "front axis");
    expect_near(BikeGeometry::rear_anchor_local(stats), {-57.88, -3.47}, 0.005, "A");
    expect_near(BikeGeometry::front_anchor_local(stats), {44.81, 0.45}, 0.005, "B");
    // With 0.4 of the travel used, 48 * 0.6 = 28.8 remains: -57.88 - 0.14834 * 28.8 = -62.15 and
    // -3.47 + 0.98894 * 28.8 = 25.01.
    expect_near(BikeGeometry::rear_wheel_local(stats, BikeGeometry::REST_COMPRESSION), {-62.15, 25.01}, 0.005, "REAR");
    expect_near(BikeGeometry::front_wheel_local(stats, BikeGeometry::REST_COMPRESSION), {56.92, 26.58}, 0.005, "FRONT");
    // This equals the front wheel's 26.58 plus the radius of 30; the front wheel hangs lower than
    // the rear one at 25.01.
    EXPECT_NEAR(BikeGeometry::ride_height(stats), 56.58, 0.005);
}

TEST(BikeGeometry, WheelsSlideOnTheirAxesWithinTheTravel) {
    const VehicleStats stats = VehicleStats::from_data(VehicleData{});
    const Vec2 anchor = BikeGeometry::front_anchor_local(stats);
    const Vec2 extended = anchor + BikeGeometry::front_axis() * stats.susp_travel;
    expect_near(BikeGeometry::front_wheel_local(stats, 0.0), extended, 1e-12, "extended");
    expect_near(BikeGeometry::front_wheel_local(stats, 1.0), anchor, 1e-12, "bottomed");
    expect_near(BikeGeometry::front_wheel_local(stats, -0.5), extended, 1e-12, "below 0 clamps");
    expect_near(BikeGeometry::front_wheel_local(stats, 3.0), anchor, 1e-12, "above 1 clamps");
}

}  // namespace
}  // namespace zk
