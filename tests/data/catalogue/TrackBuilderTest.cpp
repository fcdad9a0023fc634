/*
 * Drives TrackBuilder the way a track definition does: segments and features are added in order,
 * then store_in copies the result into a TrackData. The builder keeps a running x that each
 * segment moves on by its length, and most features take their position from it, so the order of
 * calls decides where they land. The three numbers handed to store_in lay out the coins: first
 * position, stride, and the margin kept free before the finish. Expected positions are worked out
 * by hand from the start x and the segment lengths.
 */
#include "data/catalogue/TrackBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// The first zone is stored at 0 although the builder starts at 500, so the stretch before the
// first segment has a surface too. The second starts at the running x, 500 + 1000 = 1500, and the
// end is 1500 + 800 = 2300.
TEST(TrackBuilder, LaysSegmentsEndToEndAndTheFirstZoneCoversTheRunIn) {
    TrackBuilder b(500);
    b.zone("dirt");
    b.add(Kind::FLAT, 1000);
    b.zone("mud");
    b.add(Kind::SLOPE, 800, 120, 1, 2);

    EXPECT_DOUBLE_EQ(b.x(), 2300);
    EXPECT_EQ(b.zones(), (std::vector<SurfaceZone>{{0, "dirt"}, {1500, "mud"}}));
    EXPECT_EQ(b.segments(), (std::vector<TrackSegment>{TrackSegment::make(Kind::FLAT, 1000),
                                                       TrackSegment::make(Kind::SLOPE, 800, 120, 1, 2)}));
}

TEST(TrackBuilder, RecordsFeaturesAtTheStartOfTheNextSegment) {
    TrackBuilder b(500);
    b.zone("dirt");
    b.add(Kind::FLAT, 1000);
    b.nitro_before_takeoff();
    b.add(Kind::WOOD, 600, 260, 1, 4);
    b.shortcut(850, 80, 4);
    b.nitro_before_climb();
    b.add_bridged_valley(900, 640, 2);
    // Props carry their own x and ignore the running one. The last two arguments are stored in
    // swapped order, 1800 before the level 4, and the value left out for the second prop is stored
    // as 0.
    b.prop(TrackBuilder::Prop::PLANE, 60860, 700, 1.0, 4, 1800);
    b.prop(TrackBuilder::Prop::TORII, 3900, 0, 1.1, 0);

    TrackData t;
    b.store_in(t, {1100, 650, 1000});
    // The take-off nitro lies 260 before the running x (1500 - 260 = 1240), the climb nitro 120
    // before it (2100 - 120 = 1980).
    EXPECT_EQ(t.nitro_xs, (std::vector<float>{1240, 1980}));
    EXPECT_EQ(t.shortcuts, (std::vector<float>{2100, 850, 80, 4}));
    EXPECT_EQ(t.bridges, (std::vector<float>{2100, 900, 2}));
    EXPECT_EQ(t.segments.back(), TrackSegment::make(Kind::VALLEY, 900, 640, 1, 2));
    EXPECT_EQ(t.props, (std::vector<float>{2, 60860, 700, 1, 1800, 4, 17, 3900, 0, 1.1f, 0, 0}));
    EXPECT_TRUE(t.tunnels.empty());
}

TEST(TrackBuilder, AJumpIsItsNitroTakeOffValleyAndLandingAtOneLevel) {
    TrackBuilder over(0);
    // The fall is given as a positive number and stored as a negative DROP amount. The level, 2,
    // is passed on to all three segments.
    over.jump({.ramp = 480, .height = 170, .gap = 600, .depth = 500, .landing = 700, .fall = 180}, 2);
    EXPECT_EQ(over.segments(), (std::vector<TrackSegment>{TrackSegment::make(Kind::RAMP, 480, 170, 1, 2),
                                                          TrackSegment::make(Kind::VALLEY, 600, 500, 1, 2),
                                                          TrackSegment::make(Kind::DROP, 700, -180, 1, 2)}));
    TrackBuilder plain(0);
    plain.jump({.ramp = 500, .height = 170, .landing = 750, .fall = 320});
    EXPECT_EQ(plain.segments(), (std::vector<TrackSegment>{TrackSegment::make(Kind::RAMP, 500, 170),
                                                           TrackSegment::make(Kind::DROP, 750, -320)}))
        << "no valley without a gap";
    TrackData t;
    plain.store_in(t, {1e9, 1.0, 0.0});
    EXPECT_EQ(t.nitro_xs.size(), 1u) << "the take-off's nitro";
}

// The last group is 1100 + 16 * 520 = 9420, which makes 17 with the first. The limit is 10350 -
// 800 = 9550.
TEST(TrackBuilder, CoinGroupsStopAMarginBeforeTheFinish) {
    TrackBuilder b(500);
    b.add(Kind::FLAT, 9850);  // finish at 10350
    TrackData t;
    b.store_in(t, {1100, 520, 800});
    ASSERT_EQ(t.coin_groups.size(), 17u);
    EXPECT_EQ(t.coin_groups.front(), 1100);
    EXPECT_EQ(t.coin_groups.back(), 9420);  // 9940 lies beyond 10350 - 800

    b.store_in(t, {1100, 0, 800});  // a stride that does not advance lays nothing
    // The same TrackData was filled just above, so this also shows that storing replaces the coin
    // groups instead of adding to them.
    EXPECT_TRUE(t.coin_groups.empty());
}

TEST(TrackBuilder, TunnelRunDivesAndClimbsBackAtItsLevel) {
    TrackBuilder b(8360);
    b.tunnel_run(1);
    TrackData t;
    b.store_in(t, {0, 1000, 0});
    EXPECT_DOUBLE_EQ(b.x(), 20160);
    EXPECT_EQ(t.tunnels, (std::vector<float>{8360, 20160, 1}));
    ASSERT_EQ(b.segments().size(), 11u);
    double rise = 0;
    // Each segment must carry the level of the run, or part of the tunnel would belong to another
    // level. Slope amounts have to cancel out, so the track goes on at the height where it dived.
    for (const TrackSegment& s : b.segments()) {
        EXPECT_EQ(s.min_level, 1);
        if (s.kind == Kind::SLOPE) rise += s.amount;
    }
    EXPECT_EQ(rise, 0);
    EXPECT_EQ(b.segments().front().amount, -620);
}

TEST(TrackBuilder, CaveCourseEndsAtTheSameHeightAtEveryLevel) {
    const double x0 = 1400;
    TrackBuilder b(x0);
    b.cave_course();
    ASSERT_EQ(b.segments().size(), 36u);
    TrackData t;
    b.store_in(t, {0, 1000, 0});
    EXPECT_DOUBLE_EQ(b.x(), x0 + 31170);
    EXPECT_EQ(t.tunnels, (std::vector<float>{1400, 32570, 0}));
    EXPECT_EQ(t.bridges, (std::vector<float>{12720, 900, 2}));
    EXPECT_EQ(t.nitro_xs, (std::vector<float>{12080, 16100, 23260, 25660}));  // offsets 10680, 14700, 21860, 24260

    // Segments that end higher or lower than they start, summed per level.
    std::map<int, double> rise;
    for (const TrackSegment& s : b.segments()) {
        if (s.kind == Kind::SLOPE || s.kind == Kind::DROP || s.kind == Kind::RAMP) rise[s.min_level] += s.amount;
    }
    // Each level has to cancel out by itself, so the end height stays the same whichever levels
    // are included. A level without such segments reads as 0 from the map and passes.
    for (int level = 0; level <= 4; ++level) EXPECT_EQ(rise[level], 0) << "level " << level;
}

}  // namespace
}  // namespace zk
