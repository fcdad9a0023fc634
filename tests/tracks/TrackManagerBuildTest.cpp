// Building whole tracks: what is built, in which order, named how, and at which level gate.
#include "tracks/TrackManager.h"

#include "core/Log.h"
#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "support/BuiltinContent.h"
#include "TrackRecords.h"
#include "tracks/Checkpoint.h"
#include "tracks/CoinPickup.h"
#include "tracks/FinishLine.h"
#include "tracks/Landmark.h"
#include "tracks/NitroPickup.h"
#include "tracks/SpikeField.h"
#include "tracks/TerrainChunk.h"
#include "tracks/TunnelPass.h"
#include "tracks/UpperRoute.h"
#include "tracks/WaterPool.h"
#include "tracks/WoodRamp.h"
#include "tracks/WorldProp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// Looks at direct children, not deeper ones, and keeps their order. dynamic_cast also accepts
// classes derived from T. The pointers are borrowed from the node and dangle once it is destroyed.
template <class T>
std::vector<T*> children_of(const Node& node) {
    std::vector<T*> out;
    for (const auto& child : node.children()) {
        if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
    }
    return out;
}

std::vector<std::string> names(const Node& node) {
    std::vector<std::string> out;
    for (const auto& child : node.children()) out.push_back(child->name());
    return out;
}

// Owns the track on the heap, so moving a Built leaves the TrackManager where it is and pointers
// into it stay valid. The arrow reaches the TrackManager even through a const Built; helpers that
// take a Node need *t.track instead.
struct Built {
    std::unique_ptr<TrackManager> track = std::make_unique<TrackManager>();
    TrackManager* operator->() const { return track.get(); }
};

Built build(std::shared_ptr<const TrackData> record, const TrackProfile::Terrains& terrains, bool visual = true) {
    Built b;
    b->build(std::move(record), terrains, visual);
    return b;
}

// Builds each catalogue record at each gate level, as stored and unrolled, first with visuals and
// then without. Expectations come largely from the geometry, the record and the first of the two
// builds, so a new track is covered without new numbers here.
TEST(TrackManagerBuild, EveryCatalogueTrackAtEveryGateBaseAndUnrolledWithAndWithoutVisuals) {
    const TrackProfile::Terrains terrains = test::builtin_terrains();
    Renderer renderer(std::make_unique<RecordingBackend>());
    for (int level = 0; level <= TrackData::MAX_ACTIVE_LEVEL; ++level) {
        test::LevelGate gate(level);
        for (const TrackData& record : ContentDefs::tracks()) {
            for (const bool unroll : {false, true}) {
                const auto base = std::make_shared<const TrackData>(record);
                const auto course = unroll ? TrackData::unrolled(base) : base;
                // Filled by the build with visuals and read by the one after it, so true has to
                // stay first in the list below.
                std::size_t tunnels_with_visual = 0;
                for (const bool visual : {true, false}) {
                    const std::string what = record.id + (unroll ? " unrolled" : "") + " at level " +
                                             std::to_string(level) + (visual ? "" : " without visuals");
                    // Read afresh for each build, so a failure names the track, level and mode
                    // that logged the message.
                    const int errors = Log::error_count();
                    const int warnings = Log::warn_count();
                    SceneTree tree;
                    auto* t = tree.root()->make_child<TrackManager>();
                    t->build(course, terrains, visual);
                    renderer.draw(*tree.root(), {1280, 720});  // everything records its drawing once
                    EXPECT_EQ(Log::error_count(), errors) << what;
                    EXPECT_EQ(Log::warn_count(), warnings) << what;
                    const TrackGeometry* geometry = t->geometry();
                    ASSERT_NE(geometry, nullptr) << what;

                    // The chunks cover the profile point by point, sharing their borders.
                    const std::vector<TerrainChunk*> chunks = children_of<TerrainChunk>(*t);
                    ASSERT_FALSE(chunks.empty()) << what;
                    // Neighbouring chunks both hold the point where they meet, so each adds its
                    // points less one: chunks of 6 and 5 points cover 5 + 4 = 9 steps, which is a
                    // profile of 10 points. A gap or a doubled stretch would break the sum.
                    std::size_t covered = 0;
                    for (const TerrainChunk* c : chunks) {
                        covered += c->points().size() - 1;
                        // Chunks are cut at profile points, which need not fall exactly on the
                        // limit, so one may run up to 20 px over.
                        EXPECT_LE(c->points().back().x - c->points().front().x, TrackManager::CHUNK_LENGTH + 20.0)
                            << what;
                    }
                    EXPECT_EQ(covered + 1, t->points().size()) << what;

                    EXPECT_EQ(t->checkpoints().size(), geometry->checkpoint_xs().size()) << what;
                    EXPECT_EQ(t->lap_gates().size(), course->lap_marks.size()) << what;
                    ASSERT_NE(t->finish_line(), nullptr) << what;
                    EXPECT_EQ(t->coins().size(), 0u) << what;
                    // Nitros from the record come first and are numbered by position. Bonus nitros
                    // follow with BONUS_COIN_BASE plus their position in this same list, so the
                    // count does not restart: after two recorded ones the first bonus nitro is
                    // BONUS_COIN_BASE + 2.
                    for (std::size_t i = 0; i < t->nitros().size(); ++i) {
                        const int expected = i < geometry->nitros().size()
                                                 ? static_cast<int>(i)
                                                 : TrackManager::BONUS_COIN_BASE + static_cast<int>(i);
                        EXPECT_EQ(t->nitros()[i]->index(), expected) << what;
                    }
                    for (std::size_t i = 0; i < t->bonus_coins().size(); ++i) {
                        EXPECT_EQ(t->bonus_coins()[i]->index(), TrackManager::BONUS_COIN_BASE + static_cast<int>(i))
                            << what;
                    }
                    // Abysses and tunnel ranges are data kept in both builds, while the SpikeField
                    // and TunnelPass nodes exist only with visuals.
                    const std::size_t spikes = children_of<SpikeField>(*t).size();
                    const std::size_t tunnels = children_of<TunnelPass>(*t).size();
                    if (visual) {
                        EXPECT_EQ(spikes, t->abysses().size()) << what;
                        EXPECT_EQ(tunnels, t->tunnel_ranges().size()) << what;
                        tunnels_with_visual = t->tunnel_ranges().size();
                    } else {
                        EXPECT_EQ(spikes + tunnels, 0u) << what;
                        EXPECT_EQ(t->tunnel_ranges().size(), tunnels_with_visual) << what;
                    }
                }
            }
        }
    }
}

// The ground runs from -800 to 600 px past the finish at 9400, which is 10800 px, so 1600 px
// pieces give six full chunks and a shorter seventh. The deck and its pickups carry different
// numbers, Shortcut0 beside ShortcutCoin1_0, while bridges, spikes and tunnels are named by their
// x. Inserting a new kind of child anywhere in the build changes this list.
TEST(TrackManagerBuild, ChildrenComeInBuildOrderWithTheirNames) {
    auto record = test::plain_track({test::flat(2000), TrackSegment::make(Kind::VALLEY, 900, 600), test::flat(6000)});
    record->nitro_xs = {1200.0f, 9000.0f};
    record->shortcuts = {1000.0f, 700.0f, 0.0f, 0.0f};
    record->bridges = {6000.0f, 300.0f, 0.0f};
    record->tunnels = {7000.0f, 8500.0f, 0.0f};
    const Built t = build(record, test::smooth_terrains());
    const std::vector<std::string> expected = {
        "Chunk00", "Chunk01", "Chunk02", "Chunk03", "Chunk04", "Chunk05", "Chunk06", "Walls", "Checkpoint0",
        "FinishLine", "StartGate", "Nitro0", "Nitro1", "Shortcut0", "ShortcutCoin1_0",
        "ShortcutCoin1_1", "ShortcutCoin1_2", "ShortcutCoin1_3", "ShortcutCoin1_4", "ShortcutCoin1_5",
        "ShortcutCoin1_6", "ShortcutCoin1_7", "ShortcutCoin1_8", "ShortcutCoin1_9", "ShortcutNitro1", "Bridge6000",
        "BridgeCoin6000_0", "BridgeCoin6000_1", "BridgeCoin6000_2", "Spikes2500", "Tunnel7000", "Scenery"};
    EXPECT_EQ(names(*t.track), expected);
}

// After the tunnel come the landmarks and props in record order, then the pool, then the scenery.
// The gate is 2, so the wall and the fourth prop, both at level 3, are left out while the plane at
// level 1 stays. The wood and the coaster are built before the tunnel and are therefore looked up
// by type further down.
TEST(TrackManagerBuild, TheDressingComesAfterTheTunnelsInItsOrderAndOnlyWithVisuals) {
    test::LevelGate gate(2);
    auto record = test::plain_track({test::flat(1000), TrackSegment::make(Kind::WOOD, 500, 150, 1, 1),
                                     test::flat(1000), TrackSegment::make(Kind::COASTER, 1500, 200, 2, 2),
                                     test::flat(1000), TrackSegment::make(Kind::WALL, 500, 300, 1, 3),
                                     test::flat(1000), TrackSegment::make(Kind::PUDDLE, 700, 60), test::flat(2000)});
    record->biome = "oceano";
    record->tunnels = {8000.0f, 8400.0f, 0.0f};
    // kind, x, up, scale, patrol, level: a temple, a plane, a kind past the list, one above the gate.
    record->props = {13.0f, 2000.0f, 0.0f, 0.8f, 0.0f, 0.0f, 2.0f, 3000.5f, 700.0f, 1.0f, 900.0f, 1.0f,
                     25.0f, 4000.0f, 0.0f, 1.0f, 0.0f, 0.0f, 3.0f, 5000.0f, 260.0f, 1.0f, 0.0f, 3.0f};
    const Built t = build(record, test::smooth_terrains());
    std::vector<std::string> dressing;
    bool after_tunnel = false;
    for (const std::string& name : names(*t.track)) {
        // The name is pushed before the flag is updated, so the tunnel itself does not get into
        // the list.
        if (after_tunnel) dressing.push_back(name);
        after_tunnel = after_tunnel || name == "Tunnel8000";
    }
    const std::vector<std::string> expected = {"Landmark13_2000", "Prop2_3000", "Landmark25_4000", "Pool7000",
                                               "Scenery"};
    EXPECT_EQ(dressing, expected);
    const std::vector<WoodRamp*> structures = children_of<WoodRamp>(*t.track);
    ASSERT_EQ(structures.size(), 2u) << "the wall is above the gate";
    EXPECT_EQ(structures[0]->name(), "Structure1500");
    EXPECT_FALSE(structures[0]->coaster);
    EXPECT_EQ(structures[0]->style, "barco");
    EXPECT_EQ(structures[1]->name(), "Structure3000");
    EXPECT_TRUE(structures[1]->coaster) << "a coaster by the sea is still a coaster";
    // The name takes the whole part of x, 3000, while the height is taken over the ground at the
    // exact 3000.5.
    const auto* plane = dynamic_cast<const WorldProp*>(t->find_child("Prop2_3000"));
    ASSERT_NE(plane, nullptr);
    EXPECT_DOUBLE_EQ(plane->patrol, 900.0);
    EXPECT_DOUBLE_EQ(plane->home().y, t->ground_y_at(3000.5) - 700.0);
    const auto* pool = dynamic_cast<const WaterPool*>(t->find_child("Pool7000"));
    ASSERT_NE(pool, nullptr);
    EXPECT_DOUBLE_EQ(pool->x1(), 7700.0);

    const Built bare = build(record, test::smooth_terrains(), false);
    // rfind with position 0 can match only at the start of the name, so this is a prefix test that
    // works whatever number follows the word.
    for (const std::string& name : names(*bare.track)) {
        EXPECT_TRUE(name.rfind("Structure", 0) != 0 && name.rfind("Landmark", 0) != 0 && name.rfind("Prop", 0) != 0 &&
                    name.rfind("Pool", 0) != 0 && name != "Scenery")
            << name << " without visuals";
    }
}

// A landmark has a wide foot but stands at one height. Taking that height at its x would leave the
// downhill side in the air, so the lowest ground under the whole foot is used. A prop has no such
// rule and hangs a fixed distance over the ground at its own x.
TEST(TrackManagerBuild, ALandmarkOnASlopeStandsOnTheLowestGroundUnderItsFootAndAPropAtItsX) {
    // A slope rising 600 px over 1200 px from x 2000 (y grows downwards); a volcano and a plane on it.
    auto record = test::plain_track({test::flat(2000), TrackSegment::make(Kind::SLOPE, 1200, 600), test::flat(4000)});
    record->props = {16.0f, 2900.0f, 0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 2900.0f, 300.0f, 1.0f, 0.0f, 0.0f};
    const Built t = build(record, test::smooth_terrains());
    const auto* volcano = dynamic_cast<const Landmark*>(t->find_child("Landmark16_2900"));
    const auto* plane = dynamic_cast<const WorldProp*>(t->find_child("Prop2_2900"));
    ASSERT_NE(volcano, nullptr);
    ASSERT_NE(plane, nullptr);
    const Rect2 foot = Landmark::extent(Landmark::Kind::VOLCANO);
    // With y growing downwards the lowest ground has the largest y, so the search starts from a
    // very small one and takes the maximum. The ground rises to the right, which puts the lowest
    // spot towards the left edge of the foot, where the sampling begins.
    double lowest = -1e9;
    for (double x = 2900.0 + foot.position.x; x <= 2900.0 + foot.end().x; x += 8.0) lowest = std::max(lowest, t->ground_y_at(x));
    EXPECT_GT(lowest, t->ground_y_at(2900.0) + 100.0) << "the slope falls away under the foot";
    EXPECT_NEAR(volcano->position().y, lowest, 2.0) << "no part of the foot hangs in the air";
    EXPECT_DOUBLE_EQ(plane->home().y, t->ground_y_at(2900.0) - 300.0) << "a world prop keeps its height above its x";
}

TEST(TrackManagerBuild, ChunksCutEvery1600PxAndAtEachZoneStart) {
    auto record = test::plain_track({test::flat(5000)});
    const Built zoneless = build(record, test::smooth_terrains());
    const std::vector<TerrainChunk*> chunks = children_of<TerrainChunk>(*zoneless.track);
    // From -800 to 6100: 1600 px pieces and a shorter last one, all of dirt.
    ASSERT_EQ(chunks.size(), 5u);
    // The starts are -800, 800, 2400, 4000 and 5600, so the last chunk is only 500 px long.
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        EXPECT_EQ(chunks[c]->points().front().x, -800.0 + 1600.0 * c);
        EXPECT_EQ(chunks[c]->terrain().id, "dirt");
    }
    EXPECT_EQ(chunks.back()->points().back().x, 6100.0);

    // The first zone starts at 0, so the 800 px before it become a chunk of their own, in that
    // zone's terrain. After the cut at 3020 the next one comes at 3020 + 1600 = 4620; another at
    // 6220 would lie past the end.
    record->zones = {SurfaceZone::make(0.0, "dirt"), SurfaceZone::make(3010.0, "mud")};
    const Built zoned = build(record, test::smooth_terrains());
    std::vector<double> starts;
    std::vector<std::string> kinds;
    for (const TerrainChunk* c : children_of<TerrainChunk>(*zoned.track)) {
        starts.push_back(c->points().front().x);
        kinds.push_back(c->terrain().id);
    }
    // The zone at 3010 cuts at the first point at or past it (3020), and the count restarts there.
    EXPECT_EQ(starts, (std::vector<double>{-800, 0, 1600, 3020, 4620}));
    EXPECT_EQ(kinds, (std::vector<std::string>{"dirt", "dirt", "dirt", "mud", "mud"}));
}

// A shortcut entry holds x, length, height against the ground, and level. The deck begins 450 px
// after that x, so 1000 gives 1450 and 5000 gives 5450. Bonus nitros and bonus coins are numbered
// separately, so 100003 occurs in both lists; a listener tells them apart by the signal that
// brought the index.
TEST(TrackManagerBuild, DeckAndBridgePickupsCountFrom100000InBuildOrder) {
    auto record = test::plain_track({test::flat(12000)});
    record->nitro_xs = {2000.0f, 3000.0f, 4000.0f};
    record->shortcuts = {1000.0f, 700.0f, 0.0f, 0.0f, 5000.0f, 400.0f, -40.0f, 0.0f};
    record->bridges = {9000.0f, 300.0f, 0.0f};
    const Built t = build(record, test::smooth_terrains());

    // Three recorded nitros and one for each of the two decks; the bridge brings none.
    ASSERT_EQ(t->nitros().size(), 5u);
    EXPECT_EQ(t->nitros()[3]->index(), 100003);
    EXPECT_EQ(t->nitros()[4]->index(), 100004);
    EXPECT_EQ(t->nitros()[3]->position(), Vec2(1450 + 350, -100));

    // 700 px of deck: 10 coins 70 px apart, 70 px over it; 400 px: 5; then the 300 px bridge: 3
    // coins 100 px apart.
    const std::vector<CoinPickup*>& coins = t->bonus_coins();
    // Coins share the length evenly, with half a gap at each end: 400 / 5 = 80 px apart, the first
    // at 5450 + 40. The counts 10, 5 and 3 put the bridge's coins at 15 to 17.
    ASSERT_EQ(coins.size(), 18u);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(coins[k]->position(), Vec2(1450 + 35 + 70 * k, -70)) << k;
    EXPECT_EQ(coins[10]->position(), Vec2(5450 + 40, -40 - 70));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(coins[15 + k]->position(), Vec2(9050 + 100 * k, -80)) << k;
    EXPECT_EQ(coins.back()->index(), 100017);

    // Bridges stand in the same list as the decks, after them, and are told apart by rope.
    ASSERT_EQ(t->shortcuts().size(), 3u);
    EXPECT_FALSE(t->shortcuts()[0]->rope);
    EXPECT_EQ(t->shortcuts()[1]->top_y, -40.0);
    EXPECT_TRUE(t->shortcuts()[2]->rope);
    EXPECT_EQ(t->shortcuts()[2]->x1, 9300.0);
}

// A valley above the gate keeps its length in the course: the first takes up 1500 to 2400 without
// counting as an abyss, so the second still starts at 2400. A deck that is left out takes its
// coins and its nitro with it, which is why the pickup lists are empty.
TEST(TrackManagerBuild, FeaturesAboveTheLevelGateAreLeftOut) {
    auto record = test::plain_track({test::flat(1000), TrackSegment::make(Kind::VALLEY, 900, 600, 1, 2),
                                     TrackSegment::make(Kind::VALLEY, 900, 700, 1, 0), test::flat(4000)});
    record->shortcuts = {3500.0f, 700.0f, 0.0f, 2.0f};
    record->bridges = {4500.0f, 400.0f, 3.0f};
    record->tunnels = {5000.0f, 6000.0f, 1.0f, 6200.0f, 7000.0f, 0.0f};
    test::LevelGate gate(0);
    const Built t = build(record, test::smooth_terrains());
    EXPECT_TRUE(t->shortcuts().empty());
    EXPECT_TRUE(t->bonus_coins().empty());
    EXPECT_TRUE(t->nitros().empty());
    ASSERT_EQ(t->abysses().size(), 1u);
    EXPECT_EQ(t->abysses()[0].x0, 2400.0);
    EXPECT_EQ(children_of<SpikeField>(*t.track).size(), 1u);
    ASSERT_EQ(t->tunnel_ranges().size(), 1u);
    EXPECT_EQ(t->tunnel_ranges()[0].x0, 6200.0);
}

// Levels are integers stored as floats: an entry counts by its whole part, and a value no int
// holds saturates instead of being cast.
TEST(TrackManagerBuild, PackedEntriesCountByTheWholePartOfTheirLevel) {
    // Each triple is start, end and level, and the gate is 1. Levels 1.5 and 1.999 count as 1 and
    // are built, 2.0 is not, and -0.5 counts as 0. 3e9 saturates to the largest int, above the
    // gate, and -3e9 to the smallest, below it. C++ leaves a direct cast of such floats to int
    // undefined, so the clamping has to come first.
    auto record = test::plain_track({test::flat(9000)});
    record->tunnels = {1000.0f, 1100.0f, 1.5f, 2000.0f, 2100.0f, 1.999f, 3000.0f, 3100.0f, 2.0f,
                       4000.0f, 4100.0f, -0.5f, 5000.0f, 5100.0f, 3e9f, 6000.0f, 6100.0f, -3e9f};
    test::LevelGate gate(1);
    const Built t = build(record, test::smooth_terrains(), false);
    std::vector<double> built;
    for (const auto& range : t->tunnel_ranges()) built.push_back(range.x0);
    EXPECT_EQ(built, (std::vector<double>{1000.0, 2000.0, 4000.0, 6000.0}));
}

// The lap gate stands where the second lap begins, at 500 + 3000 = 3500, and bears the number of
// the lap it opens. It counts as a start gate, as does the separate one at 310, 50 px past the
// spawn; the finish line does not.
TEST(TrackManagerBuild, AnUnrolledTwoLapTrackGetsOneLapGateNumberedTwo) {
    auto record = test::plain_track({test::flat(3000)});
    record->laps = 2;
    const Built t = build(TrackData::unrolled(record), test::smooth_terrains());
    ASSERT_EQ(t->lap_gates().size(), 1u);
    EXPECT_EQ(t->lap_gates()[0]->name(), "LapGate2");
    EXPECT_EQ(t->lap_gates()[0]->label(), "LAP 2");
    EXPECT_TRUE(t->lap_gates()[0]->is_start());
    EXPECT_EQ(t->lap_gates()[0]->position().x, 3500.0);
    EXPECT_TRUE(t->start_gate()->is_start());
    EXPECT_EQ(t->start_gate()->position(), Vec2(310, 0));
    EXPECT_FALSE(t->finish_line()->is_start());
    EXPECT_EQ(t->finish_line()->position().x, t->finish_x());
}

// What changes the ride or reports a touch has to survive a build without visuals. The two nitros
// are the recorded one and the deck's, and the ten coins belong to the 700 px deck. The abyss and
// the tunnel remain as ranges although their nodes are gone.
TEST(TrackManagerBuild, WithoutVisualsOnlyWhatPhysicsAndTriggersNeed) {
    auto record = test::plain_track({test::flat(1000), TrackSegment::make(Kind::VALLEY, 900, 600), test::flat(6000)});
    record->nitro_xs = {1200.0f};
    record->shortcuts = {3500.0f, 700.0f, 0.0f, 0.0f};
    record->tunnels = {5000.0f, 6500.0f, 0.0f};
    const Built t = build(record, test::smooth_terrains(), false);
    EXPECT_FALSE(t->with_visual());
    const std::vector<TerrainChunk*> chunks = children_of<TerrainChunk>(*t.track);
    ASSERT_FALSE(chunks.empty());
    for (const TerrainChunk* c : chunks) {
        ASSERT_EQ(c->shapes().size(), 1u);
        EXPECT_EQ(c->shapes()[0].kind, Shape2D::Kind::POLYLINE);
        EXPECT_EQ(c->child_count(), 0u) << "no crust or decoration";
    }
    const auto* walls = dynamic_cast<StaticBody2D*>(t.track->find_child("Walls"));
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->shapes().size(), 2u);
    EXPECT_EQ(t->checkpoints().size(), 1u);
    EXPECT_EQ(t->nitros().size(), 2u);
    EXPECT_EQ(t->bonus_coins().size(), 10u);
    EXPECT_EQ(t->shortcuts().size(), 1u);
    EXPECT_EQ(t->abysses().size(), 1u);
    EXPECT_EQ(t->tunnel_ranges().size(), 1u);
    EXPECT_TRUE(children_of<SpikeField>(*t.track).empty());
    EXPECT_TRUE(children_of<TunnelPass>(*t.track).empty());
}

// A zone that names a terrain outside the given list gets the first entry of that list, mud here,
// and not a fixed default. With an empty list there is no first entry, and the chunks report dirt.
TEST(TrackManagerBuild, AnUnknownZoneTerrainIsLoggedAndTheFirstOneUsed) {
    auto record = test::plain_track({test::flat(3000)});
    record->zones = {SurfaceZone::make(0.0, "lava_glass")};
    const int errors = Log::error_count();
    const Built t = build(record, test::smooth_terrains({"mud", "rock"}));
    EXPECT_GT(Log::error_count(), errors);
    for (const TerrainChunk* c : children_of<TerrainChunk>(*t.track)) EXPECT_EQ(c->terrain().id, "mud");

    const Built bare = build(record, {});
    for (const TerrainChunk* c : children_of<TerrainChunk>(*bare.track)) EXPECT_EQ(c->terrain().id, "dirt");
}

// A null record logs an error but does not use up the one build: the second call succeeds without
// logging, and the third is refused, which makes two errors in all.
TEST(TrackManagerBuild, BuildsOnceAndNeverFromNothing) {
    Built t;
    const int errors = Log::error_count();
    t->build(nullptr, test::smooth_terrains());
    EXPECT_EQ(Log::error_count(), errors + 1);
    EXPECT_EQ(t->geometry(), nullptr);
    EXPECT_EQ(t->surface_at(100.0, -10.0).ground_y, 0.0);

    t->build(test::plain_track({test::flat(1000)}), test::smooth_terrains());
    // The refused course would need four chunks where this one needs two, so the child count would
    // show it if the third call had built anything.
    const std::size_t children = t.track->child_count();
    t->build(test::plain_track({test::flat(3000)}), test::smooth_terrains());
    EXPECT_EQ(Log::error_count(), errors + 2);
    EXPECT_EQ(t.track->child_count(), children);
}

}  // namespace
}  // namespace zk
