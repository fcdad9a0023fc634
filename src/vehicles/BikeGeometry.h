// Where the suspension anchors and wheel centres sit in the chassis frame (origin = frame
// centre, x forward, y down), from a bike's stats and a fork compression.
#pragma once

#include "engine/math/Vec2.h"

namespace zk {

struct VehicleStats;

struct BikeGeometry {
    static constexpr double START_TRAVEL_FRACTION = 0.6;  // wheels start 60 % extended
    static constexpr double WHEEL_DROP_MARGIN = 14.0;     // px from the axle line to the anchors
    static constexpr Vec2 REAR_AXIS{-0.15, 1.0};          // anchor toward wheel, not normalised
    static constexpr Vec2 FRONT_AXIS{0.42, 0.906};
    static constexpr double REST_COMPRESSION = 1.0 - START_TRAVEL_FRACTION;

    static Vec2 rear_axis();   // unit
    static Vec2 front_axis();  // unit

    static Vec2 rear_anchor_local(const VehicleStats& stats);
    static Vec2 front_anchor_local(const VehicleStats& stats);
    // compression is clamped to 0..1.
    static Vec2 rear_wheel_local(const VehicleStats& stats, double compression);
    static Vec2 front_wheel_local(const VehicleStats& stats, double compression);

    // Height of the chassis origin above flat ground with the bike at rest, px.
    static double ride_height(const VehicleStats& stats);
};

}  // namespace zk
