// The geometry of every built-in track, as the race and the dedicated server build it.
#include "tracks/TrackGeometry.h"

#include "support/BuiltinContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zk {
namespace {

class BuiltinTracks : public ::testing::Test {
protected:
    TrackGeometry build(const std::string& id, bool unroll = false) const {
        const auto base = test::builtin_track(id);
        return TrackGeometry::build(unroll ? TrackData::unrolled(base) : base, terrains);
    }

    const TrackProfile::Terrains terrains = test::builtin_terrains();
};

TEST_F(BuiltinTracks, PracticeAndStarterCheckpoints) {
    EXPECT_EQ(build("practica").checkpoint_xs(), (std::vector<double>{5500}));
    EXPECT_EQ(build("practica").finish_x(), 10350);
    // Planned every 3800 px from 4300; the ones at 8100 and 23300 lie before chasms and move in front.
    const std::vector<double> valle = {4300,  7080,  11900, 15700, 19500, 22950, 27100,
                                       30900, 34700, 38500, 42300, 46100, 49900};
    EXPECT_EQ(build("valle_rojo").checkpoint_xs(), valle);
    EXPECT_EQ(build("valle_rojo").finish_x(), 54230);

    const TrackGeometry two_laps = build("valle_rojo", true);
    EXPECT_EQ(two_laps.finish_x(), 107960);
    ASSERT_EQ(two_laps.checkpoint_count(), 27);
    EXPECT_TRUE(std::equal(valle.begin(), valle.end(), two_laps.checkpoint_xs().begin()));
    EXPECT_EQ(two_laps.checkpoint_xs()[13], 53700);
    EXPECT_EQ(two_laps.checkpoint_xs()[15], 60810);  // the second lap's first chasm
}

TEST_F(BuiltinTracks, ChasmsNearTheStartLeaveNoUnreachableCheckpoint) {
    // The first three planned checkpoints of sky_islands are pulled back through its first chasms to
    // x = 0, behind the spawn; they are left out, and the others are kept as planned.
    EXPECT_EQ(build("sky_islands").checkpoint_xs(), (std::vector<double>{15700, 19500, 23300, 26570, 26570}));
    const TrackGeometry two_laps = build("sky_islands", true);
    EXPECT_EQ(two_laps.checkpoint_xs(), (std::vector<double>{15700, 19500, 23300, 26570, 26570, 34240, 34240, 34240,
                                                             34240, 49900, 53700, 57500, 60810, 60810}));
    // Two checkpoints at one x are sound: they are reported in index order.
    const std::vector<double> caverns = build("crystal_caverns").checkpoint_xs();
    EXPECT_EQ(caverns, (std::vector<double>{4300, 8100, 10120, 15700, 19500, 21520, 21520, 30900}));
}

TEST_F(BuiltinTracks, EveryLevelBaseAndUnrolledHasReachableCheckpointsInOrder) {
    for (int level = 0; level <= TrackData::MAX_ACTIVE_LEVEL; ++level) {
        test::LevelGate gate(level);
        for (const TrackData& record : ContentDefs::tracks()) {
            for (const bool unroll : {false, true}) {
                const TrackGeometry g = build(record.id, unroll);
                const std::string what = record.id + (unroll ? " unrolled" : "") + " at level " + std::to_string(level);
                const std::vector<double>& cps = g.checkpoint_xs();
                ASSERT_FALSE(cps.empty()) << what;
                EXPECT_TRUE(std::is_sorted(cps.begin(), cps.end())) << what;
                EXPECT_GT(cps.front(), TrackGeometry::SPAWN_X) << what;
                EXPECT_GT(cps.front(), record.start_length) << what;
                EXPECT_LT(cps.back(), g.finish_x()) << what;
                EXPECT_EQ(g.finish_x(), record.start_length + (unroll ? record.laps : 1) * (record.finish_x() - 500))
                    << what;

                const std::vector<Vec2>& pts = g.points();
                EXPECT_EQ(pts.front().x, -800) << what;
                EXPECT_DOUBLE_EQ(pts.back().x, g.finish_x() + record.end_length) << what;
                for (std::size_t i = 1; i < pts.size(); ++i) {
                    ASSERT_GE(pts[i].x, pts[i - 1].x) << what << " at " << i;
                    ASSERT_TRUE(std::isfinite(pts[i].y)) << what << " at " << i;
                }
                EXPECT_TRUE(std::is_sorted(g.coins().begin(), g.coins().end(),
                                           [](const Vec2& a, const Vec2& b) { return a.x < b.x; }))
                    << what << ": the server searches coins by x";
            }
        }
    }
}

TEST_F(BuiltinTracks, LevelGateSoftensOnlyTheGatedPieces) {
    std::vector<Vec2> low, full;
    {
        test::LevelGate gate(0);
        low = build("valle_rojo").points();
    }
    full = build("valle_rojo").points();
    ASSERT_EQ(low.size(), full.size());
    // Its only gated pieces are two wooden ramps and their drops; past the second the ground is the same.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < low.size(); ++i) {
        if (low[i].x >= 28810) {
            EXPECT_EQ(low[i].y, full[i].y) << low[i].x;
        }
        differ += low[i].y != full[i].y;
    }
    EXPECT_GT(differ, 0u);

    // sky_islands climbs from island to island: 430 px at level 0, 990 px at level 4 (the finish
    // lies in a guarded stretch, so mountains leave it alone).
    {
        test::LevelGate gate(0);
        EXPECT_NEAR(build("sky_islands").ground_y_at(34740), -430, 1e-9);
    }
    EXPECT_NEAR(build("sky_islands").ground_y_at(34740), -990, 1e-9);
    // sakura_peaks' level-1 glide falls 100 px more than its climbs rise.
    double sakura_low = 0;
    {
        test::LevelGate gate(0);
        sakura_low = build("sakura_peaks").ground_y_at(39600);
    }
    EXPECT_NEAR(build("sakura_peaks").ground_y_at(39600) - sakura_low, 100, 1e-9);
}

TEST_F(BuiltinTracks, PuddlesHoldWaterAndPracticaIsTheSameAtEveryLevel) {
    EXPECT_EQ(build("valle_rojo").pools().size(), 3u);
    EXPECT_EQ(build("valle_rojo", true).pools().size(), 6u);
    EXPECT_EQ(build("valle_rojo").pools()[0].x0, 6500);
    EXPECT_EQ(build("valle_rojo").pools()[0].x1, 7260);

    const std::vector<Vec2> full = build("practica").points();
    for (int level = 0; level < TrackData::MAX_ACTIVE_LEVEL; ++level) {
        test::LevelGate gate(level);
        EXPECT_EQ(build("practica").points(), full) << level;
    }
}

}  // namespace
}  // namespace zk
