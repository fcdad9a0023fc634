// What the race asks a built track: the ride surface, the hazard tests, respawns, and the gates'
// and pickups' reports relayed and reset.
#include "tracks/TrackManager.h"

#include "TrackRecords.h"
#include "tracks/Checkpoint.h"
#include "tracks/CoinPickup.h"
#include "tracks/FinishLine.h"
#include "tracks/NitroPickup.h"
#include "tracks/TrackObjectsFixture.h"
#include "tracks/TunnelPass.h"
#include "tracks/UpperRoute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// These positions follow from ride_track() and have to change with it. A deck starts 450 px after
// the x of its shortcut entry: 960 + 450 = 1410, and its 1400 px end at 2810.
constexpr double DECK_X0 = 1410.0, DECK_X1 = 2810.0, DECK_TOP = -60.0;  // 60 px over flat ground at 0
// The entry's height of -50 counts from the ground at 100, which puts the top at 50. The climb
// from 5000 to 5600 ends at -100, higher than this deck.
constexpr double LOW_DECK_X0 = 4800.0, LOW_DECK_X1 = 5100.0, LOW_DECK_TOP = 50.0;  // before a climb
// Each tunnel reaches 200 px past both sides of its valley. Of the two dips, just the deeper one
// leaves enough headroom for a ceiling hit.
constexpr double TUNNEL_X0 = 6800.0, TUNNEL_X1 = 10200.0;            // over a 480 px dip
constexpr double LOW_TUNNEL_X0 = 10800.0, LOW_TUNNEL_X1 = 14200.0;   // over a 300 px dip
constexpr double ABYSS_X0 = 16200.0, ABYSS_X1 = 17400.0;             // 600 deep, rim at 100
constexpr double BRIDGE_X0 = 18700.0, BRIDGE_X1 = 19300.0;           // over a dip in the mud
// Lies before the bridge, so the bridge stands in the mud zone.
constexpr double MUD_X = 18000.0;
constexpr double RIDE = 40.0;

// The number beside each piece is the x where it starts: 500 plus the lengths before it. Changing
// one length moves everything after it, while the decks, the bridge, the tunnels and the mud zone
// stay at their fixed x and would no longer line up with the ground they are meant for.
std::shared_ptr<TrackData> ride_track() {
    auto t = test::plain_track({
        test::flat(2500),                              // 500: flat at 0, under the deck
        TrackSegment::make(Kind::DROP, 200, -100),     // 3000: down to 100
        test::flat(1800),                              // 3200
        TrackSegment::make(Kind::SLOPE, 600, 200),     // 5000: up to -100
        test::flat(1400),                              // 5600
        TrackSegment::make(Kind::VALLEY, 3000, 480),   // 7000
        test::flat(1000),                              // 10000
        TrackSegment::make(Kind::VALLEY, 3000, 300),   // 11000
        test::flat(1000),                              // 14000
        TrackSegment::make(Kind::DROP, 200, -200),     // 15000: down to 100
        test::flat(1000),                              // 15200
        TrackSegment::make(Kind::VALLEY, 1200, 600),   // 16200: the abyss
        test::flat(1300),                              // 17400
        TrackSegment::make(Kind::VALLEY, 600, 200),    // 18700: under the bridge
        test::flat(2000),                              // 19300
    });
    t->checkpoint_spacing = 1000.0;  // 1500 and 2500 lie over the deck
    t->zones = {SurfaceZone::make(0.0, "dirt"), SurfaceZone::make(MUD_X, "mud")};
    t->shortcuts = {960.0f, 1400.0f, -60.0f, 0.0f, 4350.0f, 300.0f, -50.0f, 0.0f};
    t->bridges = {static_cast<float>(BRIDGE_X0), 600.0f, 0.0f};
    t->tunnels = {static_cast<float>(TUNNEL_X0), static_cast<float>(TUNNEL_X1), 0.0f,
                  static_cast<float>(LOW_TUNNEL_X0), static_cast<float>(LOW_TUNNEL_X1), 0.0f};
    return t;
}

// Each test gets a freshly built track under the fixture's track node, and uses the base class's
// chassis and wheel to touch things. The signal handlers store indices in order of arrival, so a
// test can check what reported, in which order and how often.
class TrackRide : public test::TrackObjectsTest {
protected:
    TrackRide() {
        manager = track->make_child<TrackManager>();
        manager->build(ride_track(), test::smooth_terrains());
        manager->checkpoint_reached.connect([this](int index, Chassis* c) {
            reached.push_back(index);
            EXPECT_EQ(c, chassis);
        });
        manager->coin_collected.connect([this](int index) { coins.push_back(index); });
        manager->nitro_collected.connect([this](int index) { nitros.push_back(index); });
        manager->finish_crossed.connect([this](Chassis*) { ++finishes; });
    }

    // Open ground from surface_at is compared with this smoothed profile, while ramp ends and deck
    // respawns are worked out from ground_y_at. A check has to use the matching helper, above all
    // where it compares exactly.
    double ground(double x) const { return TrackProfile::smooth_at(manager->points(), x).y; }
    double height(double x) const { return manager->ground_y_at(x); }
    // Index of the first checkpoint at x.
    int checkpoint_at(double x) const {
        // The x must match exactly, which works for values on the spacing grid such as 3500. If
        // none matches, the result equals the number of checkpoints, an index that
        // respawn_transform answers with the spawn.
        const TrackGeometry* g = manager->geometry();
        if (g == nullptr) return -1;
        const std::vector<double>& xs = g->checkpoint_xs();
        return static_cast<int>(std::find(xs.begin(), xs.end(), x) - xs.begin());
    }

    TrackManager* manager = nullptr;
    std::vector<int> reached, coins, nitros;
    int finishes = 0;
};

// With y growing downwards, (0, -1) points straight up.
void expect_level(const SurfaceHit& hit) {
    EXPECT_DOUBLE_EQ(hit.normal.x, 0.0);
    EXPECT_DOUBLE_EQ(hit.normal.y, -1.0);
}

// The normal is (dy_dx, -1) scaled to length 1. At 9000 the valley from 7000 to 10000 is climbing
// again, so dy_dx is negative and the normal leans back to the left. A zone holds from its own x
// onwards, and anything before the first zone takes that zone's terrain.
TEST_F(TrackRide, OpenGroundIsTheSmoothedProfileWithItsNormalAndZone) {
    for (const double x : {300.0, 3500.0, 8000.0, 9000.0, 17000.0}) {
        const TrackProfile::Smooth s = TrackProfile::smooth_at(manager->points(), x);
        const SurfaceHit hit = manager->surface_at(x, s.y - 500.0);
        EXPECT_DOUBLE_EQ(hit.ground_y, s.y) << x;
        const Vec2 n = Vec2{s.dy_dx, -1.0}.normalized();
        EXPECT_NEAR(hit.normal.x, n.x, 1e-12) << x;
        EXPECT_NEAR(hit.normal.y, n.y, 1e-12) << x;
        EXPECT_LT(hit.normal.y, 0.0);
        EXPECT_EQ(hit.terrain_id, "dirt") << x;
    }
    EXPECT_LT(manager->surface_at(9000.0, -1000.0).normal.x, 0.0) << "up and back where the ground climbs";
    EXPECT_EQ(manager->surface_at(MUD_X - 1.0, 0.0).terrain_id, "dirt");
    EXPECT_EQ(manager->surface_at(MUD_X, 0.0).terrain_id, "mud");
    EXPECT_EQ(manager->surface_at(-500.0, 0.0).terrain_id, "dirt") << "before the first zone";
}

// The second argument is the height one step earlier, which tells a landing from a ride
// underneath. From y = -36, 24 px under the top, the deck at -60 still counts; from -30 the ground
// does. The deck's left end at 1410 belongs to it.
TEST_F(TrackRide, ADeckCarriesOnlyWhatComesFromAbove) {
    const double x = 2000.0;
    // Landing from above, and still within 24 px under the top one step before.
    for (const double from : {-400.0, DECK_TOP, DECK_TOP + 24.0}) {
        const SurfaceHit hit = manager->surface_at(x, from);
        EXPECT_EQ(hit.ground_y, DECK_TOP) << from;
        expect_level(hit);
        EXPECT_EQ(hit.terrain_id, "dirt");
    }
    // A wheel riding 30 px under the deck gets the ground.
    EXPECT_EQ(manager->surface_at(x, DECK_TOP + 30.0).ground_y, ground(x));
    EXPECT_EQ(manager->surface_at(DECK_X0 - 1.0, -400.0).ground_y, ground(DECK_X0 - 1.0));
    EXPECT_EQ(manager->surface_at(DECK_X0, -400.0).ground_y, DECK_TOP);
}

// The ramp is a straight line from the deck's end to the ground EXIT_RUN further on, so its middle
// lies halfway between the two heights. The drop is asserted first because the rest of the test
// has no meaning without a ramp.
TEST_F(TrackRide, TheExitRampRunsStraightDownToTheGround) {
    const double end = DECK_X1 + UpperRoute::EXIT_RUN;
    const double g = height(end);
    ASSERT_GT(g - DECK_TOP, UpperRoute::MIN_EXIT_DROP);
    const SurfaceHit mid = manager->surface_at(DECK_X1 + 0.5 * UpperRoute::EXIT_RUN, -400.0);
    EXPECT_DOUBLE_EQ(mid.ground_y, 0.5 * (DECK_TOP + g));
    const Vec2 n = Vec2{(g - DECK_TOP) / UpperRoute::EXIT_RUN, -1.0}.normalized();
    EXPECT_DOUBLE_EQ(mid.normal.x, n.x);
    EXPECT_DOUBLE_EQ(mid.normal.y, n.y);
    EXPECT_GT(mid.normal.x, 0.0) << "tilted down to the right";
    // It ends on the ground, and beyond only the ground counts.
    EXPECT_NEAR(manager->surface_at(end, -400.0).ground_y, g, 1e-9);
    EXPECT_EQ(manager->surface_at(end + 1.0, -400.0).ground_y, ground(end + 1.0));
    // Coming from under the ramp, the ground.
    const double under = DECK_X1 + 100.0;
    EXPECT_EQ(manager->surface_at(under, ground(under) - 2.0).ground_y, ground(under));
}

// Ramp and ground both climb here, and the ground is the higher of the two on part of the way. The
// smaller y is on top and carries the wheel. Starting from y = -1000 keeps the rule about coming
// from above out of the result. Both counters must end above zero, or one branch went untested.
TEST_F(TrackRide, ARampRisingToHigherGroundCountsOnlyWhileAboveIt) {
    const UpperRoute& deck = *manager->shortcuts()[1];
    ASSERT_EQ(deck.x0, LOW_DECK_X0);
    ASSERT_EQ(deck.top_y, LOW_DECK_TOP);
    const double end = LOW_DECK_X1 + UpperRoute::EXIT_RUN;
    ASSERT_LT(height(end), LOW_DECK_TOP) << "the ground ahead lies above the deck";
    const auto ramp = [&](double x) {
        return LOW_DECK_TOP + (height(end) - LOW_DECK_TOP) * (x - LOW_DECK_X1) / UpperRoute::EXIT_RUN;
    };
    int on_ramp = 0, on_ground = 0;
    for (double x = LOW_DECK_X1 + 10.0; x < end; x += 10.0) {
        const double y = manager->surface_at(x, -1000.0).ground_y;
        if (ramp(x) < ground(x)) {
            EXPECT_NEAR(y, ramp(x), 1e-9) << x;
            ++on_ramp;
        } else {
            EXPECT_EQ(y, ground(x)) << x;
            ++on_ground;
        }
    }
    EXPECT_GT(on_ramp, 0);
    EXPECT_GT(on_ground, 0);
}

// The rope deck lies level with the rim at 100, over a dip of 200 px. Its height comes from the
// bridge, its terrain from the zone at that x.
TEST_F(TrackRide, ABridgeKeepsTheTerrainOfTheZoneBelow) {
    const SurfaceHit hit = manager->surface_at(0.5 * (BRIDGE_X0 + BRIDGE_X1), 0.0);
    EXPECT_EQ(hit.ground_y, 100.0);
    expect_level(hit);
    EXPECT_EQ(hit.terrain_id, "mud");
}

// Unlike a deck, the roof carries nothing: a start 300 px above it and one 10 px below it both
// give the valley floor.
TEST_F(TrackRide, TheTunnelSlabIsNotGround) {
    const double x = 0.5 * (TUNNEL_X0 + TUNNEL_X1);
    const double roof = TunnelPass::ceiling_y(manager->points(), x, TUNNEL_X0, TUNNEL_X1);
    EXPECT_EQ(manager->surface_at(x, roof - 300.0).ground_y, ground(x));
    EXPECT_EQ(manager->surface_at(x, roof + 10.0).ground_y, ground(x));
}

TEST_F(TrackRide, AbyssAndSpikesAtTheirDepths) {
    ASSERT_EQ(manager->abysses().size(), 1u);
    const TrackManager::Abyss& a = manager->abysses()[0];
    EXPECT_EQ(a.x0, ABYSS_X0);
    EXPECT_EQ(a.x1, ABYSS_X1);
    EXPECT_EQ(a.rim, 100.0);
    EXPECT_EQ(a.depth, 600.0);
    // The limit lies 330 px below the rim, 0.55 of the 600 px depth. A point has to be strictly
    // below it to count, so 430.5 is inside and 430 is not.
    EXPECT_DOUBLE_EQ(a.y, 430.0);

    const double mid = 0.5 * (ABYSS_X0 + ABYSS_X1);
    EXPECT_TRUE(manager->is_in_abyss({mid, 430.5}));
    EXPECT_FALSE(manager->is_in_abyss({mid, 430.0}));
    EXPECT_FALSE(manager->is_in_abyss({ABYSS_X0, 900.0})) << "the ends are not inside";
    EXPECT_FALSE(manager->is_in_abyss({ABYSS_X1 + 1.0, 900.0}));

    // The deep floor (270 px or more below the rim) hurts within 52 px above it.
    const double floor = height(mid);
    ASSERT_GE(floor, 100.0 + 270.0);
    EXPECT_TRUE(manager->is_on_spikes({mid, floor - 51.0}));
    EXPECT_FALSE(manager->is_on_spikes({mid, floor - 53.0}));
    // Walks in 20 px steps to the last sample whose floor is less than 270 px below the rim. The
    // next step reaches y = 370, so the check two steps on is clearly over deep floor. The walk
    // ends because the floor at the middle was asserted to be that deep.
    double shallow = ABYSS_X0 + 20.0;
    while (height(shallow + 20.0) < 370.0) shallow += 20.0;
    EXPECT_FALSE(manager->is_on_spikes({shallow, height(shallow) - 10.0})) << "the floor at " << shallow;
    EXPECT_TRUE(manager->is_on_spikes({shallow + 40.0, height(shallow + 40.0) - 10.0}));
    EXPECT_FALSE(manager->is_on_spikes({1000.0, 100.0})) << "no abyss here";
}

// A hit needs more than CEILING_MIN_HEADROOM under the roof at that x, and a point higher than a
// line about 120 px below the roof. There is no upper limit, so a body that has passed through the
// roof is still caught, even 500 px above it.
TEST_F(TrackRide, CeilingHitsOnlyUnderARoofWithRoomForARider) {
    const std::span<const Vec2> pts = manager->points();
    const double x = 0.5 * (TUNNEL_X0 + TUNNEL_X1);
    ASSERT_GT(TunnelPass::headroom(pts, x, TUNNEL_X0, TUNNEL_X1), TrackManager::CEILING_MIN_HEADROOM);
    const double roof = TunnelPass::ceiling_y(pts, x, TUNNEL_X0, TUNNEL_X1);
    EXPECT_TRUE(manager->is_hitting_ceiling({x, roof + 119.0}));
    EXPECT_FALSE(manager->is_hitting_ceiling({x, roof + 121.0}));
    EXPECT_TRUE(manager->is_hitting_ceiling({x, roof - 500.0}));
    EXPECT_FALSE(manager->is_hitting_ceiling({TUNNEL_X0, roof})) << "not at the end itself";
    EXPECT_FALSE(manager->is_hitting_ceiling({TUNNEL_X0 + 20.0, -1000.0})) << "no room under the roof there";

    // A stretch whose headroom never exceeds 200 px never reports a hit, at any height.
    double most = 0.0;
    // Sweeps the shallower tunnel every 20 px along and every 25 px down to the ground. The lower
    // bound on the largest headroom then shows that there was a roof with space under it, so the
    // sweep was not empty.
    for (double px = LOW_TUNNEL_X0; px <= LOW_TUNNEL_X1; px += 20.0) {
        most = std::max(most, TunnelPass::headroom(pts, px, LOW_TUNNEL_X0, LOW_TUNNEL_X1));
        for (double y = -1000.0; y < height(px); y += 25.0) ASSERT_FALSE(manager->is_hitting_ceiling({px, y})) << px;
    }
    EXPECT_GT(most, 40.0);
    EXPECT_LE(most, TrackManager::CEILING_MIN_HEADROOM);
}

// The checkpoint at 3500 was not reached on a deck, so the pose is the ground one 60 px before it.
// A negative index, or one at or past the count, gives the spawn.
TEST_F(TrackRide, RespawnBeforeTheCheckpointOrAtTheSpawn) {
    const TrackGeometry* geometry = manager->geometry();
    ASSERT_NE(geometry, nullptr);
    const TrackGeometry& g = *geometry;
    const int index = checkpoint_at(3500.0);
    const Transform2D xf = manager->respawn_transform(index, RIDE);
    EXPECT_EQ(xf.origin.x, 3500.0 - 60.0);
    EXPECT_EQ(xf, g.ground_transform_at(3440.0, RIDE));
    for (const int out : {-1, -7, g.checkpoint_count(), 1000}) {
        EXPECT_EQ(manager->respawn_transform(out, RIDE), manager->spawn_transform(RIDE)) << out;
    }
    EXPECT_EQ(manager->spawn_transform(RIDE).origin.x, TrackManager::SPAWN_X);
    EXPECT_EQ(manager->start_x(), 260.0);
}

// Reaching a checkpoint remembers the deck under the chassis. The respawn then shifts the ground
// pose by the deck's height over the ground: -46 - 60 = -106 at x = 2440. A spot close to a deck
// end does not qualify: 1440 is just 30 px inside 1410, so that respawn stays on the ground.
TEST_F(TrackRide, ACheckpointReachedOnADeckRespawnsOnItUntilReset) {
    const int well_inside = checkpoint_at(2500.0);  // respawn at 2440, well inside the deck
    const int near_end = checkpoint_at(1500.0);     // respawn at 1440, 30 px inside its left end
    move(*chassis, {1500.0, DECK_TOP - 50.0});
    move(*chassis, {2500.0, DECK_TOP - 50.0});
    EXPECT_EQ(reached, (std::vector<int>{near_end, well_inside}));
    EXPECT_EQ(manager->deck_of_checkpoint(well_inside), manager->shortcuts()[0]);

    const Transform2D on_deck = manager->respawn_transform(well_inside, RIDE);
    const TrackGeometry* geometry = manager->geometry();
    ASSERT_NE(geometry, nullptr);
    const Transform2D on_ground = geometry->respawn_transform(well_inside, RIDE);
    EXPECT_EQ(on_deck.origin.x, 2440.0);
    EXPECT_DOUBLE_EQ(on_deck.origin.y, on_ground.origin.y + DECK_TOP - height(2440.0));
    EXPECT_EQ(on_deck.rotation(), 0.0);
    EXPECT_EQ(manager->respawn_transform(near_end, RIDE), geometry->respawn_transform(near_end, RIDE));

    manager->reset_checkpoints();
    EXPECT_EQ(manager->deck_of_checkpoint(well_inside), nullptr);
    EXPECT_EQ(manager->respawn_transform(well_inside, RIDE), on_ground);

    // Reached again on the ground below the deck: the ground is remembered.
    move(*chassis, AWAY);
    // y = -10 is 50 px below the deck's top, so no deck is remembered. The move away before it
    // lets the chassis enter the gate anew.
    move(*chassis, {2500.0, -10.0});
    EXPECT_EQ(reached.back(), well_inside);
    EXPECT_EQ(manager->deck_of_checkpoint(well_inside), nullptr);
}

TEST_F(TrackRide, GatesAndPickupsReportOnceForTheChassisUntilReset) {
    // Spots where the chassis touches one thing only: the deck's last coin and its nitro from
    // just above, and a gate away from both.
    const UpperRoute& deck = *manager->shortcuts()[0];
    // The deck's 20 coins stand 70 px apart, which puts the last at 1410 + 35 + 19 * 70 = 2775,
    // away from the nitro over the deck's middle at 2110 and from the checkpoint at 2500.
    const CoinPickup& last_coin = *manager->bonus_coins()[19];
    ASSERT_EQ(last_coin.index(), TrackManager::BONUS_COIN_BASE + 19);
    const Vec2 coin = last_coin.position() + Vec2{0.0, -40.0};
    const Vec2 nitro = manager->nitros()[0]->position() + Vec2{0.0, -50.0};
    const double finish = manager->finish_x();
    // Going AWAY before each spot makes every visit a fresh entry, so a missing second report is
    // due to the once-only rule and not to the body having stayed in contact.
    const auto pass_all = [&](KinematicBody2D& body) {
        for (const Vec2 at : {Vec2{3500.0, 0.0}, coin, nitro, Vec2{finish, height(finish) - 40.0}}) {
            move(body, AWAY);
            move(body, at);
        }
        move(body, AWAY);
    };
    // The course records no nitros of its own, so the deck's nitro is first in the list and gets
    // the base number itself.
    EXPECT_EQ(manager->nitros()[0]->index(), TrackManager::BONUS_COIN_BASE) << "the deck's nitro";
    EXPECT_EQ(deck.name(), "Shortcut0");

    // The wheel takes the same path first and must leave no trace, nor use up anything the chassis
    // is to report afterwards.
    pass_all(*wheel);
    EXPECT_TRUE(reached.empty() && coins.empty() && nitros.empty());
    EXPECT_EQ(finishes, 0);

    pass_all(*chassis);
    pass_all(*chassis);
    EXPECT_EQ(reached, (std::vector<int>{checkpoint_at(3500.0)}));
    EXPECT_EQ(coins, (std::vector<int>{TrackManager::BONUS_COIN_BASE + 19}));
    EXPECT_EQ(nitros, (std::vector<int>{TrackManager::BONUS_COIN_BASE}));
    EXPECT_EQ(finishes, 1);

    // One reset arms the gates and the pickups again, so the next pass adds exactly one report of
    // each kind.
    manager->reset_checkpoints();
    step();  // the pickups detect again from the end of this step
    pass_all(*chassis);
    EXPECT_EQ(reached.size(), 2u);
    EXPECT_EQ(coins.size(), 2u);
    EXPECT_EQ(nitros.size(), 2u);
    EXPECT_EQ(finishes, 2);
}

}  // namespace
}  // namespace zk
