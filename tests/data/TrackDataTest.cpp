/*
 * Checks the arithmetic on a course: its lengths, the unrolling of several laps into one long
 * record, the clamped active level and the rules that span several fields. Most positions are
 * worked out from one shared three-lap track with round numbers, so a shift of 10,000 px per lap
 * is easy to follow. The active level is static state, so the test that changes it puts it back.
 */
#include "data/TrackData.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// Three laps of 10,000 px after a 500 px run-in, with one record of each packed array.
std::shared_ptr<const TrackData> three_lap_track() {
    // The segments add up to 4000 + 6000 = 10,000 px, and the finish of a lap lies at 10,500
    // because of the run-in.
    auto t = std::make_shared<TrackData>();
    t->laps = 3;
    t->start_length = 500.0;
    t->segments = {TrackSegment::make(Kind::HILL, 4000.0, 120.0), TrackSegment::make(Kind::BUMPS, 6000.0, 30.0, 4, 2)};
    t->zones = {SurfaceZone::make(0.0, "dirt"), SurfaceZone::make(500.0, "sand"), SurfaceZone::make(4000.0, "mud")};
    t->nitro_xs = {1000.0f};
    t->coin_groups = {2000.0f, 3000.0f};
    t->props = {1, 100, 5, 1, 0, 0, 11, 200, 0, 2, 50, 3, 99};  // two props and a stray value
    t->tunnels = {700, 900, 1};
    t->bridges = {1200, 300, 0};
    t->shortcuts = {1500, 800, -40, 2};
    return t;
}

TEST(TrackData, LengthsAddTheRunInAndRunOutToTheSegments) {
    const auto t = three_lap_track();
    // Only the listed segments count, not the three laps: 500 + 10,000. The total adds the default
    // run-out of 600.
    EXPECT_DOUBLE_EQ(t->finish_x(), 10500.0);
    EXPECT_DOUBLE_EQ(t->total_length(), 11100.0);
}

TEST(TrackData, UnrollingLaysTheLapsOneAfterTheOther) {
    const auto base = three_lap_track();
    // A full copy, so that any change made to the shared base while unrolling shows up.
    const TrackData before = *base;
    const auto u = TrackData::unrolled(base);

    ASSERT_NE(u, base);
    EXPECT_EQ(*base, before);
    EXPECT_EQ(u->segments.size(), 6u);
    // Index 2 is the first segment of the second lap.
    EXPECT_EQ(u->segments[2], base->segments[0]);
    EXPECT_DOUBLE_EQ(u->lap_length, 10000.0);
    // Marks stand where a new lap begins, at 500 + 10,000 and 500 + 20,000. The finish at 30,500
    // gets none.
    EXPECT_EQ(u->lap_marks, (std::vector<float>{10500.0f, 20500.0f}));
    EXPECT_DOUBLE_EQ(u->finish_x(), 30500.0);
    EXPECT_EQ(u->id, base->id);
    // The lap count is kept although the segments now hold all laps, so finish_x must not multiply
    // by it.
    EXPECT_EQ(u->laps, 3);
    EXPECT_DOUBLE_EQ(u->end_length, base->end_length);

    // Run-in zones (at or before the start) come once; each later lap opens on the first zone's ground.
    const std::vector<SurfaceZone> zones = {
        SurfaceZone::make(0.0, "dirt"),      SurfaceZone::make(500.0, "sand"), SurfaceZone::make(4000.0, "mud"),
        SurfaceZone::make(10500.0, "dirt"), SurfaceZone::make(14000.0, "mud"),
        SurfaceZone::make(20500.0, "dirt"), SurfaceZone::make(24000.0, "mud"),
    };
    // The mud at 4000 returns at 14,000 and 24,000. The sand at 500 lies at the start line and is
    // not repeated; laps two and three open on dirt at 10,500 and 20,500.
    EXPECT_EQ(u->zones, zones);

    EXPECT_EQ(u->nitro_xs, (std::vector<float>{1000, 11000, 21000}));
    EXPECT_EQ(u->coin_groups, (std::vector<float>{2000, 3000, 12000, 13000, 22000, 23000}));
    // Each prop takes six values, of which only the second, its position, moves with the lap. The
    // incomplete record, the single 99, is dropped.
    EXPECT_EQ(u->props, (std::vector<float>{1, 100, 5, 1, 0, 0, 11, 200, 0, 2, 50, 3,  //
                                            1, 10100, 5, 1, 0, 0, 11, 10200, 0, 2, 50, 3,  //
                                            1, 20100, 5, 1, 0, 0, 11, 20200, 0, 2, 50, 3}));
    // A tunnel stores start and end, so both move by a lap. In bridges and shortcuts only the
    // first value moves.
    EXPECT_EQ(u->tunnels, (std::vector<float>{700, 900, 1, 10700, 10900, 1, 20700, 20900, 1}));
    EXPECT_EQ(u->bridges, (std::vector<float>{1200, 300, 0, 11200, 300, 0, 21200, 300, 0}));
    EXPECT_EQ(u->shortcuts, (std::vector<float>{1500, 800, -40, 2, 11500, 800, -40, 2, 21500, 800, -40, 2}));
}

TEST(TrackData, OneLapIsNotCopied) {
    for (int laps : {1, 0}) {
        auto t = std::make_shared<TrackData>(*three_lap_track());
        t->laps = laps;
        // The comparison below is between pointers, so an equal copy would fail it.
        const std::shared_ptr<const TrackData> record = t;
        EXPECT_EQ(TrackData::unrolled(record), record) << laps;
    }
}

TEST(TrackData, ActiveLevelStaysWithinTheGate) {
    EXPECT_EQ(TrackData::active_level(), 4);
    struct Case {
        int set;
        int got;
    };
    // Values beyond the gate are pulled to its nearest end: 7 becomes 4 and -3 becomes 0.
    for (const Case& c : {Case{2, 2}, Case{7, 4}, Case{-3, 0}, Case{0, 0}}) {
        TrackData::set_active_level(c.set);
        EXPECT_EQ(TrackData::active_level(), c.got) << c.set;
    }
    // Back to the starting value, because the level outlives this test and would reach others in
    // the same process.
    TrackData::set_active_level(4);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Rules across fields that no single value breaks; each names the field a player would edit.
TEST(TrackData, CheckRefusesACourseTooLongToBuildAndTunnelsThatRunBackwards) {
    TrackData t;
    std::string why;
    EXPECT_TRUE(t.check(why)) << why;
    // 40 segments of 10,000 px make 400,000 px a lap; two laps, 800,000 px, are still accepted.
    t.segments.assign(40, TrackSegment::make(TrackSegment::Kind::FLAT, 10'000.0));
    t.laps = 2;
    EXPECT_TRUE(t.check(why)) << why;
    // Two thirds of the allowed laps, so the lap count is within its own limit and only the
    // product with the lap length is too long.
    t.laps = 2 * TrackData::MAX_LAPS / 3;
    EXPECT_FALSE(t.check(why));
    EXPECT_EQ(why, "segments: the course with all its laps is longer than the game builds");
    // Starts afresh, or the overlong course would still be the reason for the refusal.
    t = TrackData{};
    t.tunnels = {100.0f, 900.0f, 0.0f, 2000.0f, 1500.0f, 1.0f};
    EXPECT_FALSE(t.check(why));
    EXPECT_EQ(why, "tunnels: a tunnel ends before it begins");
    // The second tunnel now runs forwards, so its third value is what fails. The index counts
    // through the flat array: 3 + 2 = 5.
    t.tunnels = {100.0f, 900.0f, 0.0f, 2000.0f, 2500.0f, 9.0f};
    EXPECT_FALSE(t.check(why));
    EXPECT_EQ(why, "tunnels[5]: 9 is outside 0 to 4");
}

}  // namespace
}  // namespace zk
