/*
 * Pins down the built-in catalogue of terrains, bikes, upgrades and tracks: which records exist,
 * in what order, how they unlock one another and where the features of each course lie. The
 * expected numbers are written out by hand, so a change to a layout or a price has to be repeated
 * here. Several tests pick records by index and thereby rely on the table order that the first
 * test checks. Others search by id through small helpers.
 */
#include "data/catalogue/ContentDefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

template <class T>
std::vector<std::string> ids(const std::vector<T>& records) {
    std::vector<std::string> out;
    for (const T& r : records) out.push_back(r.id);
    return out;
}

TEST(ContentDefs, CatalogueHoldsEveryRecordOnceInTableOrder) {
    // Whole lists are compared, so a missing, doubled, added or moved record fails.
    EXPECT_EQ(ids(ContentDefs::terrains()), (std::vector<std::string>{"dirt", "mud", "rock", "sand", "ice", "moondust",
                                                                      "snow", "ash", "autumn", "blossom", "savanna"}));
    EXPECT_EQ(ids(ContentDefs::vehicles()), (std::vector<std::string>{"rookie", "falcon", "ranger", "titan", "storm",
                                                                      "ghoul", "orbit", "neon", "wave", "arena"}));
    EXPECT_EQ(ids(ContentDefs::upgrades()), (std::vector<std::string>{"engine", "suspension", "tires", "chassis",
                                                                      "traction", "stability", "control"}));
    EXPECT_EQ(
        ids(ContentDefs::tracks()),
        (std::vector<std::string>{"valle_rojo", "practica", "frozen_peaks", "haunted_hollow", "sunset_beach",
                                  "crystal_caverns", "sky_islands", "volcano_rush", "sakura_peaks", "savanna_run"}));
}

TEST(ContentDefs, TwoCallsGiveEqualRecords) {
    EXPECT_EQ(ContentDefs::terrains(), ContentDefs::terrains());
    EXPECT_EQ(ContentDefs::vehicles(), ContentDefs::vehicles());
    EXPECT_EQ(ContentDefs::upgrades(), ContentDefs::upgrades());
    EXPECT_EQ(ContentDefs::tracks(), ContentDefs::tracks());
}

TEST(ContentDefs, CatalogueDirtIsNotTheRecordDefault) {
    // Taken as a copy, so the record does not depend on the list that the call returned.
    const TerrainData dirt = ContentDefs::terrains().front();
    EXPECT_EQ(dirt.grip, 0.92);
    EXPECT_EQ(dirt.color_top, Color(0.8, 0.37, 0.22));
    EXPECT_EQ(dirt.dust_color, Color(0.86, 0.56, 0.4, 0.6));
    EXPECT_NE(dirt, TerrainData{});
}

TEST(ContentDefs, BikesFormOneChainOfRisingPriceSizeAndPodiums) {
    // The map below holds pointers into this vector, so it must stay alive and unchanged while the
    // map is in use.
    const std::vector<VehicleData> bikes = ContentDefs::vehicles();
    std::map<std::string, const VehicleData*> by_id;
    for (const VehicleData& v : bikes) by_id[v.id] = &v;

    const VehicleData& rookie = bikes.front();
    EXPECT_TRUE(rookie.unlocked_by_default);
    EXPECT_EQ(rookie.price, 0);
    EXPECT_EQ(rookie.requires_vehicle, "");
    // Starts at 1 because the first bike has no predecessor. The comparisons are strict, so two
    // neighbours with the same price, size or podium count fail.
    for (std::size_t i = 1; i < bikes.size(); ++i) {
        const VehicleData& v = bikes[i];
        const VehicleData& before = bikes[i - 1];
        EXPECT_FALSE(v.unlocked_by_default) << v.id;
        EXPECT_EQ(v.requires_vehicle, before.id) << v.id;
        EXPECT_GT(v.price, before.price) << v.id;
        EXPECT_GT(v.displacement_cc, before.displacement_cc) << v.id;
        EXPECT_GT(v.podiums_needed, before.podiums_needed) << v.id;
    }

    std::set<std::string> seen;
    std::string id = "arena";
    int steps = 0;
    // Walks backwards from the last bike to the one that requires none. Ten bikes give nine steps,
    // and nine distinct ids show that no bike was met twice. at() throws on an id that is not in
    // the catalogue instead of adding an empty entry.
    while (!by_id.at(id)->requires_vehicle.empty()) {
        seen.insert(id);
        id = by_id.at(id)->requires_vehicle;
        ++steps;
    }
    EXPECT_EQ(id, "rookie");
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(seen.size(), 9u);
}

TEST(ContentDefs, EveryUpgradeHasFiveLevels) {
    for (const UpgradeData& u : ContentDefs::upgrades()) {
        EXPECT_EQ(u.costs.size(), 5u) << u.id;
        EXPECT_EQ(u.max_level, 5) << u.id;
        // Levels 0 to 4 use up the five costs, so there is nothing left to buy at level 5.
        EXPECT_EQ(u.cost_for(5), -1) << u.id;
        // The two flags must differ, so exactly one of the maps holds entries: an upgrade either
        // uses mods or adds, not both and not neither.
        EXPECT_NE(u.mods.empty(), u.adds.empty()) << u.id << " changes stats one way";
    }
    // The indexes follow the table order: 0 is engine, 2 tires, 3 chassis and 5 stability. Tires
    // keeps the default costs of the record.
    const std::vector<UpgradeData> ups = ContentDefs::upgrades();
    EXPECT_EQ(ups[0].costs, (std::vector<int>{250, 500, 850, 1300, 1900}));
    EXPECT_EQ(ups[3].costs, (std::vector<int>{300, 600, 1000, 1500, 2200}));
    EXPECT_EQ(ups[2].costs, UpgradeData{}.costs);
    EXPECT_EQ(ups[2].display_name, "Tires");
    EXPECT_EQ(ups[5].description, "Fewer rollovers: lower center of gravity.");
}

// Expected figures for one course. lap_length is the sum of the segments alone, while finish_x
// also holds the 500 px run-in: 53,730 + 500 = 54,230 for valle_rojo.
struct TrackSize {
    const char* id;
    std::size_t segments;
    double lap_length;
    double finish_x;
    std::size_t coin_groups;
    std::vector<float> nitro_xs;
    int laps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TrackSize. Without it a failing case would be shown as raw bytes.
void PrintTo(const TrackSize& size, std::ostream* os) { *os << size.id; }

class BuiltinTrackSize : public ::testing::TestWithParam<TrackSize> {};

TEST_P(BuiltinTrackSize, MatchesItsLayout) {
    const TrackSize& want = GetParam();
    const std::vector<TrackData> all = ContentDefs::tracks();
    const auto it = std::find_if(all.begin(), all.end(), [&](const TrackData& t) { return t.id == want.id; });
    // Has to be an assertion that ends the test, because the iterator is dereferenced next.
    ASSERT_NE(it, all.end());
    const TrackData& t = *it;
    double lap = 0;
    for (const TrackSegment& s : t.segments) lap += s.length;
    EXPECT_EQ(t.segments.size(), want.segments);
    // Exact comparison of doubles works here because the expected sums are whole numbers, which a
    // double holds without rounding at this size.
    EXPECT_EQ(lap, want.lap_length);
    EXPECT_EQ(t.finish_x(), want.finish_x);
    EXPECT_EQ(t.start_length, 500);
    EXPECT_EQ(t.coin_groups.size(), want.coin_groups);
    EXPECT_EQ(t.nitro_xs, want.nitro_xs);
    EXPECT_EQ(t.laps, want.laps);
    EXPECT_TRUE(std::is_sorted(t.coin_groups.begin(), t.coin_groups.end()));
    // With the groups in rising order, the last one before the finish means that the others are
    // too.
    EXPECT_LT(t.coin_groups.back(), t.finish_x());
}

// One row for each built-in track. The lambda makes the id part of the test name, so ids must be
// unique and consist of characters GoogleTest allows there, such as letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    ContentDefs, BuiltinTrackSize,
    ::testing::Values(
        TrackSize{"valle_rojo", 65, 53730, 54230, 29, {7400, 8940, 13340, 23000, 24850, 27270, 48250}, 2},
        TrackSize{"practica", 14, 9850, 10350, 17, {3440, 5290, 8040}, 1},
        TrackSize{"frozen_peaks", 37, 33910, 34410, 50, {4240, 7080, 10240, 16800, 19490, 23390, 30650}, 2},
        TrackSize{
            "haunted_hollow", 60, 63220, 63720, 95, {6440, 19900, 21930, 27430, 31190, 33450, 47940, 55340, 59700}, 3},
        TrackSize{"sunset_beach", 61, 63020, 63520, 95, {6140, 20720, 22770, 28270, 33230, 47940, 55340, 59500}, 3},
        TrackSize{"crystal_caverns", 38, 33270, 33770, 49, {12080, 16100, 23260, 25660}, 2},
        TrackSize{"sky_islands", 35, 34240, 34740, 51, {1840, 4720, 10250, 12710, 15910, 26270, 28330, 30550}, 2},
        TrackSize{"volcano_rush", 31, 34540, 35040, 18, {7640, 17140, 27180, 30580}, 3},
        TrackSize{"sakura_peaks", 34, 39100, 39600, 21, {20740, 31600, 35020}, 3},
        TrackSize{"savanna_run", 30, 41980, 42480, 22, {13340, 24100, 35200, 38220}, 3}),
    [](const auto& p) { return std::string(p.param.id); });

// The id must exist, since the search result is dereferenced without a test. The reference points
// into the given vector and lasts only as long as that vector does.
const TrackData& track(const std::vector<TrackData>& all, const std::string& id) {
    return *std::find_if(all.begin(), all.end(), [&](const TrackData& t) { return t.id == id; });
}

TEST(ContentDefs, FeaturesLieWhereTheCoursesPutThem) {
    const std::vector<TrackData> all = ContentDefs::tracks();
    // Three values to a tunnel, beginning with its start and end: the first here runs from 8360 to
    // 20,160 px. Shortcuts take four values each.
    EXPECT_EQ(track(all, "haunted_hollow").tunnels, (std::vector<float>{8360, 20160, 1, 36260, 48060, 3}));
    EXPECT_EQ(track(all, "sunset_beach").tunnels, (std::vector<float>{9180, 20980, 1, 36260, 48060, 3}));
    EXPECT_EQ(track(all, "crystal_caverns").tunnels, (std::vector<float>{1400, 32570, 0}));
    EXPECT_EQ(track(all, "frozen_peaks").shortcuts, (std::vector<float>{7860, 700, 70, 2, 31510, 850, 80, 4}));
    EXPECT_EQ(track(all, "haunted_hollow").shortcuts, (std::vector<float>{20700, 800, 70, 2, 60620, 900, 90, 4}));
    EXPECT_EQ(track(all, "sunset_beach").shortcuts, (std::vector<float>{21540, 800, 80, 2, 60420, 900, 90, 4}));

    // Every bridge spans a chasm that starts where the bridge does.
    const std::map<std::string, std::vector<float>> bridges = {{"volcano_rush", {7900, 1100, 0}},
                                                               {"crystal_caverns", {12720, 900, 2}},
                                                               {"sky_islands", {8520, 1390, 1}},
                                                               {"savanna_run", {24360, 1500, 2}}};
    // Goes through the whole catalogue, so a track that is not in the map must have no bridge at
    // all.
    for (const TrackData& t : all) {
        const auto it = bridges.find(t.id);
        EXPECT_EQ(t.bridges, it == bridges.end() ? std::vector<float>{} : it->second) << t.id;
    }

    // Five props of six values each. They are not sorted by position: the one at 1700 comes before
    // the one at 1400.
    EXPECT_EQ(track(all, "sky_islands").props,
              (std::vector<float>{0,  1700, 0, 1.2f,  0, 0, 2,  1400, 800, 1,    2000, 0, 0, 4380, 0, 1.2f, 0, 0,  //
                                  12, 5480, 0, 0.65f, 0, 0, 13, 7480, 0,   0.8f, 0,    0}));
    EXPECT_EQ(track(all, "haunted_hollow").props.size(), 8u * TrackData::PROP_STRIDE);
    // The eighth prop, counted from 0 as 7, and the fifth value within it.
    EXPECT_EQ(track(all, "haunted_hollow").props[7 * TrackData::PROP_STRIDE + 4], 1800);  // the plane's patrol
    EXPECT_EQ(track(all, "crystal_caverns").card_image, "assets/art/mapas/crystal_caverns.png");
    EXPECT_EQ(track(all, "valle_rojo").card_image, "");
}

TEST(ContentDefs, ChasmsZonesAndKindsAreWhereTheLayoutsSay) {
    const std::vector<TrackData> all = ContentDefs::tracks();
    const std::map<std::string, int> chasms = {{"valle_rojo", 2},   {"crystal_caverns", 3}, {"sky_islands", 6},
                                               {"volcano_rush", 4}, {"sakura_peaks", 3},    {"savanna_run", 1}};
    // Collected first so that the zones below can be checked against the terrains that really
    // exist.
    std::set<std::string> terrains;
    for (const TerrainData& t : ContentDefs::terrains()) terrains.insert(t.id);
    std::map<Kind, std::set<std::string>> kinds;
    for (const TrackData& t : all) {
        int deep = 0;
        for (const TrackSegment& s : t.segments) {
            // The condition counts as 0 or 1. A valley is taken as a chasm from an amount of 500
            // upwards; shallower ones are left out.
            deep += s.kind == Kind::VALLEY && s.amount >= 500;
            kinds[s.kind].insert(t.id);
        }
        const auto it = chasms.find(t.id);
        // A track without an entry in the map must have no chasm.
        EXPECT_EQ(deep, it == chasms.end() ? 0 : it->second) << t.id;
        for (const SurfaceZone& z : t.zones) {
            EXPECT_EQ(terrains.count(z.terrain_id), 1u) << t.id;
            // Both terrains are in the catalogue, but no built-in course uses them as ground.
            EXPECT_NE(z.terrain_id, "moondust");
            EXPECT_NE(z.terrain_id, "autumn");
        }
        // The first zone begins at 0, so the run-in has a terrain too.
        EXPECT_EQ(t.zones.front().start_x, 0) << t.id;
    }
    // Stands before the lookups below, because operator[] adds an entry for a kind that is missing
    // and would change the size.
    EXPECT_EQ(kinds.size(), 12u);
    EXPECT_EQ(kinds[Kind::WALL], (std::set<std::string>{"haunted_hollow", "sky_islands"}));
    EXPECT_EQ(kinds[Kind::COASTER], (std::set<std::string>{"haunted_hollow", "sunset_beach", "sky_islands"}));
    EXPECT_EQ(track(all, "valle_rojo").zones, (std::vector<SurfaceZone>{{0, "dirt"},
                                                                        {18160, "mud"},
                                                                        {23260, "dirt"},
                                                                        {29310, "rock"},
                                                                        {34310, "dirt"},
                                                                        {42610, "sand"},
                                                                        {47910, "dirt"}}));
    // A single stretch of ice, 900 px long, between two zones of snow.
    EXPECT_EQ(track(all, "frozen_peaks").zones,
              (std::vector<SurfaceZone>{{0, "snow"}, {9160, "ice"}, {10060, "snow"}}));
}

TEST(ContentDefs, TracksUnlockOneAfterTheOther) {
    const std::vector<TrackData> all = ContentDefs::tracks();
    EXPECT_TRUE(all[0].unlocked_by_default);
    EXPECT_TRUE(all[1].unlocked_by_default);
    // The chain begins here and reaches back to the first track, passing over practica, which is
    // open from the start. That is why the loop compares neighbours only from index 3.
    EXPECT_EQ(all[2].requires_track, "valle_rojo");
    for (std::size_t i = 3; i < all.size(); ++i) {
        EXPECT_FALSE(all[i].unlocked_by_default) << all[i].id;
        EXPECT_EQ(all[i].requires_track, all[i - 1].id) << all[i].id;
        // Strictly rising, so each further track asks for a larger engine than the one before.
        EXPECT_GT(all[i].required_cc, all[i - 1].required_cc) << all[i].id;
    }
    EXPECT_EQ(track(all, "sky_islands").gravity_scale, 0.8);
    EXPECT_EQ(track(all, "frozen_peaks").wind, -150);
    // These courses leave the field at the record's default, so the expectation follows that
    // default if it changes.
    EXPECT_EQ(track(all, "frozen_peaks").prop_tint, TrackData{}.prop_tint);
    EXPECT_EQ(track(all, "valle_rojo").sky_top, TrackData{}.sky_top);
}

}  // namespace
}  // namespace zk
