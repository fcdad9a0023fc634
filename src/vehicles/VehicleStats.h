// The numbers the bike simulation runs on: a bike record with its upgrades folded in.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Vec2.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

struct VehicleStats {
    static constexpr double WHEEL_MASS = 1.5;
    static constexpr double SPEED_SCALE = 1.0;
    static constexpr double TORQUE_SCALE = 0.85;
    // The stats that upgrade multipliers may change.
    static constexpr std::array<std::string_view, 14> STAT_KEYS = {
        "max_speed",      "engine_torque",  "power_shape",      "throttle_response", "brake_torque",
        "chassis_mass",   "tire_grip",      "susp_stiffness",   "susp_compression",  "susp_rebound",
        "susp_travel",    "air_lean_accel", "ground_lean_accel", "reaction_factor"};

    double max_speed = 0.0;          // px/s
    double engine_torque = 0.0;
    double power_shape = 1.0;        // exponent of the torque curve
    double throttle_response = 0.0;  // per second
    double brake_torque = 0.0;
    double chassis_mass = 0.0;
    double wheel_mass = WHEEL_MASS;
    double chassis_inertia = 0.0;
    Vec2 chassis_com;  // carried for the bike's parts; the physics does not read it
    double chassis_angular_damp = 0.0;
    double wheel_radius = 0.0;  // px
    double wheelbase = 0.0;     // px
    double tire_grip = 0.0;
    double susp_stiffness = 0.0;
    double susp_compression = 0.0;
    double susp_rebound = 0.0;
    double susp_travel = 0.0;  // px
    double air_lean_accel = 0.0;
    double ground_lean_accel = 0.0;
    double max_spin_speed = 12.0;  // rad/s
    double reaction_factor = 1.0;  // share of engine torque that pitches the body back
    double drag = 0.00005;
    double loose_traction = 0.0;  // 0..0.8

    // `mods`: stat key -> multiplier; `adds`: stat key -> amount ("stability", "loose_traction").
    static VehicleStats from_data(const VehicleData& d, const std::map<std::string, double>& mods = {},
                                  const std::map<std::string, double>& adds = {});

    double wheel_inertia() const;
    double max_wheel_omega() const;  // rad/s
    // Eight values in 0..1 for the garage's stat bars, in display order.
    std::vector<std::pair<std::string, double>> ratings() const;
};

}  // namespace zk
