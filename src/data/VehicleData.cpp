/*
 * Sets the numeric ranges a bike record must keep and runs its fields through them in one
 * RecordCheck chain, whose ok() gives the result. Ranges used by this file alone are constants
 * here, while prices, displacements, shares and colours use the ones RecordCheck supplies.
 */
#include "data/VehicleData.h"

#include "data/RecordCheck.h"

namespace zk {
namespace {

// Ten times the built-in bikes' largest values and more; the smallest keep the rig's
// proportions workable.
constexpr RecordCheck::Range MAX_SPEED{0.0, 20'000.0};        // px/s
constexpr RecordCheck::Range FORCE{0.0, 2'000'000.0};         // torque and brake power
// Starts at 1 and not 0, so that a bike has a mass to divide forces by.
constexpr RecordCheck::Range WEIGHT{1.0, 1000.0};
constexpr RecordCheck::Range GRIP{0.0, 10.0};
constexpr RecordCheck::Range SUSPENSION{0.0, 10'000.0};       // stiffness and damping
constexpr RecordCheck::Range SUSP_TRAVEL{0.0, 200.0};         // px
constexpr RecordCheck::Range AIR_CONTROL{0.0, 100.0};
// The built-in bikes use 30 and 33.
constexpr RecordCheck::Range WHEEL_RADIUS{5.0, 200.0};        // px
constexpr RecordCheck::Range WHEELBASE{20.0, 1000.0};         // px
constexpr RecordCheck::Range FACTOR{0.0, 10.0};               // fuel economy, light power
constexpr RecordCheck::Range PODIUMS{0.0, 1'000'000.0};

}  // namespace

// The text fields and unlocked_by_default are not tested here. A new numeric field needs its own
// line in this chain, with the name visit_fields gives it, so that a message points at the right
// key. Shares such as stability use RecordCheck::SHARE, not a range of their own.
bool VehicleData::check(std::string& why) const {
    return RecordCheck(why)
        .within("price", price, RecordCheck::COINS)
        .within("displacement_cc", displacement_cc, RecordCheck::CC)
        .within("podiums_needed", podiums_needed, PODIUMS)
        .within("fuel_economy", fuel_economy, FACTOR)
        .within("wind_resist", wind_resist, RecordCheck::SHARE)
        .within("light_power", light_power, FACTOR)
        .above("max_speed", max_speed, MAX_SPEED)
        .within("torque", torque, FORCE)
        .within("acceleration", acceleration, RecordCheck::SHARE)
        .within("weight", weight, WEIGHT)
        .within("grip", grip, GRIP)
        .within("brake_power", brake_power, FORCE)
        .within("susp_stiffness", susp_stiffness, SUSPENSION)
        .within("susp_compression", susp_compression, SUSPENSION)
        .within("susp_rebound", susp_rebound, SUSPENSION)
        .above("susp_travel", susp_travel, SUSP_TRAVEL)
        .within("stability", stability, RecordCheck::SHARE)
        .within("air_control", air_control, AIR_CONTROL)
        .within("wheel_radius", wheel_radius, WHEEL_RADIUS)
        .within("wheelbase", wheelbase, WHEELBASE)
        .colour("color_primary", color_primary)
        .colour("color_secondary", color_secondary)
        .colour("color_rider", color_rider)
        .ok();
}

}  // namespace zk
