// The roadside scenery: the hash walk places the same props on every build, keeps clear of the
// start, the finish, puddles and steep ground, files props into 800 px cells, and picks kinds by
// biome or, where the biome has no row, by the terrain under the spot.
#include "tracks/Scenery.h"

#include "TrackRecords.h"
#include "support/BuiltinContent.h"
#include "tracks/SceneryArt.h"
#include "tracks/TrackGeometry.h"
#include "tracks/TrackProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// Flattens the cells into one list, in the map's order of index and then in each cell's own order.
// The tests below read the result as running from the least x to the greatest, so both orders
// matter.
std::vector<SceneryCell::Prop> props_of(const Scenery& scenery) {
    std::vector<SceneryCell::Prop> out;
    for (const auto& [index, cell] : scenery.cells()) out.insert(out.end(), cell->props.begin(), cell->props.end());
    return out;
}

TEST(Scenery, TheWalkPlacesTheSamePropsOnEveryBuild) {
    const auto track = test::builtin_track("sakura_peaks");
    const TrackGeometry geometry = TrackGeometry::build(track, test::builtin_terrains());
    Scenery first, second;
    first.build(geometry, *track);
    second.build(geometry, *track);
    const std::vector<SceneryCell::Prop> props = props_of(first);
    // Without a floor on the count, two empty builds would compare equal and the loop below would
    // have nothing to match.
    ASSERT_GT(props.size(), 100u);
    EXPECT_EQ(props, props_of(second));
    // The walk, written out: every spot's fate and step from the hash of its x alone.
    std::size_t n = 0;
    // A step is 0.75 to 1.65 times STEP for a hash from 0 to 1. The x is summed up in the same way
    // as in the build, because the comparison below is for exact equality.
    for (double x = geometry.points().front().x + Scenery::WALK_LEAD; x < geometry.finish_x() + Scenery::WALK_TAIL;
         x += Scenery::STEP * (0.75 + 0.9 * Scenery::_h(x, 4.0))) {
        // A spot without a prop is simply passed over, and n moves on only at a match. One prop
        // off the walk would therefore hold n at its index for good, and the final count would
        // fall short.
        if (n < props.size() && props[n].p.x == x) {
            EXPECT_DOUBLE_EQ(props[n].s, 0.8 + 0.7 * Scenery::_h(x, 3.0));
            // Kind, size and step use the salts 2, 3 and 4, so one x gives three separate numbers.
            EXPECT_EQ(props[n].k, Scenery::_pick_biome("sakura", Scenery::_terrain_id(*track, x), Scenery::_h(x, 2.0)));
            ++n;
        }
    }
    EXPECT_EQ(n, props.size()) << "a prop off the walk's spots";
}

TEST(Scenery, PropsKeepClearOfStartFinishPuddlesAndSteepGround) {
    auto record = test::plain_track({test::flat(3000), TrackSegment::make(Kind::PUDDLE, 800, 60), test::flat(1500),
                                     TrackSegment::make(Kind::RAMP, 300, 400), test::flat(3000)});
    const TrackGeometry geometry = TrackGeometry::build(record, test::smooth_terrains());
    // The pool is read by index next, so there must be exactly one, from the single PUDDLE
    // segment.
    ASSERT_EQ(geometry.pools().size(), 1u);
    const TrackGeometry::Pool pool = geometry.pools()[0];
    Scenery scenery;
    scenery.build(geometry, *record);
    const std::vector<SceneryCell::Prop> props = props_of(scenery);
    ASSERT_GT(props.size(), 25u);
    for (const SceneryCell::Prop& p : props) {
        const double x = p.p.x;
        EXPECT_GT(std::abs(x - TrackGeometry::SPAWN_X), 220.0) << x;
        EXPECT_GT(std::abs(x - geometry.finish_x()), 260.0) << x;
        // The margin of 60 px applies outside both ends of the pool, and a prop exactly on the
        // margin is allowed.
        EXPECT_FALSE(x > pool.x0 - 60.0 && x < pool.x1 + 60.0) << x;
        EXPECT_LT(std::abs(TrackProfile::slope_angle_at(geometry.points(), x, 30.0)), 0.55) << x;
        // y grows downward, so the 3 px sink the foot of the prop slightly into the ground.
        EXPECT_DOUBLE_EQ(p.p.y, TrackProfile::height_at(geometry.points(), x) + 3.0);
        EXPECT_GE(p.s, 0.8);
        EXPECT_LT(p.s, 1.5);
    }
    EXPECT_LT(props.front().p.x, 0.0) << "the run-in is dressed too";
    EXPECT_GT(props.back().p.x, geometry.finish_x()) << "and the run-out";
    for (const auto& [index, cell] : scenery.cells()) {
        ASSERT_FALSE(cell->props.empty());
        // The division has to round down, not toward zero: x = -100 gives -0.125 and belongs to
        // cell -1, whereas truncation would file it with x = 100 in cell 0.
        for (const SceneryCell::Prop& p : cell->props) EXPECT_EQ(static_cast<int>(std::floor(p.p.x / 800.0)), index);
    }
    EXPECT_LT(scenery.cells().begin()->first, 0) << "run-in props go into negative cells";
}

TEST(Scenery, KindsComeFromTheBiomeOrElseTheTerrain) {
    struct Case {
        const char* biome;
        const char* terrain;
        double r;
        const char* kind;
    };
    // Rows with an empty biome are decided by the terrain, and with both names empty there is
    // still a kind: at 0.6 sand gives a rock, no terrain gives tires.
    const Case cases[] = {
        {"valle", "dirt", 0.0, "tree"},         {"valle", "sand", 0.2, "flowers"},
        {"valle", "dirt", 0.95, "rock"},        {"navidad", "dirt", 0.45, "snowman"},
        {"halloween", "dirt", 0.6, "rock"},     {"cavernas", "rock", 0.99, "lamp"},
        {"oceano", "mud", 0.5, "kelp"},         {"estadio", "dirt", 0.9, "sign"},
        {"", "sand", 0.6, "rock"},              {"", "mud", 0.1, "reeds"},
        {"marte", "rock", 0.7, "shrub"},        {"", "dirt", 0.1, "cactus"},
        {"", "ice", 0.9, "sign"},               {"", "", 0.6, "tires"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scenery::_pick_biome(c.biome, c.terrain, c.r), c.kind) << c.biome << "/" << c.terrain << " " << c.r;
    }
    // Every kind any row can give is one the drawing knows.
    const std::span<const std::string_view> kinds = SceneryArt::kinds();
    // The exact number is pinned, so adding or removing a kind in the drawing means changing it
    // here too.
    EXPECT_EQ(kinds.size(), 34u);
    // Each name is passed as biome and as terrain at once, which lets the terrain names at the end
    // go through the same loop as the biomes.
    for (const char* biome : {"valle", "desierto", "nieve", "noche", "selva", "cavernas", "cielo", "piramide",
                              "fabrica", "oceano", "volcan", "otono", "sakura", "sabana", "luna", "ciudad", "playa",
                              "estadio", "", "sand", "mud", "rock"}) {
        // Steps of 0.01 sweep the whole range of the roll; a kind given a narrower band than that
        // could be stepped over.
        for (double r = 0.0; r < 1.0; r += 0.01) {
            const std::string_view kind = Scenery::_pick_biome(biome, biome, r);
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << biome << " " << r << ": " << kind;
        }
    }
}

TEST(Scenery, TheTerrainAtXIsTheLastZoneStartedThere) {
    auto record = test::plain_track({test::flat(3000)});
    EXPECT_EQ(Scenery::_terrain_id(*record, 100.0), "dirt");
    // The starts are deliberately unsorted here: at 2500 all three zones have begun, and rock is
    // returned although sand's start at 2000 is nearer.
    record->zones = {{0.0, "mud"}, {2000.0, "sand"}, {1000.0, "rock"}};
    // Ahead of the first zone's start the answer is the same "dirt" as for a track without zones.
    EXPECT_EQ(Scenery::_terrain_id(*record, -10.0), "dirt");
    EXPECT_EQ(Scenery::_terrain_id(*record, 500.0), "mud");
    EXPECT_EQ(Scenery::_terrain_id(*record, 2500.0), "rock") << "the last in list order wins";
}

}  // namespace
}  // namespace zk
