/*
 * Checks how upgrade levels become changes to a bike's stats. modifiers_for looks each level up in
 * the catalogue and folds it into two maps, factors to multiply by and amounts to add; build_stats
 * then applies both to a bike's data. The fixture writes a catalogue in which two upgrades share a
 * factor and two share an added amount, so that the folding across upgrades can be seen.
 */
#include "progression/UpgradeManager.h"

#include "support/TempContent.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace zk {
namespace {

class UpgradeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        add("engine", {{"engine_torque", 0.07}}, {});
        add("exhaust", {{"engine_torque", 0.05}}, {});
        add("frame", {}, {{"stability", 0.1}});
        add("tyres", {{"tire_grip", 0.04}}, {{"stability", 0.05}, {"loose_traction", 0.2}});
    }
    void add(const std::string& id, std::map<std::string, double> mods, std::map<std::string, double> adds) {
        UpgradeData u;
        u.id = id;
        u.mods = std::move(mods);
        u.adds = std::move(adds);
        content.write_record("upgrades", id + ".json", u);
    }

    test::TempUserDir user;
    test::TempContent content;
};

// Tells a missing key from a stored 0, which matters because an upgrade at level 0 must leave no
// key behind.
std::optional<double> value(const std::map<std::string, double>& m, const std::string& key) {
    const auto it = m.find(key);
    return it == m.end() ? std::nullopt : std::optional<double>(it->second);
}

TEST_F(UpgradeManagerTest, LevelsFoldIntoProductsAndSums) {
    struct Case {
        std::map<std::string, int> levels;
        std::optional<double> torque_factor;
        std::optional<double> stability_add;
    };
    // Levels add up within one upgrade and multiply across upgrades: 1 + 3 × 0.07 = 1.21 times 1 +
    // 2 × 0.05 = 1.10. Added amounts are summed: 2 × 0.1 + 2 × 0.05 = 0.3, with the unknown
    // "turbo" skipped.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{{"engine", 3}, {"exhaust", 2}}, 1.21 * 1.10, std::nullopt},
        {{{"engine", 9}}, 1.35, std::nullopt},  // max_level 5
        {{{"engine", -4}, {"frame", 0}}, std::nullopt, std::nullopt},
        {{{"frame", 2}, {"tyres", 2}, {"turbo", 4}}, std::nullopt, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const UpgradeManager::Modifiers m = UpgradeManager::modifiers_for(c.levels);
        const std::optional<double> torque = value(m.mods, "engine_torque");
        const std::optional<double> stability = value(m.adds, "stability");
        // Presence is settled first; value_or(0.0) below would let a missing key pass for 0.
        ASSERT_EQ(torque.has_value(), c.torque_factor.has_value());
        ASSERT_EQ(stability.has_value(), c.stability_add.has_value());
        EXPECT_NEAR(torque.value_or(0.0), c.torque_factor.value_or(0.0), 1e-12);
        EXPECT_NEAR(stability.value_or(0.0), c.stability_add.value_or(0.0), 1e-12);
    }
}

TEST_F(UpgradeManagerTest, BuildStatsAppliesTheFoldedUpgrades) {
    const VehicleStats s = UpgradeManager::build_stats(VehicleData{}, {{"engine", 3}, {"exhaust", 2}, {"tyres", 5}});
    EXPECT_NEAR(s.engine_torque, 93500.0 * 1.331, 1e-6);
    EXPECT_DOUBLE_EQ(s.tire_grip, 1.2);
    EXPECT_DOUBLE_EQ(s.loose_traction, 0.8);  // 1.0 clamped
    EXPECT_DOUBLE_EQ(s.reaction_factor, 1.0 - 0.45 * 0.75);  // stability 0.5 + 5 × 0.05
}

}  // namespace
}  // namespace zk
