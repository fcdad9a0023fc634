/*
 * Places pairs of shapes by their transforms and checks whether they overlap, with cases that just
 * touch or just miss. Placing writes a shape's points to a vector and describes it in a placed
 * record, and the overlap test needs both. The helper runs every pair in both orders, so each case
 * also checks symmetry.
 */
#include "engine/physics/ShapeOverlap2D.h"

#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

bool overlap(const Shape2D& a, const Transform2D& a_at, const Shape2D& b, const Transform2D& b_at) {
    std::vector<Vec2> a_points;
    std::vector<Vec2> b_points;
    // Each record belongs with the vector it was placed into, so swapping the shapes means
    // swapping both together.
    PlacedShape pa;
    PlacedShape pb;
    EXPECT_TRUE(place_shape(a, a_at, a_points, pa));
    EXPECT_TRUE(place_shape(b, b_at, b_points, pb));
    const bool ab = shapes_overlap(pa, a_points, pb, b_points);
    EXPECT_EQ(ab, shapes_overlap(pb, b_points, pa, a_points)) << "the test must not depend on the order";
    return ab;
}

TEST(ShapeOverlap2D, EveryKindMeetsEveryOther) {
    struct Case {
        const char* name;
        Shape2D a;
        Shape2D b;
        Vec2 b_at;  // a stands at the origin
        bool overlaps;
    };
    // The box spans ±50 by ±10. The turned capsule reaches 30 px up and down from its centre: at y
    // = -39 its end is at -9, inside the top edge at -10, and at -41 it stops at -11, just clear.
    const Shape2D box = Shape2D::rect({100, 20});
    const Case cases[] = {
        {"segment across a rect, no point inside", box, Shape2D::segment({0, -50}, {0, 50}), {10, 0}, true},
        {"segment beside a rect", box, Shape2D::segment({0, -50}, {0, 50}), {51, 0}, false},
        {"polyline dipping into a circle", Shape2D::circle(10), Shape2D::polyline({{-30, -30}, {0, -9}, {30, -30}}), {}, true},
        {"polyline passing over a circle", Shape2D::circle(10), Shape2D::polyline({{-30, -30}, {0, -11}, {30, -30}}), {}, false},
        {"capsule end on a rect", box, Shape2D::capsule(60, 10, {}, PI / 2), {0, -39}, true},
        {"capsule clear of a rect", box, Shape2D::capsule(60, 10, {}, PI / 2), {0, -41}, false},
        {"circle wholly inside a polygon", Shape2D::polygon({{-50, -50}, {50, -50}, {0, 60}}), Shape2D::circle(5), {0, -10}, true},
        {"circle beside a rect", box, Shape2D::circle(1), {60, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlap(c.a, {}, c.b, Transform2D::from(0.0, c.b_at)), c.overlaps);
    }
    // Scale stretches points and radii alike.
    EXPECT_TRUE(overlap(box, Transform2D::from(0.0, {}, {2.0, 1.0}), Shape2D::circle(1), Transform2D::from(0.0, {60, 0})));
    // The scaled radius of 11 reaches from x = 60 back to 49, just inside the box's edge at 50.
    EXPECT_TRUE(overlap(box, {}, Shape2D::circle(1), Transform2D::from(0.0, {60, 0}, {11.0, 11.0})));
}

TEST(ShapeOverlap2D, ShapesWithoutPointsOrWithNonFiniteOnesArePlacedAsNothing) {
    std::vector<Vec2> points;
    PlacedShape placed;
    EXPECT_FALSE(place_shape(Shape2D::polyline({}), {}, points, placed));
    EXPECT_FALSE(place_shape(Shape2D::circle(5, {std::nan(""), 0}), {}, points, placed));
    // A refused shape leaves no points behind, so a caller's vector is not polluted by it.
    EXPECT_TRUE(points.empty());
}

}  // namespace
}  // namespace zk
