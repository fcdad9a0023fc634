#include "engine/render/Stroker.h"

#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zk {
namespace {

// Sum of the triangles' areas: equals the stroke's true area only when nothing overlaps, which
// is what keeps a translucent line from darkening at its corners.
double covered_area(const DrawList& list) {
    double sum = 0.0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec2 a = v[idx[t]].position(), b = v[idx[t + 1]].position(), c = v[idx[t + 2]].position();
        sum += std::abs((b - a).cross(c - a)) * 0.5;
    }
    return sum;
}

double distance_to_polyline(Vec2 p, const std::vector<Vec2>& line) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], ab = line[i + 1] - line[i];
        const double t = clampd((p - a).dot(ab) / ab.length_squared(), 0.0, 1.0);
        best = std::min(best, p.distance_to(a + ab * t));
    }
    return best;
}

DrawList stroke(const std::vector<Vec2>& points, const StrokeStyle& style, double margin = 0.0,
                std::vector<Color> colors = {Color{}}) {
    DrawList list;
    list.begin(DrawOp::POLYLINE);
    Stroker::stroke(list, points, colors, style, margin);
    list.end();
    return list;
}

const std::vector<Vec2> ELBOW{{0, 0}, {100, 0}, {100, 100}};
const double QUARTER_DISC = PI * 25.0 / 4.0;
const double QUARTER_ARC_CUT = 0.25 * PI * 5.0 / 2.0;  // chord tolerance times a quarter circle's length

struct AreaCase {
    std::string name;
    std::vector<Vec2> points;
    StrokeStyle style;
    double area;
    double tolerance;  // px²: arcs are chords cutting at most a quarter pixel inside the curve
};

class StrokerArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(StrokerArea, CoversTheStrokeWithoutOverlap) {
    const AreaCase& c = GetParam();
    EXPECT_NEAR(covered_area(stroke(c.points, c.style)), c.area, c.tolerance);
}

StrokeStyle style(LineJoint joint, LineCap cap = LineCap::BUTT, bool closed = false) {
    StrokeStyle s;
    s.width = 10.0;
    s.joint = joint;
    s.begin_cap = cap;
    s.end_cap = cap;
    s.closed = closed;
    return s;
}


// Two 100 x 10 arms share a 5 x 5 inner square; the joint decides the outer corner.
INSTANTIATE_TEST_SUITE_P(
    Joints, StrokerArea,
    ::testing::Values(
        AreaCase{"Straight", {{0, 0}, {50, 0}, {100, 0}}, style(LineJoint::MITER), 1000.0, 1e-6},
        AreaCase{"Miter", ELBOW, style(LineJoint::MITER), 2000.0, 1e-6},
        AreaCase{"Bevel", ELBOW, style(LineJoint::BEVEL), 1987.5, 1e-6},
        AreaCase{"Round", ELBOW, style(LineJoint::ROUND), 1975.0 + QUARTER_DISC, QUARTER_ARC_CUT},
        AreaCase{"SquareCaps", ELBOW, style(LineJoint::MITER, LineCap::SQUARE), 2100.0, 1e-6},
        AreaCase{"RoundCaps", ELBOW, style(LineJoint::MITER, LineCap::ROUND), 2000.0 + 4.0 * QUARTER_DISC, 4.0 * QUARTER_ARC_CUT},
        AreaCase{"ClosedSquare", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, style(LineJoint::MITER, LineCap::BUTT, true),
                 110.0 * 110.0 - 90.0 * 90.0, 1e-6}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(Stroker, SharpMiterFallsBackToBevelWithinTheLimit) {
    StrokeStyle s = style(LineJoint::MITER);
    const std::vector<Vec2> hairpin{{0, 0}, {100, 0}, {0, 8}};
    const DrawList list = stroke(hairpin, s);
    for (const CanvasVertex& v : list.vertices()) {
        if (v.x < 50.0F) continue;  // the far ends
        EXPECT_LE(v.position().distance_to({100, 0}), s.miter_limit * 5.0 + 1e-9) << "a miter spike escaped";
    }
}

TEST(Stroker, ColoursFollowThePointsAndWidthZeroIsAHairline) {
    const std::vector<Color> colors{{1, 0, 0, 1}, {0, 0, 1, 1}};
    StrokeStyle s;
    s.width = 0.0;
    const DrawList list = stroke({{0, 0}, {10, 0}}, s, 0.0, colors);
    ASSERT_EQ(list.vertices().size(), 4u);
    for (const CanvasVertex& v : list.vertices()) {
        EXPECT_EQ(v.rgba, pack_rgba8(v.x < 5.0F ? colors[0] : colors[1]));
        EXPECT_NEAR(std::abs(v.y), 0.5, 1e-6);
    }
    EXPECT_NEAR(covered_area(list), 10.0, 1e-9);
}

// The fragment stage fades where |u| passes 1: every vertex is recorded on the outline, drawn
// the margin further out, and says how far across the line it is drawn, in half widths.
TEST(Stroker, MarginWidensTheDrawnStripAndEachVertexSaysHowFarAcrossItIs) {
    const double margin = 1.0;
    const DrawList list = stroke(ELBOW, style(LineJoint::ROUND, LineCap::ROUND), margin);
    double widest = 0.0;
    double widest_drawn = 0.0;
    for (const CanvasVertex& v : list.vertices()) {
        ASSERT_EQ(v.edge.kind, EdgeKind::STROKE);
        const double d = distance_to_polyline(v.position() + v.grow(), ELBOW);
        EXPECT_NEAR(std::abs(static_cast<double>(v.u)) * 5.0, d, 1e-4) << "at " << v.x << "," << v.y;
        widest = std::max(widest, distance_to_polyline(v.position(), ELBOW));
        widest_drawn = std::max(widest_drawn, d);
    }
    EXPECT_NEAR(widest, 5.0, 1e-4);
    EXPECT_NEAR(widest_drawn, 5.0 + margin, 1e-4);
    // Arcs for the wider drawn strip take finer chords; the area differs by no more than those cut.
    EXPECT_NEAR(covered_area(list), 1975.0 + 5.0 * QUARTER_DISC, 5.0 * QUARTER_ARC_CUT)
        << "the outline recorded is the stroke's own";
}

struct EndCase {
    std::string name;
    StrokeStyle style;
    bool sharp;     // butt or square: the fragment stage fades across the end too
    double reach;   // how far the true end lies past the end point
};

class StrokerEnds : public ::testing::TestWithParam<EndCase> {};

// v runs along the line in half widths from the true begin; sharp ends reach the margin past
// the true end, with v past 0 and past the length there, so the fade sits on the true end.
TEST_P(StrokerEnds, SharpEndsReachPastTheTrueEndAndSayWhereAlongTheyAre) {
    const EndCase& c = GetParam();
    const double margin = 1.0;
    const double hw = 5.0;
    const DrawList list = stroke(ELBOW, c.style, margin);
    const EdgeShape& edge = list.vertices()[0].edge;
    ASSERT_EQ(edge.kind, EdgeKind::STROKE);
    EXPECT_EQ(edge.shape[1], c.sharp ? 1.0F : 0.0F);
    EXPECT_EQ(edge.shape[2], c.sharp ? 1.0F : 0.0F);
    const double length = 200.0 + 2.0 * c.reach;
    EXPECT_NEAR(static_cast<double>(edge.shape[0]) * hw, length, 1e-4);
    int beyond = 0;
    for (const CanvasVertex& v : list.vertices()) {
        const double along = static_cast<double>(v.v) * hw;
        if (v.x > 99.0F && v.y > -6.0F && v.y < 6.0F) {
            EXPECT_NEAR(along, 100.0 + c.reach, 1e-4) << "at the elbow";
        }
        if (!c.sharp) continue;
        const Vec2 drawn = v.position() + v.grow();
        if (along < 0.0) {
            ++beyond;
            EXPECT_NEAR(along, -margin, 1e-4);
            EXPECT_NEAR(drawn.x, -(c.reach + margin), 1e-4);
            EXPECT_NEAR(v.x, -c.reach, 1e-4) << "recorded on the true end";
        } else if (along > length) {
            ++beyond;
            EXPECT_NEAR(along, length + margin, 1e-4);
            EXPECT_NEAR(drawn.y, 100.0 + c.reach + margin, 1e-4);
            EXPECT_NEAR(v.y, 100.0 + c.reach, 1e-4) << "recorded on the true end";
        }
    }
    EXPECT_EQ(beyond, c.sharp ? 4 : 0);
}

INSTANTIATE_TEST_SUITE_P(Caps, StrokerEnds,
                         ::testing::Values(EndCase{"Butt", style(LineJoint::MITER, LineCap::BUTT), true, 0.0},
                                           EndCase{"Square", style(LineJoint::MITER, LineCap::SQUARE), true, 5.0},
                                           EndCase{"Round", style(LineJoint::MITER, LineCap::ROUND), false, 0.0}),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(Stroker, ClosedStrokesHaveNoEnds) {
    const DrawList list = stroke({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, style(LineJoint::MITER, LineCap::BUTT, true), 1.0);
    EXPECT_EQ(list.vertices()[0].edge.shape[1], 0.0F);
    EXPECT_EQ(list.vertices()[0].edge.shape[2], 0.0F);
}

}  // namespace
}  // namespace zk
