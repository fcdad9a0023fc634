/*
 * Builds track geometry from small hand-made courses and checks what comes out: checkpoint
 * positions, ground heights, pools, progress and respawn poses. The helpers chain from a segment
 * list to a record, to a built geometry, to its checkpoint x values, so a case can be one
 * expression. Tests that need a null record or a bare one call the build step themselves. The
 * expected numbers rest on a course that begins at x = 500, a spawn at x = 260 and y growing
 * downwards.
 */
#include "tracks/TrackGeometry.h"

#include "core/Log.h"
#include "support/BuiltinContent.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// Segments lie end to end from x = 500, so the finish is at 500 plus the sum of their lengths: one
// FLAT of 14500 ends at 15000.
std::shared_ptr<const TrackData> course(std::vector<TrackSegment> segments, double spacing = 5000.0) {
    auto t = std::make_shared<TrackData>();
    t->segments = std::move(segments);
    t->checkpoint_spacing = spacing;
    return t;
}

TrackGeometry geometry(std::vector<TrackSegment> segments, double spacing = 5000.0) {
    return TrackGeometry::build(course(std::move(segments), spacing), {});
}

std::vector<double> checkpoints(std::vector<TrackSegment> segments, double spacing = 5000.0) {
    return geometry(std::move(segments), spacing).checkpoint_xs();
}

TEST(TrackGeometry, CheckpointsFollowTheSpacingAndKeepClearOfTheFinish) {
    EXPECT_EQ(checkpoints({TrackSegment::make(Kind::FLAT, 14500)}), (std::vector<double>{5500, 10500}));
    // The finish is at 7500 and the planned checkpoint at 5500, exactly 0.4 spacings (2000 px)
    // before it, which is still too near. One more pixel of track keeps it.
    EXPECT_TRUE(checkpoints({TrackSegment::make(Kind::FLAT, 7000)}).empty());  // finish within 1.4 spacings
    EXPECT_EQ(checkpoints({TrackSegment::make(Kind::FLAT, 7001)}), (std::vector<double>{5500}));
}

// Moving a checkpoint does not shift the ones after it: 18500 becomes 20000 - 2600 = 17400, yet
// the next is still 21500. In the last course the chasm runs from 6500 to 9500, so 4500, 6500 and
// 8500 each move to 6500 - 2600 = 3900.
TEST(TrackGeometry, CheckpointsNearAChasmMoveInFrontOfIt) {
    // 1000 px before a 600 px deep valley at 20000: moved to 2600 px before it.
    EXPECT_EQ(checkpoints({TrackSegment::make(Kind::FLAT, 19500), TrackSegment::make(Kind::VALLEY, 800, 600),
                           TrackSegment::make(Kind::FLAT, 10000)},
                          3000),
              (std::vector<double>{3500, 6500, 9500, 12500, 15500, 17400, 21500, 24500, 27500}));
    // Inside a valley of 400 px, which need not be jumped: it stays.
    EXPECT_EQ(checkpoints({TrackSegment::make(Kind::FLAT, 19500), TrackSegment::make(Kind::VALLEY, 800, 400),
                           TrackSegment::make(Kind::FLAT, 10000)},
                          4000)[4],
              20500);
    // A wide chasm pulls several onto one x; they stay, in order.
    EXPECT_EQ(checkpoints({TrackSegment::make(Kind::FLAT, 6000), TrackSegment::make(Kind::VALLEY, 3000, 700),
                           TrackSegment::make(Kind::FLAT, 12000)},
                          2000),
              (std::vector<double>{2500, 3900, 3900, 3900, 10500, 12500, 14500, 16500, 18500, 20500}));
}

// The chasms start at 2600 and 5500. The planned 4300 first moves to 5500 - 2600 = 2900, which
// lies inside the other chasm, so it moves again to 0 and is dropped.
TEST(TrackGeometry, CheckpointsClearedBackToTheStartAreLeftOut) {
    // Two chasms near the start pull the first planned checkpoint back in steps to x = 0, behind the spawn.
    EXPECT_EQ(checkpoints({TrackSegment::make(Kind::FLAT, 2100), TrackSegment::make(Kind::VALLEY, 1000, 700),
                           TrackSegment::make(Kind::FLAT, 1900), TrackSegment::make(Kind::VALLEY, 1000, 700),
                           TrackSegment::make(Kind::FLAT, 20000)},
                          3800),
              (std::vector<double>{8100, 11900, 15700, 19500, 23300}));
}

// 1e-300 is above zero but too small to change a double near 500, so a check for a positive
// spacing would not be enough. Without checkpoints, progress is measured straight to the finish at
// 20500.
TEST(TrackGeometry, SpacingThatCannotAdvanceGivesNoCheckpoints) {
    test::TempUserDir user;
    for (const double spacing : {0.0, -500.0, std::nan(""), 1e-300}) {
        const TrackGeometry g = geometry({TrackSegment::make(Kind::FLAT, 20000)}, spacing);
        EXPECT_EQ(g.checkpoint_count(), 0) << spacing;
        EXPECT_EQ(g.race_progress(-1, 10000), (10000 - 260) / (20500 - 260.0)) << spacing;
    }
}

// A piece of no length invites a division by zero, yet its height must still count: 80 + 40 + 30
// lifts the last flat to y = -150. These pieces share x = 1500, where the pose is asked for.
TEST(TrackGeometry, ZeroLengthPiecesBuildFiniteGround) {
    const TrackGeometry g = geometry({TrackSegment::make(Kind::FLAT, 1000), TrackSegment::make(Kind::SLOPE, 0, 80),
                                      TrackSegment::make(Kind::RAMP, 0, 40), TrackSegment::make(Kind::WOOD, 0, 30),
                                      TrackSegment::make(Kind::PUDDLE, 0, 60), TrackSegment::make(Kind::FLAT, 1000)});
    for (const Vec2& p : g.points()) ASSERT_TRUE(std::isfinite(p.y)) << p.x;
    EXPECT_DOUBLE_EQ(g.ground_y_at(2000), -150);
    ASSERT_EQ(g.pools().size(), 1u);
    EXPECT_EQ(g.pools()[0].x0, g.pools()[0].x1);
    EXPECT_TRUE(std::isfinite(g.ground_transform_at(1500, 40).origin.y));
}

// The whole part of race_progress counts checkpoints passed; the fraction is the way to the next
// one, or to the finish after the last. Index 0 at 8000 gives 1 + (8000 - 5500) / 5000 = 1.5. The
// fraction stays between 0 and 0.999.
TEST(TrackGeometry, ProgressRunsFromTheSpawnToTheFinish) {
    const TrackGeometry g = geometry({TrackSegment::make(Kind::FLAT, 14500)});  // checkpoints 5500, 10500
    EXPECT_EQ(g.progress_at(0), 0.0);
    EXPECT_EQ(g.progress_at(260), 0.0);
    EXPECT_DOUBLE_EQ(g.progress_at(7630), 0.5);
    EXPECT_EQ(g.progress_at(20000), 1.0);

    EXPECT_DOUBLE_EQ(g.race_progress(-1, 2880), 0.5);
    EXPECT_DOUBLE_EQ(g.race_progress(0, 8000), 1.5);
    EXPECT_DOUBLE_EQ(g.race_progress(1, 12750), 2.5);
    EXPECT_DOUBLE_EQ(g.race_progress(1, 99999), 2.999);  // never the next whole number
    EXPECT_DOUBLE_EQ(g.race_progress(0, 0), 1.0);

    // A finish at or behind the spawn divides by nothing.
    for (const double length : {-240.0, -500.0}) {
        // Without segments the finish is start_length itself: 260, right on the spawn, then 0,
        // behind it.
        auto t = std::make_shared<TrackData>();
        t->start_length = 500 + length;
        const TrackGeometry short_track = TrackGeometry::build(t, {});
        for (const double x : {-1000.0, 0.0, 260.0, 261.0, 5000.0}) {
            const double p = short_track.progress_at(x);
            EXPECT_TRUE(p >= 0.0 && p <= 1.0) << length << " " << x;
            EXPECT_TRUE(std::isfinite(short_track.race_progress(-1, x))) << length << " " << x;
        }
    }
}

// The puddle has level 3 and the gate is at 0, yet its pool is built. Submersion is the circle's
// bottom edge below the water line, held between 0 and the diameter.
TEST(TrackGeometry, WaterFillsEveryPuddleWhateverTheLevel) {
    const auto t = course({TrackSegment::make(Kind::FLAT, 1000), TrackSegment::make(Kind::PUDDLE, 800, 70, 1, 3),
                           TrackSegment::make(Kind::FLAT, 1000)});
    test::LevelGate gate(0);
    const TrackGeometry g = TrackGeometry::build(t, {});
    ASSERT_EQ(g.pools().size(), 1u);
    const TrackGeometry::Pool pool = g.pools()[0];
    EXPECT_EQ(pool.x0, 1500);
    EXPECT_EQ(pool.x1, 2300);
    EXPECT_EQ(pool.y, 0);
    EXPECT_EQ(g.water_submerge({1900, pool.y + 50 - 20}, 20), 40);  // bottom 50 below: capped at the diameter
    EXPECT_EQ(g.water_submerge({1900, pool.y + 5 - 20}, 20), 5);
    EXPECT_EQ(g.water_submerge({1900, pool.y - 30}, 20), 0);
    EXPECT_EQ(g.water_submerge({2400, pool.y + 30}, 20), 0);
}

// A respawn stands 60 px before its checkpoint (10500 - 60 = 10440) and ride height plus 6 px off
// the ground, hence y = -46. On a slope that offset follows the ground normal, so x shifts as
// well.
TEST(TrackGeometry, RespawnsStandBeforeTheirCheckpointOnTheGround) {
    const TrackGeometry g = geometry({TrackSegment::make(Kind::FLAT, 14500)});
    const double ride = 40;
    EXPECT_EQ(g.respawn_transform(-1, ride), g.spawn_transform(ride));
    EXPECT_EQ(g.respawn_transform(2, ride), g.spawn_transform(ride));
    EXPECT_EQ(g.spawn_transform(ride).origin, Vec2(260, -46));
    EXPECT_EQ(g.respawn_transform(1, ride).origin, Vec2(10440, -46));
    EXPECT_EQ(g.respawn_transform(1, ride).rotation(), 0.0);

    const TrackGeometry hill = geometry({TrackSegment::make(Kind::SLOPE, 2000, -500)});
    const Transform2D on_slope = hill.ground_transform_at(1500, ride);
    const double angle = TrackProfile::slope_angle_at(hill.points(), 1500);
    EXPECT_NEAR(on_slope.rotation(), angle, 1e-12);
    const Vec2 ground{1500, hill.ground_y_at(1500)};
    EXPECT_NEAR((on_slope.origin - ground).length(), ride + 6, 1e-9);
    EXPECT_GT(on_slope.origin.x, ground.x);  // leaning with the ground falling to the right
}

TEST(TrackGeometry, ANullTrackGivesAnEmptyGeometry) {
    test::TempUserDir user;
    const int errors = Log::error_count();
    const TrackGeometry g = TrackGeometry::build(nullptr, {});
    EXPECT_EQ(Log::error_count(), errors + 1);
    EXPECT_TRUE(g.points().empty());
    EXPECT_EQ(g.checkpoint_count(), 0);
    EXPECT_EQ(g.ground_y_at(100), 0.0);
    EXPECT_TRUE(std::isfinite(g.race_progress(-1, 100)));
}

}  // namespace
}  // namespace zk
