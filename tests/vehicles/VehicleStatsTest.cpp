/*
 * Checks how VehicleStats::from_data turns a vehicle record into the numbers the simulation uses,
 * and how ratings() turns those into bars from 0 to 1. The record is derived first, additions
 * shift some results within limits, and multipliers keyed by stat name scale the outcome. The
 * tests pin the default bike's values, then change one input at a time and compare with that base.
 * Keys that are not known leave the stats as they are and log a warning.
 */
#include "vehicles/VehicleStats.h"

#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <string>

namespace zk {
namespace {

TEST(VehicleStats, DefaultBikeGivesTheReferenceNumbers) {
    const VehicleStats s = VehicleStats::from_data(VehicleData{});
    EXPECT_DOUBLE_EQ(s.max_speed, 1000.0);
    EXPECT_DOUBLE_EQ(s.engine_torque, 93500.0);
    EXPECT_DOUBLE_EQ(s.power_shape, 2.25);
    EXPECT_DOUBLE_EQ(s.throttle_response, 9.0);
    EXPECT_DOUBLE_EQ(s.brake_torque, 90000.0);
    EXPECT_DOUBLE_EQ(s.reaction_factor, 0.775);
    EXPECT_DOUBLE_EQ(s.chassis_inertia, 24010.0);  // 10 × 49²
    EXPECT_DOUBLE_EQ(s.chassis_angular_damp, 0.425);
    EXPECT_EQ(s.chassis_com, Vec2(0.0, 5.0));
    EXPECT_DOUBLE_EQ(s.air_lean_accel, 13.0);
    // 0.55 of the air value of 13.
    EXPECT_DOUBLE_EQ(s.ground_lean_accel, 7.15);
    EXPECT_DOUBLE_EQ(s.wheel_mass, 1.5);
    EXPECT_DOUBLE_EQ(s.wheel_inertia(), 810.0);  // 0.6 × 1.5 × 30²
    // The wheel speed, in rad/s, at which a 30 px wheel rolls at max_speed.
    EXPECT_DOUBLE_EQ(s.max_wheel_omega(), 1000.0 / 30.0);
    EXPECT_DOUBLE_EQ(s.loose_traction, 0.0);
    EXPECT_DOUBLE_EQ(s.max_spin_speed, 12.0);
    EXPECT_DOUBLE_EQ(s.drag, 0.00005);
}

TEST(VehicleStats, RatingsOfTheDefaultBikeInBarOrder) {
    const auto ratings = VehicleStats::from_data(VehicleData{}).ratings();
    // The order is part of the result, since the entries are compared by position. Acceleration
    // comes to 11000 / 18000 × 0.7 + 0.15 ≈ 0.578.
    const std::vector<std::pair<std::string, double>> expected = {
        {"speed", 0.625},        {"acceleration", 11000.0 / 18000.0 * 0.7 + 0.15},
        {"weight", 0.5},         {"torque", 0.6875},
        {"grip", 1.0 / 1.5},     {"suspension", 48.0 / 70.0},
        {"stability", 0.675},    {"air_control", 0.8125},
    };
    // Has to stop the test on a mismatch, because the loop below indexes ratings by the expected
    // count.
    ASSERT_EQ(ratings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ratings[i].first, expected[i].first);
        EXPECT_NEAR(ratings[i].second, expected[i].second, 1e-12) << expected[i].first;
    }
}

TEST(VehicleStats, RatingsAreClampedToTheBar) {
    // One record with extremes in both directions, so the upper and the lower limit are put to the
    // test together.
    VehicleData heavy;
    heavy.weight = 60.0;
    heavy.max_speed = 5000.0;
    heavy.torque = 0.0;
    heavy.acceleration = 0.0;
    for (const auto& [key, value] : VehicleStats::from_data(heavy).ratings()) {
        EXPECT_GE(value, 0.0) << key;
        EXPECT_LE(value, 1.0) << key;
    }
}

TEST(VehicleStats, MasslessRecordRatesEmptyNotNaN) {
    VehicleData broken;
    // With torque also at zero a torque-to-mass ratio becomes 0/0, which is NaN. A clamp made of
    // comparisons can pass NaN through, so limits alone do not cover this case.
    broken.weight = 0.0;
    broken.torque = 0.0;
    for (const auto& [key, value] : VehicleStats::from_data(broken).ratings()) {
        EXPECT_FALSE(std::isnan(value)) << key;
    }
}

TEST(VehicleStats, AdditionsAreClamped) {
    struct Case {
        std::map<std::string, double> adds;
        double reaction_factor;
        double angular_damp;
        double loose_traction;
    };
    // Stability moves two stats in opposite directions: more of it lowers reaction_factor, down to
    // 0.55, and raises the damping, up to 0.8. Taking 2.0 away ends at 1.0 and 0.05. Loose
    // traction starts at 0, so adding 1.2 stops at 0.8 and taking 0.5 away stays at 0.
    const Case cases[] = {
        {{{"stability", 0.8}}, 0.55, 0.8, 0.0},
        {{{"stability", -2.0}}, 1.0, 0.05, 0.0},
        {{{"loose_traction", 1.2}}, 0.775, 0.425, 0.8},
        {{{"loose_traction", -0.5}}, 0.775, 0.425, 0.0},
    };
    for (const Case& c : cases) {
        const VehicleStats s = VehicleStats::from_data(VehicleData{}, {}, c.adds);
        // Reads the first addition for the label, so a case must have at least one entry in adds.
        SCOPED_TRACE(c.adds.begin()->first + " " + std::to_string(c.adds.begin()->second));
        EXPECT_DOUBLE_EQ(s.reaction_factor, c.reaction_factor);
        EXPECT_DOUBLE_EQ(s.chassis_angular_damp, c.angular_damp);
        EXPECT_DOUBLE_EQ(s.loose_traction, c.loose_traction);
    }
}

TEST(VehicleStats, EachStatKeyMultipliesItsOwnStatAfterDerivation) {
    const VehicleStats base = VehicleStats::from_data(VehicleData{});
    // Pairs each key with a pointer to its member, so a single loop can check that the key reaches
    // its own stat.
    const std::pair<const char*, double VehicleStats::*> fields[] = {
        {"max_speed", &VehicleStats::max_speed},
        {"engine_torque", &VehicleStats::engine_torque},
        {"power_shape", &VehicleStats::power_shape},
        {"throttle_response", &VehicleStats::throttle_response},
        {"brake_torque", &VehicleStats::brake_torque},
        {"chassis_mass", &VehicleStats::chassis_mass},
        {"tire_grip", &VehicleStats::tire_grip},
        {"susp_stiffness", &VehicleStats::susp_stiffness},
        {"susp_compression", &VehicleStats::susp_compression},
        {"susp_rebound", &VehicleStats::susp_rebound},
        {"susp_travel", &VehicleStats::susp_travel},
        {"air_lean_accel", &VehicleStats::air_lean_accel},
        {"ground_lean_accel", &VehicleStats::ground_lean_accel},
        {"reaction_factor", &VehicleStats::reaction_factor},
    };
    // A key added to STAT_KEYS without a row here fails the test.
    ASSERT_EQ(std::size(fields), VehicleStats::STAT_KEYS.size());
    for (const auto& [key, field] : fields) {
        // The multiplier comes after the limits on additions: reaction_factor goes from 0.775 to
        // 1.55, above the 1.0 where additions stop.
        const VehicleStats s = VehicleStats::from_data(VehicleData{}, {{key, 2.0}});
        EXPECT_DOUBLE_EQ(s.*field, 2.0 * (base.*field)) << key;
    }

    // The ground value is derived from the record before multipliers act, so doubling the air
    // value leaves it at 7.15.
    const VehicleStats air = VehicleStats::from_data(VehicleData{}, {{"air_lean_accel", 2.0}});
    EXPECT_DOUBLE_EQ(air.ground_lean_accel, base.ground_lean_accel);
    // Inertia does follow the mass multiplier, 24010 × 1.2 = 28812; otherwise a heavier chassis
    // would turn as easily as a light one.
    const VehicleStats heavy = VehicleStats::from_data(VehicleData{}, {{"chassis_mass", 1.2}});
    EXPECT_DOUBLE_EQ(heavy.chassis_inertia, base.chassis_inertia * 1.2);
}

TEST(VehicleStats, UnknownKeysAreIgnoredWithAWarningEach) {
    // Created before from_data runs, so that the warnings end up in the log this directory holds.
    test::TempUserDir user;
    // The count runs on across tests, so only the difference means anything.
    const int warns = Log::warn_count();
    const VehicleStats s =
        VehicleStats::from_data(VehicleData{}, {{"wheelbase", 2.0}}, {{"grip", 1.0}, {"stability", 0.0}});
    EXPECT_DOUBLE_EQ(s.wheelbase, 130.0);
    EXPECT_DOUBLE_EQ(s.tire_grip, 1.0);
    EXPECT_EQ(Log::warn_count(), warns + 2);
    const std::string log = user.log_text();
    EXPECT_NE(log.find("[WARN] [VehicleStats] Suma desconocida ignorada: grip\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[WARN] [VehicleStats] Modificador desconocido ignorado: wheelbase\n"), std::string::npos);
}

}  // namespace
}  // namespace zk
