/*
 * Checks how TrackProfile turns a list of track segments into ground points and answers queries
 * about them. Most tests make a small record with course(), pass it to build() and query the
 * resulting points for height, smoothed slope, angle or pickup places; a few query hand-written
 * points or a single segment's shape instead. World y grows downwards while segment heights count
 * upwards, so a climb of 170 appears as y -170 and many checks negate. Plain holds slow, direct
 * versions of the height and smooth queries, against which the real ones are compared. The level
 * gate is not passed to build(), so the softening tests hold a LevelGate object in scope around
 * the call.
 */
#include "tracks/TrackProfile.h"

#include "support/BuiltinContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// A course without mountains: heights are the segment shapes alone.
TrackData course(std::vector<TrackSegment> segments, double end_length = 600.0) {
    // Whatever is not set here keeps its TrackData default, and the tests count on those defaults:
    // the ground starts at x -800 and the run-in ends at 500, so the first segment covers 500 to
    // 500 plus its length.
    TrackData t;
    t.segments = std::move(segments);
    t.end_length = end_length;
    return t;
}

// Offsets count upwards from the segment's start, with t running from 0 to 1. A SLOPE eases in and
// out over 80 px, or a quarter of its length if that is less: 50 px into a 1000 px climb of 400
// gives 50 * 50 / 160 * 400 / 920 = 6.793. A RAMP eases only at its foot, over 60 px or 40% of its
// length, and leaves at full steepness. A DROP follows 6t^5 - 15t^4 + 10t^3, which is 0.16308 at
// 0.3, times -230.
TEST(TrackProfile, OffsetAtGivesTheShapeOfEachKind) {
    struct Case {
        TrackSegment seg;
        double t;
        double up;
    };
    // Worked from the shape formulas as written (slope and ramp in px along the piece).
    const Case cases[] = {
        {TrackSegment::make(Kind::FLAT, 400), 0.5, 0.0},
        {TrackSegment::make(Kind::SLOPE, 1000, 400), 0.05, 6.793478260869565},
        {TrackSegment::make(Kind::SLOPE, 1000, 400), 0.5, 200.0},
        {TrackSegment::make(Kind::SLOPE, 1000, 400), 0.97, 397.55434782608694},
        {TrackSegment::make(Kind::SLOPE, 200, 100), 0.1, 2.666666666666666},  // eased over a quarter
        {TrackSegment::make(Kind::SLOPE, 200, 100), 0.9, 97.33333333333333},
        {TrackSegment::make(Kind::RAMP, 480, 170), 0.1, 7.253333333333333},
        {TrackSegment::make(Kind::RAMP, 480, 170), 0.5, 79.33333333333333},
        {TrackSegment::make(Kind::RAMP, 100, 50), 0.2, 3.125},  // eased over 40%
        {TrackSegment::make(Kind::RAMP, 100, 50), 0.7, 31.25},
        {TrackSegment::make(Kind::WOOD, 440, 120), 0.05, 1.1804878048780487},
        {TrackSegment::make(Kind::HILL, 800, 70), 0.25, 35.0},
        {TrackSegment::make(Kind::HILL, 800, 70), 0.5, 70.0},
        {TrackSegment::make(Kind::WALL, 560, 330), 0.5, 69.90636760081294},
        {TrackSegment::make(Kind::WALL, 560, 330), 0.93, 330.0},
        {TrackSegment::make(Kind::WALL, 560, 330), 0.97, 330.0},
        {TrackSegment::make(Kind::COASTER, 3000, 200, 3), 1.0 / 12.0, 80.23463485768217},
        {TrackSegment::make(Kind::COASTER, 3000, 200, 3), 0.1, 112.6354749105267},
        {TrackSegment::make(Kind::COASTER, 3000, 200, 3), 0.5, 200.0},
        {TrackSegment::make(Kind::VALLEY, 480, 500), 0.5, -500.0},
        {TrackSegment::make(Kind::PUDDLE, 760, 70), 0.25, -35.0},
        {TrackSegment::make(Kind::DROP, 700, -230), 0.3, -37.5084},
        {TrackSegment::make(Kind::DROP, 700, -230), 0.5, -115.0},
        {TrackSegment::make(Kind::BUMPS, 1000, 16, 6), 1.0 / 12.0, 16.0},
        {TrackSegment::make(Kind::BUMPS, 1000, 16, 6), 1.0, 0.0},
        {TrackSegment::make(Kind::ROLLERS, 1400, 14, 5), 0.05, 4.852671682098766},  // fading in
        {TrackSegment::make(Kind::ROLLERS, 1400, 14, 5), 0.15, -14.0},
    };
    // On a failure the message names the kind by its enum number, since the table rows carry no
    // label.
    for (const Case& c : cases) {
        EXPECT_NEAR(TrackProfile::offset_at(c.seg, c.t), c.up, 1e-9)
            << "kind " << static_cast<int>(c.seg.kind) << " length " << c.seg.length << " at t " << c.t;
    }
}

TEST(TrackProfile, EveryShapeEndsAtItsDesignedHeightAtAnyLength) {
    // Kinds are walked by enum value, so one numbered after COASTER would not be tried here.
    for (int k = 0; k <= static_cast<int>(Kind::COASTER); ++k) {
        const auto kind = static_cast<Kind>(k);
        // These kinds hand their height on to the next piece; the rest must come back to the level
        // they started from. DROP belongs here because the sign of its height sets the direction:
        // with +120 it rises.
        const bool climbs =
            kind == Kind::SLOPE || kind == Kind::RAMP || kind == Kind::WOOD || kind == Kind::WALL || kind == Kind::DROP;
        // Length 0 is the hard case: a shape that divides by its length or its easing distance
        // would give NaN or infinity, which the finite check catches before the end heights are
        // compared.
        for (const double length : {0.0, 10.0, 150.0, 1000.0}) {
            const TrackSegment s = TrackSegment::make(kind, length, 120, 3);
            for (int i = 0; i <= 100; ++i) {
                ASSERT_TRUE(std::isfinite(TrackProfile::offset_at(s, i / 100.0))) << k << " " << length << " " << i;
            }
            EXPECT_NEAR(TrackProfile::offset_at(s, 1.0), climbs ? 120.0 : 0.0, 1e-9) << k << " " << length;
            EXPECT_NEAR(TrackProfile::offset_at(s, 0.0), 0.0, 1e-9) << k << " " << length;
        }
    }
}

TEST(TrackProfile, PointsRunFromTheRunInToTheRunOutAtLeastOnePerPiece) {
    const TrackData t = course({TrackSegment::make(Kind::FLAT, 1000), TrackSegment::make(Kind::SLOPE, 0, 100),
                                TrackSegment::make(Kind::RAMP, 0, 50), TrackSegment::make(Kind::WOOD, 0, 20),
                                TrackSegment::make(Kind::HILL, 30, 10), TrackSegment::make(Kind::FLAT, 0)},
                               0.0);
    // Samples lie 20 px apart, so 1300 px give 65 and 1000 px give 50; with the start point, the
    // five short pieces and the run-out that makes 127.
    const std::vector<Vec2> pts = TrackProfile::build(t);
    // Start point, 1300 px run-in, 1000 px flat, then five segments of two samples each however
    // short, and one sample for the empty run-out.
    ASSERT_EQ(pts.size(), 1u + 65 + 50 + 5 * 2 + 1);
    EXPECT_EQ(pts.front(), Vec2(-800, 0));
    // The closing FLAT's two samples and the run-out's one fall together: x is 500 + 1000 + 30 and
    // the climb is 100 + 50 + 20, while the HILL adds nothing.
    for (std::size_t i = pts.size() - 3; i < pts.size(); ++i) EXPECT_EQ(pts[i], Vec2(1530, -170)) << i;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        ASSERT_GE(pts[i].x, pts[i - 1].x) << i;
        ASSERT_TRUE(std::isfinite(pts[i].y)) << i;
    }
    // The empty pieces step straight up where they stand; the queries take the ground after them.
    EXPECT_DOUBLE_EQ(TrackProfile::height_at(pts, 1499.0), 0.0);
    EXPECT_DOUBLE_EQ(TrackProfile::height_at(pts, 1500.0), -170.0);
    // Half-pixel steps land exactly on 1500 and 1530, where several points share one x and a slope
    // taken between two of them would divide by zero.
    for (double x = 1490.0; x <= 1540.0; x += 0.5) {
        const TrackProfile::Smooth s = TrackProfile::smooth_at(pts, x);
        ASSERT_TRUE(std::isfinite(s.y) && std::isfinite(s.dy_dx)) << x;
    }
}

// A softened piece ends at the height where it began, so the pieces after it sit lower or higher
// than at full level. A SLOPE or DROP becomes a hill of 30% of its height, taken without its sign
// and held between 60 and 260: 400 gives 120, 1000 gives 260 instead of 300, and 100 gives 60
// instead of 30.
TEST(TrackProfile, SegmentsAboveTheLevelGateAreSoftened) {
    struct Case {
        TrackSegment seg;
        double mid_up;  // height gain halfway along the softened piece
        double end_up;  // height gain at its end at full level
    };
    const Case cases[] = {
        {TrackSegment::make(Kind::SLOPE, 1000, 400, 1, 2), 120, 400},     // a hill of 30%
        {TrackSegment::make(Kind::DROP, 2000, -1000, 1, 2), 260, -1000},  // at most 260 high
        {TrackSegment::make(Kind::SLOPE, 1000, 100, 1, 2), 60, 100},      // at least 60 high
        {TrackSegment::make(Kind::SLOPE, 800, 400, 1, 2), 0, 400},        // too short: flat
        {TrackSegment::make(Kind::HILL, 1000, 50, 1, 2), 0, 0},           // too low: flat
        {TrackSegment::make(Kind::RAMP, 500, 170, 1, 2), 0, 170},
        {TrackSegment::make(Kind::WALL, 560, 330, 1, 2), 0, 330},
        {TrackSegment::make(Kind::VALLEY, 800, 600, 1, 2), 0, 0},
    };
    for (const Case& c : cases) {
        const TrackData t = course({c.seg, TrackSegment::make(Kind::FLAT, 1000)});
        // The first piece starts at 500, so for a length of 1000 the middle is at 1000 and the
        // second query at 2000, halfway along the FLAT that follows.
        const double mid = 500 + 0.5 * c.seg.length, after = 500 + c.seg.length + 500;
        std::vector<Vec2> soft, full;
        {
            // The gate holds only inside this block; the full build below must come after its end,
            // or both builds would be softened.
            test::LevelGate gate(1);
            soft = TrackProfile::build(t);
        }
        full = TrackProfile::build(t);
        const int kind = static_cast<int>(c.seg.kind);
        EXPECT_NEAR(-TrackProfile::height_at(soft, mid), c.mid_up, 1e-9) << kind;
        EXPECT_NEAR(TrackProfile::height_at(soft, after), 0.0, 1e-9) << kind << ": the course goes on at its height";
        EXPECT_NEAR(-TrackProfile::height_at(full, after), c.end_up, 1e-9) << kind;
    }
}

TEST(TrackProfile, SoftenedWavesKeepTheirCountAtSixtyPercent) {
    for (const Kind kind : {Kind::BUMPS, Kind::ROLLERS}) {
        const TrackData t = course({TrackSegment::make(kind, 1000, 30, 5, 3)});
        std::vector<Vec2> soft;
        {
            test::LevelGate gate(2);
            soft = TrackProfile::build(t);
        }
        const std::vector<Vec2> full = TrackProfile::build(t);
        // The heights are compared index by index, so equal counts are needed before full[i] may
        // be read; they also show that softening leaves the length alone.
        ASSERT_EQ(soft.size(), full.size());
        for (std::size_t i = 0; i < soft.size(); ++i) {
            EXPECT_NEAR(soft[i].y, 0.6 * full[i].y, 1e-9) << static_cast<int>(kind) << " at " << soft[i].x;
        }
    }
}

TEST(TrackProfile, RoughnessBlendsAcrossAZoneBorder) {
    TrackData t = course({TrackSegment::make(Kind::FLAT, 3000)});
    t.zones = {SurfaceZone::make(0, "dirt"), SurfaceZone::make(1000, "rock")};
    const auto terrains = test::builtin_terrains();  // dirt 0, rock 4
    struct Case {
        double x, amp;
    };
    // The blend runs from 80 px before the border to 80 px after it: at 960 it is 4 * (960 - 920)
    // / 160 = 1. An x before the first zone takes that zone's value.
    const Case cases[] = {{900, 0}, {920, 0}, {960, 1}, {1000, 2}, {1040, 3}, {1080, 4}, {2000, 4}, {-900, 0}};
    for (const Case& c : cases) EXPECT_NEAR(TrackProfile::roughness_at(t, terrains, c.x), c.amp, 1e-12) << c.x;
    EXPECT_EQ(TrackProfile::roughness_at(t, {}, 2000), 0.0);

    const std::vector<Vec2> rough = TrackProfile::build(t, terrains);
    EXPECT_EQ(TrackProfile::build(t), TrackProfile::build(course(t.segments)));  // no terrains, no roughness
    EXPECT_DOUBLE_EQ(TrackProfile::height_at(rough, 700), 0.0);
    // 2000 is itself a sample, so the height is the noise value there times the amplitude 4 and
    // the factor 0.45; between samples the query interpolates and would not match the noise
    // exactly.
    EXPECT_NEAR(TrackProfile::height_at(rough, 2000), TrackProfile::rough_noise(2000) * 4 * 0.45, 1e-9);
}

TEST(TrackProfile, MountainsFadeInBesideGuardedPlacesAndRepeatEveryLap) {
    TrackData plain = course({TrackSegment::make(Kind::FLAT, 30000)});
    plain.id = "sky_islands";
    plain.mountain = 300;
    // Both courses are 30000 px long and share id and mountain height, so the zero-height ramp
    // from 10500 to 11000 is the only difference. Its guard reaches 1500 px before it and 900 px
    // after it.
    TrackData ramped = course({TrackSegment::make(Kind::FLAT, 10000), TrackSegment::make(Kind::RAMP, 500, 0),
                               TrackSegment::make(Kind::FLAT, 19500)});
    ramped.id = plain.id;
    ramped.mountain = plain.mountain;
    const std::vector<Vec2> a = TrackProfile::build(plain), b = TrackProfile::build(ramped);

    EXPECT_EQ(TrackProfile::height_at(a, 1900), 0.0);  // the start straight is guarded
    // Without this check, a build that raised no mountains at all would pass the comparisons
    // below, as zero equals half of zero.
    EXPECT_NE(TrackProfile::height_at(a, 12000), 0.0);
    // The ramp guards [9000, 11900]: untouched inside, half strength 700 px out, full from 1400 out.
    for (const double x : {9000.0, 10500.0, 11900.0}) EXPECT_EQ(TrackProfile::height_at(b, x), 0.0) << x;
    EXPECT_NEAR(TrackProfile::height_at(b, 12600), 0.5 * TrackProfile::height_at(a, 12600), 1e-9);
    EXPECT_NEAR(TrackProfile::height_at(b, 13300), TrackProfile::height_at(a, 13300), 1e-9);
    EXPECT_NEAR(TrackProfile::height_at(b, 16000), TrackProfile::height_at(a, 16000), 1e-9);

    // The id is still set here, so this also shows that an id alone raises nothing.
    plain.mountain = 0;
    EXPECT_EQ(TrackProfile::build(plain), TrackProfile::build(course(plain.segments)));

    auto laps = std::make_shared<TrackData>(
        course({TrackSegment::make(Kind::FLAT, 4000), TrackSegment::make(Kind::HILL, 6000, 50)}));
    laps->mountain = 400;
    laps->laps = 3;
    const auto unrolled = TrackData::unrolled(laps);
    const std::vector<Vec2> u = TrackProfile::build(*unrolled);
    // One lap is 4000 + 6000 = 10000 px, so the same place returns at x + 10000 and x + 20000.
    // Stopping below 10500 keeps the last query before 30500, where the third lap ends.
    for (double x = 600; x < 10500; x += 370) {
        EXPECT_NEAR(TrackProfile::height_at(u, x + 10000), TrackProfile::height_at(u, x), 1e-6) << x;
        EXPECT_NEAR(TrackProfile::height_at(u, x + 20000), TrackProfile::height_at(u, x), 1e-6) << x;
    }
}

TEST(TrackProfile, QueriesBeyondTheEndsGiveTheEndHeights) {
    // The heights differ at both ends, so an answer taken from the wrong end shows. At x 10,
    // halfway from 10 to 30, the height is 20.
    const std::vector<Vec2> pts = {{-800, 10}, {0, 10}, {20, 30}, {40, 70}};
    EXPECT_EQ(TrackProfile::height_at(pts, -5000), 10.0);
    EXPECT_EQ(TrackProfile::height_at(pts, 900), 70.0);
    EXPECT_EQ(TrackProfile::height_at(pts, 10), 20.0);
    EXPECT_EQ(TrackProfile::height_at({}, 10), 0.0);
    EXPECT_EQ(TrackProfile::smooth_at(pts, -5000).y, 10.0);
    EXPECT_EQ(TrackProfile::smooth_at(pts, -5000).dy_dx, 0.0);
    EXPECT_EQ(TrackProfile::smooth_at(pts, 900).y, 70.0);
    EXPECT_EQ(TrackProfile::smooth_at(pts, 900).dy_dx, 0.0);
    // A single point has no pair to interpolate, so the answer is 0 and not the point's own 5.
    EXPECT_EQ(TrackProfile::smooth_at(std::vector<Vec2>{{0, 5}}, 0).y, 0.0);
    // NaN compares false with every number, so a search must not rely on comparisons alone to stay
    // in range; the first point's height is expected.
    EXPECT_EQ(TrackProfile::height_at(pts, std::nan("")), 10.0);
}

TEST(TrackProfile, SmoothSurfacePassesThroughTheSamplesWithoutKinks) {
    const std::vector<Vec2> line = {{0, 0}, {20, 10}, {40, 20}, {60, 30}, {80, 40}};
    // 5 and 70 lie in the first and last pairs, where a neighbour is missing on one side; the
    // slope must still be 0.5 there.
    for (const double x : {5.0, 20.0, 33.3, 70.0}) {
        EXPECT_NEAR(TrackProfile::smooth_at(line, x).y, 0.5 * x, 1e-12) << x;
        EXPECT_NEAR(TrackProfile::smooth_at(line, x).dy_dx, 0.5, 1e-12) << x;
    }
    const std::vector<Vec2> hill = TrackProfile::build(course({TrackSegment::make(Kind::HILL, 800, 200)}));
    // Index 65 is the end of the run-in at x 500, so 66 is the first sample inside the hill.
    // Slopes just left and right of a sample must agree, or the surface would have a kink there.
    for (std::size_t i = 66; i < 100; ++i) {
        const double x = hill[i].x;
        EXPECT_NEAR(TrackProfile::smooth_at(hill, x).y, hill[i].y, 1e-9) << x;
        EXPECT_NEAR(TrackProfile::smooth_at(hill, x - 1e-6).dy_dx, TrackProfile::smooth_at(hill, x + 1e-6).dy_dx, 1e-4)
            << x;
    }
}

// The plain forms of the queries: a linear scan for the pair, the Hermite basis functions.
struct Plain {
    // Needs pts.front().x <= x < pts.back().x, or the scan runs off the end. It steps past points
    // that share an x, so the pair it returns has a width above zero and the callers can divide by
    // it.
    static std::size_t pair(const std::vector<Vec2>& pts, double x) {
        std::size_t lo = 0;
        while (pts[lo + 1].x <= x) ++lo;
        return lo;
    }
    static double height(const std::vector<Vec2>& pts, double x) {
        const std::size_t lo = pair(pts, x);
        return pts[lo].y + (pts[lo + 1].y - pts[lo].y) * (x - pts[lo].x) / (pts[lo + 1].x - pts[lo].x);
    }
    static TrackProfile::Smooth smooth(const std::vector<Vec2>& pts, double x) {
        const std::size_t lo = pair(pts, x), n = pts.size();
        // At either end the missing neighbour is replaced by the end point itself, which turns the
        // slope there into a one-sided one.
        const Vec2 p0 = pts[lo > 0 ? lo - 1 : 0], p1 = pts[lo], p2 = pts[lo + 1], p3 = pts[std::min(lo + 2, n - 1)];
        const double h = p2.x - p1.x;
        const double m1 = (p2.y - p0.y) / std::max(p2.x - p0.x, 0.0001);
        const double m2 = (p3.y - p1.y) / std::max(p3.x - p1.x, 0.0001);
        // t runs from 0 to 1 across the pair, so the slopes per px are multiplied by h, and the
        // derivative is divided by h to return to px. On the line y = x / 2 with samples 20 px
        // apart, x 30 gives t 0.5, height 15 and slope 0.5.
        const double t = (x - p1.x) / h, t2 = t * t, t3 = t2 * t;
        return {
            (2 * t3 - 3 * t2 + 1) * p1.y + (t3 - 2 * t2 + t) * h * m1 + (-2 * t3 + 3 * t2) * p2.y + (t3 - t2) * h * m2,
            ((6 * t2 - 6 * t) * p1.y + (3 * t2 - 4 * t + 1) * h * m1 + (-6 * t2 + 6 * t) * p2.y +
             (3 * t2 - 2 * t) * h * m2) /
                h};
    }
};

TEST(TrackProfile, QueriesAgreeWithThePlainFormsOnEvenAndUnevenPoints) {
    const std::vector<Vec2> even = TrackProfile::build(*test::builtin_track("valle_rojo"), test::builtin_terrains());
    // Bunched samples, repeated x values and long gaps, so the pair lies far from an even guess.
    std::vector<Vec2> uneven = {{-800, 0}};
    for (int i = 1; i < 400; ++i) {
        // Steps 50, 100, 150 and so on are zero and repeat an x. The first 199 steps cover only 98
        // px, while later ones are 40 to 220 px long.
        const double step = i % 50 == 0 ? 0.0 : (i < 200 ? 0.5 : 40.0 + (i % 7) * 30.0);
        uneven.push_back({uneven.back().x + step, std::sin(i * 0.3) * 50.0});
    }
    const std::vector<Vec2>* sets[] = {&even, &uneven};
    for (const std::vector<Vec2>* pts : sets) {
        const double x0 = pts->front().x, x1 = pts->back().x;
        for (int i = 1; i < 5000; ++i) {
            // Multiples of the golden ratio's fraction, taken modulo 1, scatter over the whole
            // range without random numbers, so a failure repeats on the next run.
            const double x = x0 + (x1 - x0) * std::fmod(i * 0.6180339887, 1.0);
            // The end points are left out because Plain::pair cannot answer at the last x.
            if (!(x > x0 && x < x1)) continue;
            ASSERT_NEAR(TrackProfile::height_at(*pts, x), Plain::height(*pts, x), 1e-9) << x;
            const TrackProfile::Smooth s = TrackProfile::smooth_at(*pts, x), want = Plain::smooth(*pts, x);
            ASSERT_NEAR(s.y, want.y, 1e-9) << x;
            ASSERT_NEAR(s.dy_dx, want.dy_dx, 1e-9) << x;
        }
    }
}

TEST(TrackProfile, SlopeAngleIsPositiveWhereTheGroundFallsToTheRight) {
    const std::vector<Vec2> pts = TrackProfile::build(course({TrackSegment::make(Kind::SLOPE, 2000, -500)}));
    EXPECT_GT(TrackProfile::slope_angle_at(pts, 1500), 0.0);
    EXPECT_NEAR(TrackProfile::slope_angle_at(pts, 0), 0.0, 1e-12);
    // Away from its 80 px easings the slope falls 500 px over 2000 - 80 = 1920 px, which gives
    // about 0.255 rad.
    EXPECT_NEAR(TrackProfile::slope_angle_at(pts, 1500), std::atan2(500.0 / 1920.0 * 80.0, 80.0), 1e-9);
}

TEST(TrackProfile, PickupsSitAboveTheGroundInGroups) {
    TrackData t = course({TrackSegment::make(Kind::SLOPE, 4000, 400)});
    // The groups are out of order on purpose of the check below: coins come out in list order, not
    // sorted by x. Each group has five coins 48 px apart, centred on its x, so 3000 gives 2904 to
    // 3096.
    t.coin_groups = {3000, 1000};
    t.nitro_xs = {2500};
    const std::vector<Vec2> pts = TrackProfile::build(t);
    const std::vector<Vec2> coins = TrackProfile::coin_positions(t, pts);
    ASSERT_EQ(coins.size(), 10u);
    const double xs[] = {2904, 2952, 3000, 3048, 3096, 904, 952, 1000, 1048, 1096};
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_DOUBLE_EQ(coins[i].x, xs[i]) << i;
        // The course climbs under both groups, so each coin must take the ground height at its own
        // x; one height for the whole group would fail.
        EXPECT_DOUBLE_EQ(coins[i].y, TrackProfile::height_at(pts, xs[i]) - 80) << i;
    }
    const std::vector<Vec2> nitros = TrackProfile::nitro_positions(t, pts);
    ASSERT_EQ(nitros.size(), 1u);
    EXPECT_EQ(nitros[0], Vec2(2500, TrackProfile::height_at(pts, 2500) - 120));
    t.coins_per_group = 0;
    EXPECT_TRUE(TrackProfile::coin_positions(t, pts).empty());
}

}  // namespace
}  // namespace zk
