// Where the blades of an abyss stand.
#include "tracks/SpikeField.h"

#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

// Rim at 100 until 1000, then a floor `depth` px lower from 1100 to 1900, flat there or tilted.
std::vector<Vec2> abyss(double depth, double tilt = 0.0) {
    std::vector<Vec2> out;
    for (double x = 0.0; x <= 3000.0; x += 20.0) {
        double y = 100.0;
        // The smallest of the three terms makes a wall 100 px wide on each side and a level floor
        // between: with a depth of 600, x = 1040 gives 100 + 600 * 0.4 = 340.
        if (x > 1000.0 && x < 2000.0) y = 100.0 + depth * std::min({1.0, (x - 1000.0) / 100.0, (2000.0 - x) / 100.0});
        // The tilt stops at 1900, so the far wall starts again from the untilted height. With 0.25
        // the line goes from 900 at x = 1900 to 580 at 1920.
        if (x >= 1100.0 && x <= 1900.0) y += tilt * (x - 1100.0);
        out.emplace_back(x, y);
    }
    return out;
}

TEST(SpikeField, BladesStandEvery30PxOnTheDeepFloorUpToTheEnd) {
    const std::vector<Vec2> pts = abyss(600.0);
    SpikeField field;
    field.build(pts, 1000.0, 1990.0, 100.0, 600.0);
    ASSERT_FALSE(field.blades().empty());
    for (const SpikeField::Blade& b : field.blades()) {
        const double k = (b.base.x - 1000.0) / 30.0;
        EXPECT_DOUBLE_EQ(k, std::round(k)) << b.base.x;
        // The base is sunk 3 px into the floor, so the depth is checked on the ground itself: at
        // least 370 here.
        EXPECT_GE(b.base.y - 3.0, 100.0 + 0.45 * 600.0) << "only where the floor is deep";
        // Close to the foot of a wall the normal may lean with the bend, so 10 px at either end
        // are left out.
        if (b.base.x > 1110.0 && b.base.x < 1890.0) {
            EXPECT_NEAR(b.normal.x, 0.0, 1e-9) << "straight up on the flat floor";
            EXPECT_NEAR(b.normal.y, -1.0, 1e-9);
        }
        EXPECT_TRUE(b.h >= 46.0 && b.h < 72.0 && b.w >= 13.0 && b.w < 17.0 && std::abs(b.lean) <= 0.175);
    }
    // The floor is deep from 1045 to 1955: blades from 1060 to 1930 on the 30 px grid.
    EXPECT_EQ(field.blades().front().base.x, 1060.0);
    // The walls fall 6 px per px, so 370 is reached 45 px in. At 1030 the ground is at 280, too
    // high, at 1060 it is at 460; at the other end 1930 has 520 and 1960 only 340.
    EXPECT_EQ(field.blades().back().base.x, 1930.0);

    SpikeField to_the_end;
    // 1900 is 30 steps of 30 px from 1000, so it falls exactly on the grid.
    to_the_end.build(pts, 1000.0, 1900.0, 100.0, 600.0);
    EXPECT_EQ(to_the_end.blades().back().base.x, 1900.0) << "x1 itself is a position";

    SpikeField again;
    again.build(pts, 1000.0, 1990.0, 100.0, 600.0);
    ASSERT_EQ(again.blades().size(), field.blades().size());
    for (std::size_t i = 0; i < field.blades().size(); ++i) {
        // Height and blood vary from blade to blade, yet must come out the same on every build.
        EXPECT_EQ(again.blades()[i].h, field.blades()[i].h);
        EXPECT_EQ(again.blades()[i].blood, field.blades()[i].blood);
    }
}

TEST(SpikeField, OnASlopingFloorTheBladesStandPerpendicularToIt) {
    const std::vector<Vec2> pts = abyss(600.0, 0.25);
    SpikeField field;
    field.build(pts, 1000.0, 1990.0, 100.0, 600.0);
    // The floor runs along (1, 0.25); turned a quarter and pointing up, that is (0.25, -1), about
    // (0.243, -0.970) at unit length.
    const Vec2 expected = Vec2{0.25, -1.0}.normalized();
    int tilted = 0;
    for (const SpikeField::Blade& b : field.blades()) {
        if (b.base.x < 1120.0 || b.base.x > 1880.0) continue;
        EXPECT_NEAR(b.normal.x, expected.x, 1e-9) << b.base.x;
        EXPECT_NEAR(b.normal.y, expected.y, 1e-9) << b.base.x;
        ++tilted;
    }
    // The grid has 26 positions from 1120 to 1870, so this makes sure that the loop really
    // compared normals.
    EXPECT_GT(tilted, 20);
}

TEST(SpikeField, AShallowFloorGetsNoBladesAndDrawsNothing) {
    SceneTree tree;
    auto* field = tree.root()->make_child<SpikeField>();
    // The deepest ground is at 350, still above the 370 that a nominal depth of 600 asks for, so
    // no position qualifies.
    field->build(abyss(250.0), 1000.0, 2000.0, 100.0, 600.0);
    EXPECT_TRUE(field->blades().empty());
    Renderer renderer(std::make_unique<RecordingBackend>());
    renderer.draw(*tree.root(), {1280, 720});
    EXPECT_TRUE(field->draw_list().empty());
    EXPECT_EQ(field->z_index(), SpikeField::DRAW_LAYER);
}

}  // namespace
}  // namespace zk
