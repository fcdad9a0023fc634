// Shortcut decks and rope bridges: where they stand, how they collide and what they draw.
#include "tracks/UpperRoute.h"

#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

// Flat at 0 up to 2000, then a ramp of `fall` px down (positive) over 200 px, then flat.
std::vector<Vec2> profile(double fall) {
    std::vector<Vec2> out;
    for (double x = -1000.0; x <= 6000.0; x += 20.0) {
        out.emplace_back(x, x < 2000.0 ? 0.0 : (x < 2200.0 ? fall * (x - 2000.0) / 200.0 : fall));
    }
    return out;
}

class Deck : public ::testing::Test {
protected:
    UpperRoute* add(double x0, double x1, double y, double fall, bool rope = false, bool visual = true) {
        points = profile(fall);
        auto* deck = tree.root()->make_child<UpperRoute>();
        deck->rope = rope;
        deck->build(x0, x1, y, points, visual);
        renderer.draw(*tree.root(), {1280, 720});
        return deck;
    }
    std::optional<RayHit2D> ray(Vec2 from, Vec2 to) {
        return PhysicsWorld2D::of(tree).ray_cast(from, to, PhysLayers::TERRAIN);
    }

    SceneTree tree;
    Renderer renderer{std::make_unique<RecordingBackend>()};
    std::vector<Vec2> points;
};

TEST_F(Deck, StandsOnItsMiddleAndStopsOnlyWhatComesFromAbove) {
    UpperRoute* deck = add(1000.0, 1800.0, -100.0, 300.0);
    EXPECT_EQ(deck->position(), Vec2(1400.0, -92.0));
    EXPECT_EQ(deck->collision_layer(), PhysLayers::TERRAIN);
    EXPECT_EQ(deck->collision_mask(), 0u);
    EXPECT_EQ(deck->tag(), "rock");
    EXPECT_EQ(deck->z_index(), UpperRoute::DRAW_LAYER);
    ASSERT_GE(deck->shapes().size(), 1u);
    const Shape2D& plate = deck->shapes()[0];
    EXPECT_TRUE(plate.one_way);
    EXPECT_EQ(plate.one_way_margin, 8.0);
    EXPECT_EQ(plate.size, Vec2(800.0, 16.0));

    const auto down = ray({1400.0, -400.0}, {1400.0, -50.0});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->point.y, -100.0, 0.05);
    EXPECT_EQ(down->tag, "rock");
    EXPECT_FALSE(ray({1400.0, -50.0}, {1400.0, -400.0})) << "from below it lets through";
}

TEST_F(Deck, AnExitRampRunsDownToTheGroundWhenItLiesLowEnough) {
    // Ground 300 px down at x1 + 520: a ramp from the deck's middle line to as far under the ground.
    UpperRoute* deck = add(1000.0, 1800.0, -100.0, 300.0);
    ASSERT_TRUE(deck->has_exit_ramp());
    EXPECT_DOUBLE_EQ(deck->exit_drop(), 400.0);
    ASSERT_EQ(deck->shapes().size(), 2u);
    const Shape2D& ramp = deck->shapes()[1];
    EXPECT_TRUE(ramp.one_way);
    EXPECT_DOUBLE_EQ(ramp.size.x, std::hypot(520.0, 400.0));
    EXPECT_DOUBLE_EQ(ramp.rotation, std::atan2(400.0, 520.0));
    EXPECT_EQ(deck->position() + ramp.offset, Vec2(1800.0 + 260.0, -92.0 + 200.0));
    const auto hit = ray({2060.0, -400.0}, {2060.0, 400.0});
    ASSERT_TRUE(hit);
    // Halfway down: the middle line's 108, less the half thickness across the slant.
    EXPECT_NEAR(hit->point.y, 108.0 - 8.0 * std::hypot(520.0, 400.0) / 520.0, 0.05);

    // Less than 40 px down to the ground, or ground above the deck: no ramp.
    for (const double fall : {0.0, -300.0}) {
        UpperRoute* level = add(1000.0, 1800.0, -30.0, fall);
        EXPECT_FALSE(level->has_exit_ramp()) << fall;
        EXPECT_EQ(level->shapes().size(), 1u) << fall;
        tree.root()->remove_child(level);
    }
}

TEST_F(Deck, SteelDecksDrawTheirRampRopeBridgesNever) {
    // The ramp is the only thing drawn past x1 + 36 (the end wedge).
    const auto reaches_past = [](const UpperRoute& d) {
        const Rect2 b = d.draw_list().bounds();
        return d.position().x + b.end().x > d.x1 + 100.0;
    };
    UpperRoute* steel = add(1000.0, 1800.0, -100.0, 300.0);
    EXPECT_TRUE(reaches_past(*steel));
    UpperRoute* bridge = add(3000.0, 3800.0, -100.0, 300.0, true);
    EXPECT_TRUE(bridge->has_exit_ramp()) << "the collision keeps it";
    EXPECT_FALSE(bridge->draw_list().empty());
    // The towers stand 26 px out and anchor 150 px further; nothing reaches the ramp's end.
    EXPECT_LT(bridge->position().x + bridge->draw_list().bounds().end().x, bridge->x1 + 26.0 + 160.0);

    UpperRoute* bare = add(1000.0, 1800.0, -100.0, 300.0, false, false);
    EXPECT_TRUE(bare->draw_list().empty()) << "without visuals nothing is drawn";
    EXPECT_EQ(bare->shapes().size(), 2u);
}

}  // namespace
}  // namespace zk
