/*
 * Checks transform arithmetic, then how a node's global position is built from its Node2D
 * ancestors.
 */
#include "engine/core/Node.h"
#include "engine/scene/Node2D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace zk {
namespace {

void expect_near(Vec2 a, Vec2 b) {
    // The tolerance absorbs rounding: the cosine of a floating-point quarter turn is not exactly
    // zero.
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(Transform2D, ComposesAndInvertsRotationScaleAndMirror) {
    const auto a = Transform2D::from(std::numbers::pi / 2, {10, 0}, {2, -1});
    const auto b = Transform2D::from(0.3, {-4, 7}, {0.5, 3});
    // Positive rotation turns +x towards +y (clockwise on screen).
    expect_near(a.basis_xform({1, 0}), {0, 2});
    // The right-hand transform applies first, so a * b means b, then a.
    expect_near((a * b).xform({1, 1}), a.xform(b.xform({1, 1})));
    expect_near((a * b).affine_inverse().xform((a * b).xform({3, -5})), {3, -5});
    EXPECT_LT(a.scale().y, 0.0);
}

TEST(Node2D, GlobalTransformFollowsNode2DAncestorsOnly) {
    Node2D root;
    root.set_position({100, 0});
    root.set_rotation(std::numbers::pi / 2);
    auto* child = root.make_child<Node2D>();
    child->set_position({10, 0});
    // The root's quarter turn takes the child's (10, 0) to (0, 10), and its position then adds
    // (100, 0).
    expect_near(child->global_position(), {100, 10});

    child->set_global_position({50, 50});
    expect_near(child->global_position(), {50, 50});
    expect_near(child->to_local(child->to_global({3, 4})), {3, 4});

    // A plain Node in between breaks the chain.
    auto* plain = root.make_child<Node>();
    auto* loose = plain->make_child<Node2D>();
    loose->set_position({1, 2});
    expect_near(loose->global_position(), {1, 2});
}

}  // namespace
}  // namespace zk
