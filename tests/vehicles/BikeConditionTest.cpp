/*
 * Drives a BikeCondition through damage, dirt and blood and checks both what it stores and what it
 * announces. The fixture keeps the part_lost signals in a vector of its own, so a test can compare
 * the history of announcements with the condition's present state. Damage and wear build up from
 * call to call, so the expected values depend on the order of calls within a test.
 */
#include "vehicles/BikeCondition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

class BikeConditionTest : public testing::Test {
protected:
    BikeConditionTest() {
        // The signal passes a string_view; emplace_back makes an owned string of it that stays
        // valid after the emission.
        condition.part_lost.connect([this](std::string_view part) { lost.emplace_back(part); });
    }
    BikeCondition condition;
    std::vector<std::string> lost;
};

TEST_F(BikeConditionTest, PartsFallOffAtTheirThresholdsInTableOrder) {
    // One hit that passes several thresholds emits one signal for each part, here three.
    condition.hit(0.5);
    EXPECT_EQ(lost, (std::vector<std::string>{"front_fender", "rear_fender", "front_plate"}));
    condition.hit(0.05);
    EXPECT_EQ(lost.back(), "side_plate");
    EXPECT_EQ(lost.size(), 4u);
    EXPECT_TRUE(condition.is_lost("side_plate"));
    EXPECT_FALSE(condition.is_lost("exhaust"));
    condition.hit(0.149);  // 0.699: the exhaust holds until 0.70
    EXPECT_EQ(lost.size(), 4u);
    condition.hit(0.002);
    EXPECT_EQ(lost.back(), "exhaust");
}

TEST_F(BikeConditionTest, NothingForZeroOrNegativeHitsAndDamageStopsAtOne) {
    condition.hit(0.0);
    condition.hit(-0.4);
    EXPECT_DOUBLE_EQ(condition.damage(), 0.0);
    EXPECT_TRUE(lost.empty());
    condition.hit(2.0);
    condition.hit(0.5);
    EXPECT_DOUBLE_EQ(condition.damage(), 1.0);
    EXPECT_EQ(lost.size(), BikeCondition::PARTS.size()) << "each part is lost once";
}

TEST_F(BikeConditionTest, DirtAndBloodStayWithinZeroAndOne) {
    condition.add_dirt(0.7);
    condition.add_dirt(0.7);
    EXPECT_DOUBLE_EQ(condition.dirt(), 1.0);
    condition.add_dirt(-0.25);
    EXPECT_DOUBLE_EQ(condition.dirt(), 0.75);
    condition.add_dirt(-2.0);
    EXPECT_DOUBLE_EQ(condition.dirt(), 0.0);
    condition.add_blood(0.3);
    condition.add_blood(1.0);
    EXPECT_DOUBLE_EQ(condition.blood(), 1.0);
    condition.add_blood(-0.5);
    EXPECT_DOUBLE_EQ(condition.blood(), 0.5);
}

TEST_F(BikeConditionTest, ResetLetsThePartsFallAgain) {
    condition.hit(0.2);
    condition.add_dirt(0.4);
    condition.add_blood(0.2);
    condition.reset();
    EXPECT_DOUBLE_EQ(condition.damage(), 0.0);
    EXPECT_DOUBLE_EQ(condition.dirt(), 0.0);
    EXPECT_DOUBLE_EQ(condition.blood(), 0.0);
    EXPECT_TRUE(condition.lost().empty());
    condition.hit(0.2);
    // reset() clears the condition's own list but not this recorder, so the falls before and after
    // it both show.
    EXPECT_EQ(lost, (std::vector<std::string>{"front_fender", "front_fender"}));
}

TEST_F(BikeConditionTest, LookSharesTheLostPartsAndCarriesTheWear) {
    // This look is taken before the hit, so the size of 2 below can only come from a live
    // reference to the list.
    const BikeCondition::Look look = condition.look();
    condition.hit(0.3);
    condition.add_dirt(0.25);
    EXPECT_EQ(look.lost.size(), 2u) << "the look's lost parts are the condition's own, not a copy";
    EXPECT_DOUBLE_EQ(condition.look().damage, 0.3);
    EXPECT_DOUBLE_EQ(condition.look().dirt, 0.25);
}

}  // namespace
}  // namespace zk
