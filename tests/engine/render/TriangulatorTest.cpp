/*
 * Checks that outlines are split into triangles correctly, or refused with the right result. The
 * concave shapes run through one parameterized test, which measures the triangles against two
 * helpers that work from the outline alone. Two further tests cover outlines that are refused and
 * the mode that fills a crossed outline anyway. Triangles come back as index triples into the
 * input points.
 */
#include "engine/render/Triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zk {
namespace {

double polygon_area(const std::vector<Vec2>& p) {
    double twice = 0.0;
    // Cross products of neighbouring corners sum to twice the signed area, and the modulo joins
    // the last corner to the first. The L shape gives 4000 + 2400 + 2400 + 4000 = 12800, so 6400;
    // the absolute value makes the winding irrelevant.
    for (std::size_t i = 0; i < p.size(); ++i) twice += p[i].cross(p[(i + 1) % p.size()]);
    return std::abs(twice) * 0.5;
}

bool inside(const std::vector<Vec2>& poly, Vec2 q) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // Counts the edges crossed by a ray from q towards +x; an odd count means inside. Treating
        // the two ends' y differently at equality skips horizontal edges, so the division never
        // has a zero divisor.
        if ((poly[i].y > q.y) != (poly[j].y > q.y) &&
            q.x < (poly[j].x - poly[i].x) * (q.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            in = !in;
        }
    }
    return in;
}

struct ConcaveCase {
    std::string name;
    std::vector<Vec2> points;
};

class TriangulatorConcave : public ::testing::TestWithParam<ConcaveCase> {};

// Ear clipping must cover the polygon exactly: the triangles' areas add up to the polygon's
// (no overlap, no gap) and every triangle lies inside it.
TEST_P(TriangulatorConcave, CoversThePolygonExactlyWithTrianglesInside) {
    const std::vector<Vec2>& p = GetParam().points;
    std::vector<std::uint32_t> tris;
    ASSERT_EQ(Triangulator::triangulate(p, tris), PolygonResult::DRAWN);
    ASSERT_EQ(tris.size() % 3, 0u);
    double sum = 0.0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const Vec2 a = p[tris[t]], b = p[tris[t + 1]], c = p[tris[t + 2]];
        sum += std::abs((b - a).cross(c - a)) * 0.5;
        // A triangle laid across a notch can have its centroid outside the outline. The centroid
        // alone would miss a small overhang, which the area sum below helps to catch.
        EXPECT_TRUE(inside(p, (a + b + c) / 3.0)) << "triangle " << t / 3 << " lies outside";
    }
    EXPECT_NEAR(sum, polygon_area(p), 1e-6 * polygon_area(p));
}

std::vector<Vec2> star(int tips, double r_out, double r_in) {
    std::vector<Vec2> p;
    // Even corners lie on the outer radius and odd ones on the inner: five tips make ten corners,
    // 36 degrees apart.
    for (int i = 0; i < tips * 2; ++i) p.push_back(Vec2::from_angle(i * 3.14159265358979 / tips) * (i % 2 ? r_in : r_out));
    return p;
}

std::vector<Vec2> comb() {
    // A terrain-like strip: a jagged top over a flat bottom.
    std::vector<Vec2> p;
    for (int i = 0; i <= 20; ++i) p.push_back({i * 20.0, (i % 2) ? -60.0 : -10.0});
    p.push_back({400, 200});
    p.push_back({0, 200});
    return p;
}

// The shapes include both windings, a corner in the middle of a straight edge and a last point
// repeating the first. Each name becomes part of a test name, so it must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangulatorConcave,
    ::testing::Values(ConcaveCase{"LShape", {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}}},
                      ConcaveCase{"LShapeClockwise", {{0, 100}, {40, 100}, {40, 40}, {100, 40}, {100, 0}, {0, 0}}},
                      ConcaveCase{"Star", star(5, 50, 20)},
                      ConcaveCase{"Comb", comb()},
                      ConcaveCase{"CollinearAndClosingPoint", {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {50, 20}, {0, 50}, {0, 0}}},
                      ConcaveCase{"Chamfer", {{14, 0}, {200, 0}, {200, 62}, {186, 76}, {0, 76}, {0, 14}}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(Triangulator, ReportsOutlinesThatAreNotSimpleOrHaveNoArea) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        PolygonResult expected;
    };
    // The bow tie's signed area cancels to zero, yet it must be reported as NOT_SIMPLE, not as
    // DEGENERATE.
    const Case cases[] = {
        {"bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, PolygonResult::NOT_SIMPLE},
        {"corner on an edge", {{0, 0}, {100, 0}, {100, 100}, {50, 0}, {0, 100}}, PolygonResult::NOT_SIMPLE},
        {"spike folding back", {{0, 0}, {100, 0}, {50, 0}, {50, 50}}, PolygonResult::NOT_SIMPLE},
        {"two points", {{0, 0}, {10, 0}}, PolygonResult::DEGENERATE},
        {"all on a line", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, PolygonResult::DEGENERATE},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> tris;
        EXPECT_EQ(Triangulator::triangulate(c.points, tris), c.expected) << c.name;
        EXPECT_TRUE(tris.empty()) << c.name << ": nothing may be drawn";
        EXPECT_FALSE(Triangulator::is_simple(c.points)) << c.name;
    }
}

TEST(Triangulator, FillsFoldsBestEffortWhenAsked) {
    // A blob whose spline crossed itself near one end: still mostly fillable.
    const std::vector<Vec2> fold{{0, 0}, {100, 0}, {100, 60}, {60, 60}, {120, 40}, {40, 100}, {0, 100}};
    std::vector<std::uint32_t> tris;
    ASSERT_FALSE(Triangulator::is_simple(fold));
    // The edge from (60, 60) to (120, 40) crosses the side x = 100. With the last argument true
    // the result still says NOT_SIMPLE, but triangles are delivered.
    EXPECT_EQ(Triangulator::triangulate(fold, tris, true), PolygonResult::NOT_SIMPLE);
    EXPECT_FALSE(tris.empty());
    // A simple outline of n corners needs n - 2 triangles, so seven corners allow at most 15
    // indices here.
    EXPECT_LE(tris.size(), (fold.size() - 2) * 3);
}

}  // namespace
}  // namespace zk
