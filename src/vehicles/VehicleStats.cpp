/*
 * Folds a vehicle record and its upgrade maps into one set of stats, then derives wheel limits and
 * display bars from the result. Additive upgrades come first because stability feeds several
 * derived stats; multipliers follow, looked up by key and applied through member pointers. Chassis
 * inertia is worked out after them, so it follows an upgraded mass.
 */
#include "vehicles/VehicleStats.h"

#include "core/Log.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr const char* CTX = "VehicleStats";

// The field behind each of STAT_KEYS, in the same order.
constexpr std::array<double VehicleStats::*, VehicleStats::STAT_KEYS.size()> STAT_FIELDS = {
    &VehicleStats::max_speed,        &VehicleStats::engine_torque,   &VehicleStats::power_shape,
    &VehicleStats::throttle_response, &VehicleStats::brake_torque,   &VehicleStats::chassis_mass,
    &VehicleStats::tire_grip,        &VehicleStats::susp_stiffness,  &VehicleStats::susp_compression,
    &VehicleStats::susp_rebound,     &VehicleStats::susp_travel,     &VehicleStats::air_lean_accel,
    &VehicleStats::ground_lean_accel, &VehicleStats::reaction_factor};

double value_or(const std::map<std::string, double>& m, const std::string& key, double fallback) {
    const auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

}  // namespace

VehicleStats VehicleStats::from_data(const VehicleData& d, const std::map<std::string, double>& mods,
                                     const std::map<std::string, double>& adds) {
    const double acc = d.acceleration;
    // Clamped so the blends below stay between their two ends: a record's 0.7 plus an added 0.5
    // counts as 1.0.
    const double stab = clampd(d.stability + value_or(adds, "stability", 0.0), 0.0, 1.0);
    VehicleStats s;
    s.loose_traction = clampd(value_or(adds, "loose_traction", 0.0), 0.0, 0.8);
    for (const auto& entry : adds) {
        if (entry.first != "stability" && entry.first != "loose_traction") {
            Log::warn(Log::fmt("Suma desconocida ignorada: %s", entry.first.c_str()), CTX);
        }
    }

    s.max_speed = d.max_speed * SPEED_SCALE;
    s.engine_torque = d.torque * TORQUE_SCALE;
    // An acceleration of 0.5 gives an exponent of 2.25.
    s.power_shape = lerp(1.0, 3.5, acc);
    s.throttle_response = lerp(4.0, 14.0, acc);
    s.brake_torque = d.brake_power;
    s.chassis_mass = d.weight;
    s.wheel_mass = WHEEL_MASS;
    s.wheel_radius = d.wheel_radius;
    s.wheelbase = d.wheelbase;
    s.tire_grip = d.grip;
    s.susp_stiffness = d.susp_stiffness;
    s.susp_compression = d.susp_compression;
    s.susp_rebound = d.susp_rebound;
    s.susp_travel = d.susp_travel;
    s.air_lean_accel = d.air_control;
    s.ground_lean_accel = d.air_control * 0.55;
    s.reaction_factor = lerp(1.0, 0.55, stab);

    // After the derived values, so a multiplier on one stat never reaches another derived from it.
    for (const auto& [key, factor] : mods) {
        // The position found here also indexes STAT_FIELDS, so a new key needs its field at the
        // same place; a field left out at the end would be a null member pointer.
        const auto it = std::find(STAT_KEYS.begin(), STAT_KEYS.end(), key);
        if (it == STAT_KEYS.end()) {
            Log::warn(Log::fmt("Modificador desconocido ignorado: %s", key.c_str()), CTX);
            continue;
        }
        s.*STAT_FIELDS[static_cast<std::size_t>(it - STAT_KEYS.begin())] *= factor;
    }

    // Uses the mass after multipliers: a mass of 10 at stability 0.5 gives 10 * 49 * 49 = 24010.
    const double gyration = lerp(42.0, 56.0, stab);
    s.chassis_inertia = s.chassis_mass * gyration * gyration;
    s.chassis_com = Vec2(0.0, lerp(-4.0, 14.0, stab));
    s.chassis_angular_damp = lerp(0.05, 0.8, stab);
    return s;
}

double VehicleStats::wheel_inertia() const { return 0.6 * wheel_mass * wheel_radius * wheel_radius; }

// The spin of a wheel rolling without slip at top speed; wheel_radius must not be zero.
double VehicleStats::max_wheel_omega() const { return max_speed / wheel_radius; }

std::vector<std::pair<std::string, double>> VehicleStats::ratings() const {
    // Comparisons with NaN are false, so it is turned into an empty bar before the clamp.
    const auto bar = [](double v) { return std::isnan(v) ? 0.0 : clampd(v, 0.0, 1.0); };
    // A record without mass has no acceleration to rate: an empty bar, not a division by nothing.
    const double acceleration =
        chassis_mass > 0.0 ? (engine_torque / TORQUE_SCALE / chassis_mass) / 18000.0 * 0.7 + (power_shape - 1.0) / 2.5 * 0.3
                           : 0.0;
    // Without multipliers the stability bar runs from 0.45 (reaction_factor 1.0) to 0.9
    // (reaction_factor 0.55).
    return {
        {"speed", bar(max_speed / 1600.0)},
        {"acceleration", bar(acceleration)},
        {"weight", bar(chassis_mass / 20.0)},
        {"torque", bar(engine_torque / TORQUE_SCALE / 160000.0)},
        {"grip", bar(tire_grip / 1.5)},
        {"suspension", bar(susp_travel / 70.0)},
        {"stability", bar(1.0 - reaction_factor + 0.45)},
        {"air_control", bar(air_lean_accel / 16.0)},
    };
}

}  // namespace zk
