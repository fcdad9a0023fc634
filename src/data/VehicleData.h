// One bike model of the content catalogue.
#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace zk {

struct VehicleData {
    static constexpr std::string_view CLASS_NAME = "VehicleData";

    std::string id = "rookie";
    std::string display_name = "Rookie";
    std::string description;
    int price = 0;
    bool unlocked_by_default = false;
    std::string requires_vehicle;  // empty: no other bike needed first
    int displacement_cc = 125;
    int podiums_needed = 0;

    // Biome traits
    double fuel_economy = 1.0;
    double wind_resist = 0.0;
    double light_power = 1.0;

    // Performance
    double max_speed = 1000.0;  // px/s
    double torque = 110000.0;
    double acceleration = 0.5;
    double weight = 10.0;
    double grip = 1.0;
    double brake_power = 90000.0;

    // Suspension
    double susp_stiffness = 300.0;
    double susp_compression = 55.0;
    double susp_rebound = 60.0;
    double susp_travel = 48.0;  // px

    // Stability and control
    double stability = 0.5;
    double air_control = 13.0;

    // Geometry
    double wheel_radius = 30.0;  // px
    double wheelbase = 130.0;    // px

    // Visual
    Color color_primary{0.85, 0.2, 0.15};
    Color color_secondary{0.1, 0.1, 0.12};
    Color color_rider{0.2, 0.45, 0.85};

    bool operator==(const VehicleData&) const = default;

    // Refuses values that would leave the simulation undefined: a mass, a wheel or a wheelbase
    // of nothing, shares outside 0..1, sizes past what the bike can be drawn and driven with.
    bool check(std::string& why) const;

    template <class V>
    void visit_fields(V& v) {
        v.field("id", id);
        v.field("display_name", display_name);
        v.field("description", description);
        v.field("price", price);
        v.field("unlocked_by_default", unlocked_by_default);
        v.field("requires_vehicle", requires_vehicle);
        v.field("displacement_cc", displacement_cc);
        v.field("podiums_needed", podiums_needed);
        v.field("fuel_economy", fuel_economy);
        v.field("wind_resist", wind_resist);
        v.field("light_power", light_power);
        v.field("max_speed", max_speed);
        v.field("torque", torque);
        v.field("acceleration", acceleration);
        v.field("weight", weight);
        v.field("grip", grip);
        v.field("brake_power", brake_power);
        v.field("susp_stiffness", susp_stiffness);
        v.field("susp_compression", susp_compression);
        v.field("susp_rebound", susp_rebound);
        v.field("susp_travel", susp_travel);
        v.field("stability", stability);
        v.field("air_control", air_control);
        v.field("wheel_radius", wheel_radius);
        v.field("wheelbase", wheelbase);
        v.field("color_primary", color_primary);
        v.field("color_secondary", color_secondary);
        v.field("color_rider", color_rider);
    }
};

}  // namespace zk
