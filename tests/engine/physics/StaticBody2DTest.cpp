/*
 * Casts rays into worlds of fixed bodies to check hits, masks and tags, and to see that a body's
 * shapes follow its node. No test here steps the world: queries see bodies, moves and layer
 * changes as soon as they are made. The material test needs no world, since its setters check
 * their values on a body outside any tree.
 */
#include "engine/physics/StaticBody2D.h"

#include "PhysicsTestScene.h"
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zk {
namespace {

using test::RAGDOLL;
using test::TERRAIN;

TEST(StaticBody2D, RayQueriesFindTheClosestHitOnTheMasksLayers) {
    test::PhysicsTestScene scene;
    scene.add_ground(0.0, -2000.0, 2000.0, "dirt");
    scene.add_static(Shape2D::one_way_rect({200, 16}, 8), {0, -100}, "rock");  // top at -108
    scene.add_static(Shape2D::segment({500, -300}, {500, 300}), {}, "wall");
    scene.add_ball({-300, -200});

    struct Case {
        const char* name;
        Vec2 from;
        Vec2 to;
        std::uint32_t mask;
        std::optional<Vec2> point;
        const char* tag;
        Vec2 normal;
    };
    // The deck spans x ±100, so a ray at x = 150 passes beside it to the ground. The ball's top is
    // at -200 - 11 = -211.
    const Case cases[] = {
        {"down onto the deck", {0, -300}, {0, 300}, TERRAIN, Vec2{0, -108}, "rock", {0, -1}},
        {"down beside the deck onto the ground", {150, -300}, {150, 300}, TERRAIN, Vec2{150, 0}, "dirt", {0, -1}},
        {"up through the deck from below", {0, -50}, {0, -300}, TERRAIN, std::nullopt, "", {}},
        {"up at the ground from below: rays hit a line from both sides", {300, 50}, {300, -50}, TERRAIN, Vec2{300, 0}, "dirt", {0, 1}},
        {"a segment is solid from both sides", {600, 100}, {400, 100}, TERRAIN, Vec2{500, 100}, "wall", {1, 0}},
        {"ground not on the mask", {150, -300}, {150, 300}, RAGDOLL, std::nullopt, "", {}},
        {"the ball on its own mask", {-300, -400}, {-300, 300}, RAGDOLL, Vec2{-300, -211}, "", {0, -1}},
        {"no length", {10, -10}, {10, -10}, TERRAIN, std::nullopt, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RayHit2D> hit = scene.world().ray_cast(c.from, c.to, c.mask);
        // Both sides must agree on whether there is a hit, which makes it sound to read the
        // expected point once the hit is known to exist.
        ASSERT_EQ(hit.has_value(), c.point.has_value());
        if (!hit) {
            continue;
        }
        EXPECT_NEAR(hit->point.x, c.point->x, 0.5);
        EXPECT_NEAR(hit->point.y, c.point->y, 0.5);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3);
        EXPECT_EQ(hit->tag, c.tag);
        ASSERT_NE(hit->collider, nullptr);
        EXPECT_EQ(hit->collider->tag(), c.tag);
    }
}

TEST(StaticBody2D, FollowsItsNodeAndItsShapeChanges) {
    test::PhysicsTestScene scene;
    StaticBody2D* deck = scene.add_static(Shape2D::rect({200, 16}), {0, -100});
    // Placed, built and changed after joining, as the track builds its pieces.
    deck->set_position({1000, -100});
    // Each call casts a new ray straight down, so the result shows the body as it stands at that
    // moment.
    auto down_at = [&](double x) { return scene.world().ray_cast({x, -500}, {x, 500}, TERRAIN); };
    ASSERT_TRUE(down_at(1000));
    EXPECT_NEAR(down_at(1000)->point.y, -108, 0.5);
    EXPECT_FALSE(down_at(0));

    deck->set_rotation(PI / 2);  // now 16 wide and 200 tall
    // The deck's long half now points up: -100 - 100 = -200.
    EXPECT_NEAR(down_at(1000)->point.y, -200, 0.5);
    deck->add_shape(Shape2D::circle(20, {0, 300}));  // in its own frame: 300 along its turned y axis
    // A quarter turn takes the local {0, 300} to {-300, 0}, so the circle's centre is at {700,
    // -100} and its top at -120.
    EXPECT_NEAR(down_at(700)->point.y, -120, 0.5);
    deck->set_collision_layer(RAGDOLL);
    EXPECT_FALSE(down_at(1000));
    scene.tree.root()->remove_child(deck);
    // The mask is the layer the deck was last moved to, so the miss is due to its removal and not
    // to the layer.
    EXPECT_FALSE(scene.world().ray_cast({1000, -500}, {1000, 500}, RAGDOLL));
}

TEST(StaticBody2D, ShapesBox2DCannotTakeAreSkippedAndTheRestKept) {
    test::PhysicsTestScene scene;
    StaticBody2D* body = scene.add_static(Shape2D::polygon({{0, 0}, {10, 0}, {0, 10}}));
    body->add_shape(Shape2D::polyline({{0, 0}, {0.1, 0}}));   // points too close
    body->add_shape(Shape2D::rect({0, 50}));                  // no width
    // This comes after the refused shapes, so a hit here shows that they did not stop later ones
    // from being built. Had the rectangle without width been kept, the ray would have met it
    // first, at y = -25.
    body->add_shape(Shape2D::segment({-50, 40}, {50, 40}));
    const auto hit = scene.world().ray_cast({0, -100}, {0, 100}, TERRAIN);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 40, 0.5);
}

TEST(StaticBody2D, MaterialRejectsValuesOutOfRange) {
    StaticBody2D body;
    EXPECT_FALSE(body.set_friction(-0.1));
    EXPECT_FALSE(body.set_bounce(1.5));
    // NaN compares false with everything, so a check written only as "below 0 or above 1" would
    // let it through.
    EXPECT_FALSE(body.set_bounce(std::nan("")));
    EXPECT_TRUE(body.set_bounce(0.3));
    // The refused friction left the default in place.
    EXPECT_DOUBLE_EQ(body.friction(), 1.0);
    EXPECT_DOUBLE_EQ(body.bounce(), 0.3);
}

}  // namespace
}  // namespace zk
