// The assembled bike: building, crashes and the thrown rider, recovery, teleports, wear.
#include "support/TestMotorcycle.h"

#include "core/Log.h"
#include "data/TrackData.h"
#include "engine/os/Rng.h"
#include "engine/physics/RigidBody2D.h"
#include "vehicles/RiderRagdoll.h"
#include "vehicles/VehicleController.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk::test {
namespace {

// What the bike's signals reported.
struct Heard {
    std::vector<std::string> crashes;
    int dismounts = 0;
    int respawns = 0;
    // Not owned: the ragdoll is a child of the bike, so this pointer is stale once a recovery has
    // removed it.
    RiderRagdoll* last_ragdoll = nullptr;
};

class MotorcycleTest : public testing::Test {
protected:
    static MotorcycleOptions local_player() {
        MotorcycleOptions options;
        options.local_player = true;
        return options;
    }
    static MotorcycleOptions without_visual() {
        MotorcycleOptions options;
        options.with_visual = false;
        return options;
    }
    // The listeners are connected once the bike is built, so they hear what happens from then on.
    // Bikes made in the same test report into the same Heard, and its counts add up across them.
    std::unique_ptr<TestMotorcycle> make(MotorcycleOptions options = {}) {
        auto m = std::make_unique<TestMotorcycle>(_flat, std::move(options));
        m->bike->crashed.connect([this](std::string_view reason) { heard.crashes.emplace_back(reason); });
        m->bike->rider_dismounted.connect([this](RiderRagdoll& r) {
            ++heard.dismounts;
            heard.last_ragdoll = &r;
        });
        m->bike->respawned.connect([this] { ++heard.respawns; });
        return m;
    }
    // Counts what is really in the child list. It can differ from ragdoll(): after recover() that
    // pointer is null at once, while the child stays until the end of the frame.
    static int ragdoll_children(const Motorcycle& bike) {
        int count = 0;
        for (const auto& child : bike.children()) {
            count += dynamic_cast<const RiderRagdoll*>(child.get()) != nullptr ? 1 : 0;
        }
        return count;
    }
    // Relies on the shape order of Chassis::setup: the frame is shape 0, the rider's two circles
    // are 1 and 2.
    static bool rider_circles_on(const Chassis& chassis) {
        return !chassis.shapes()[1].disabled && !chassis.shapes()[2].disabled;
    }

    TestGround _flat = TestGround::flat();
    Heard heard;
};

TEST_F(MotorcycleTest, BuildsItsChildrenInTickOrder) {
    auto m = make(local_player());
    std::vector<std::string> names;
    for (const auto& child : m->bike->children()) {
        names.push_back(child->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Chassis", "RearWheel", "FrontWheel", "Controller", "Physics", "Visual"}));
    // Compares addresses: with a controller, the bike's intent is the controller's own object and
    // not a copy that would have to be synchronised.
    EXPECT_EQ(&m->bike->intent(), &m->bike->controller()->intent);

    auto remote = make(without_visual());
    EXPECT_EQ(remote->bike->controller(), nullptr);
    EXPECT_EQ(remote->bike->visual(), nullptr);
    // The chassis, the two wheels and the physics remain.
    EXPECT_EQ(remote->bike->child_count(), 4u);
}

TEST_F(MotorcycleTest, IsDrawnInTheLookItIsHandedAndOtherwiseInItsOwnColours) {
    const auto record = std::make_shared<const VehicleData>();
    VehicleData painted_copy = *record;
    painted_copy.color_primary = {0.14, 0.4, 0.9};
    painted_copy.color_rider = {0.2, 0.62, 0.32};
    Motorcycle painted;
    // The look is handed over before build(), which creates the visual that receives it. The stats
    // and data() still come from the record.
    painted.look = std::make_shared<const VehicleData>(painted_copy);
    ASSERT_TRUE(painted.build(record, VehicleStats::from_data(*record), test_terrains(), {}));
    ASSERT_NE(painted.visual()->look, nullptr);
    EXPECT_EQ(painted.visual()->look->color_primary, painted_copy.color_primary);
    EXPECT_EQ(painted.visual()->look->color_rider, painted_copy.color_rider);
    EXPECT_EQ(painted.data()->color_primary, VehicleData{}.color_primary) << "the record stays as it is";
    EXPECT_EQ(make()->bike->visual()->look, nullptr) << "other bikes show their own colours";
}

TEST_F(MotorcycleTest, RefusesAMissingRecordAndASecondBuild) {
    // The error counter is shared by the whole process, so the test compares it with its value at
    // the start. The two refused builds add one error each.
    const int errors = Log::error_count();
    Motorcycle loose;
    EXPECT_FALSE(loose.build(nullptr, {}, {}, {}));
    EXPECT_FALSE(loose.is_built());
    EXPECT_EQ(loose.child_count(), 0u);

    auto m = make();
    const std::size_t children = m->bike->child_count();
    // A repeated build must leave the running bike alone; a second set of children would tick
    // beside the first.
    EXPECT_FALSE(m->bike->build(m->bike->data(), m->bike->stats(), {}, {}));
    EXPECT_EQ(m->bike->child_count(), children);
    EXPECT_EQ(Log::error_count(), errors + 2);
}

TEST_F(MotorcycleTest, RideHeightAndRestWheelsMatchTheGeometry) {
    auto m = make();
    EXPECT_NEAR(m->bike->ride_height(), 56.58, 0.01);
    EXPECT_EQ(m->bike->rear_rest(), Motorcycle::rear_wheel_local(m->bike->stats(), 0.4));
    EXPECT_EQ(m->bike->front_rest(), Motorcycle::front_wheel_local(m->bike->stats(), 0.4));
    // Resting on flat ground, the bike neither sinks nor hops.
    m->run(2.0);
    // y points down and the ground is at 0, so a bike at rest has its chassis at minus the ride
    // height. The 3 px leave room for the suspension to settle.
    EXPECT_NEAR(m->bike->chassis()->position().y, -m->bike->ride_height(), 3.0);
    EXPECT_EQ(m->bike->state(), Motorcycle::State::ACTIVE);
}

TEST_F(MotorcycleTest, CrashSetsTheStateAddsDamageCapsTheSpinAndCutsTheDrive) {
    auto m = make(local_player());
    m->bike->teleport(m->ground_xform(0.0, 3000.0));
    // The spin has to follow the teleport, which calms the bike.
    m->bike->rig().spin_about_rear(-12.0);
    m->tick();
    // Makes sure the bike turns fast before the crash, so that the limit checked below has
    // something to cut.
    ASSERT_GT(std::abs(m->bike->rig().body_omega(m->dt)), 10.0);

    // Calls the crash directly, without the detector and its timers. State, damage, spin, drive
    // and signals have all changed when it returns; no tick is needed for them.
    m->bike->_crash(CrashDetector::RIDER);
    EXPECT_EQ(m->bike->state(), Motorcycle::State::CRASHED);
    EXPECT_DOUBLE_EQ(m->bike->condition().damage(), Motorcycle::CRASH_DAMAGE);
    EXPECT_NEAR(std::abs(m->bike->rig().body_omega(m->dt)), Motorcycle::CRASH_SPIN_LIMIT, 1e-6);
    EXPECT_FALSE(m->bike->physics()->drive_enabled);
    EXPECT_FALSE(m->bike->controller()->enabled);
    EXPECT_EQ(heard.crashes, std::vector<std::string>{"rider"});
    ASSERT_EQ(heard.dismounts, 1);
    EXPECT_EQ(heard.last_ragdoll, m->bike->ragdoll());
    EXPECT_FALSE(m->bike->visual()->rider_visible);

    // The rider circles go off at the end of the frame; the rig keeps tumbling the bike.
    const Vec2 before = m->bike->chassis()->position();
    m->tick();
    EXPECT_FALSE(rider_circles_on(*m->bike->chassis()));
    // A larger y is lower down: the bike goes on falling after the crash.
    EXPECT_GT(m->bike->chassis()->position().y, before.y);
}

TEST_F(MotorcycleTest, ASecondCrashEmitsAgainButThrowsNoSecondRider) {
    auto m = make();
    m->bike->_crash(Motorcycle::SPIKES);
    RiderRagdoll* first = m->bike->ragdoll();
    m->tick();
    m->bike->_crash(Motorcycle::FALL);
    EXPECT_EQ(heard.crashes, (std::vector<std::string>{"spikes", "fall"}));
    // The second crash still counts in full for the damage and the signal; only the throw is
    // skipped, because the first rider is still off the bike.
    EXPECT_DOUBLE_EQ(m->bike->condition().damage(), 2.0 * Motorcycle::CRASH_DAMAGE);
    EXPECT_EQ(heard.dismounts, 1);
    EXPECT_EQ(m->bike->ragdoll(), first);
    EXPECT_EQ(ragdoll_children(*m->bike), 1);
}

TEST_F(MotorcycleTest, ABikeWithoutVisualCrashesButThrowsNoRider) {
    // The thrown rider depends on the visual. State, signal and damage do not, so a bike that is
    // not drawn still takes part in the crash rules.
    auto m = make(without_visual());
    m->bike->_crash(Motorcycle::CEILING);
    EXPECT_EQ(m->bike->state(), Motorcycle::State::CRASHED);
    EXPECT_EQ(heard.crashes, std::vector<std::string>{"ceiling"});
    EXPECT_EQ(heard.dismounts, 0);
    EXPECT_EQ(m->bike->ragdoll(), nullptr);
    EXPECT_EQ(ragdoll_children(*m->bike), 0);
}

TEST_F(MotorcycleTest, TheDetectorCrashesTheBikeInItsOwnTickOnce) {
    auto m = make();
    m->bike->teleport(Transform2D::from(PI, {0.0, -400.0}));  // falls onto the rider's head
    // The contact limit of 0.06 s is reached soon after the fall, while 2.0 s are too short for
    // the 2.5 s of the flipped check, so the reason can only be the rider. The single entry shows
    // that a crashed bike is not reported again while it lies there.
    m->run(2.0);
    EXPECT_EQ(heard.crashes, std::vector<std::string>{"rider"});
    EXPECT_EQ(m->bike->state(), Motorcycle::State::CRASHED);
}

TEST_F(MotorcycleTest, RecoverRemountsHandsTheControlsBackAndEmitsRespawned) {
    auto m = make(local_player());
    // A drain and a nearly empty tank are set up so that the full tank after recover() must come
    // from the recovery itself.
    m->bike->physics()->fuel_drain = 0.5;
    m->bike->physics()->fuel = 0.2;
    m->bike->_crash(CrashDetector::FLIPPED);
    m->run(0.5);
    ASSERT_EQ(ragdoll_children(*m->bike), 1);

    const Transform2D spot = m->ground_xform(800.0);
    m->bike->recover(spot);
    EXPECT_EQ(heard.respawns, 1);
    EXPECT_EQ(m->bike->state(), Motorcycle::State::ACTIVE);
    // The bike lets go of the ragdoll at once, although the node leaves the child list later, at
    // the end of the frame.
    EXPECT_EQ(m->bike->ragdoll(), nullptr);
    EXPECT_TRUE(m->bike->visual()->rider_visible);
    EXPECT_TRUE(m->bike->physics()->drive_enabled);
    EXPECT_TRUE(m->bike->controller()->enabled);
    EXPECT_DOUBLE_EQ(m->bike->physics()->fuel, 1.0);
    EXPECT_EQ(m->bike->crash_detector().rider_time(), 0.0);
    EXPECT_EQ(m->bike->crash_detector().flipped_time(), 0.0);
    // The chassis stands on the spot right after the call, before any tick has moved it.
    EXPECT_EQ(m->bike->chassis()->position(), spot.origin);
    EXPECT_DOUBLE_EQ(m->bike->condition().damage(), Motorcycle::CRASH_DAMAGE);  // only repair clears it

    m->tick();  // the thrown rider goes and the circles come back at the end of the frame
    EXPECT_EQ(ragdoll_children(*m->bike), 0);
    EXPECT_TRUE(rider_circles_on(*m->bike->chassis()));
    m->bike->_crash(CrashDetector::RIDER);
    EXPECT_EQ(heard.dismounts, 2);  // a new crash throws the rider again
}

TEST_F(MotorcycleTest, TeleportMovesAndCalmsTheBikeButKeepsItsState) {
    auto m = make();
    m->bike->intent().throttle = 1.0;
    m->run(1.5);
    // The bike must really be moving, or the zero velocity after the teleport would prove nothing.
    ASSERT_GT(m->bike->speed(), 200.0);
    m->bike->_crash(CrashDetector::STUCK);
    const double dirt = m->bike->condition().dirt();
    RiderRagdoll* thrown = m->bike->ragdoll();

    const Transform2D spot = m->ground_xform(-500.0, 0.0, 0.2);
    m->bike->teleport(spot);
    EXPECT_EQ(m->bike->chassis()->position(), spot.origin);
    EXPECT_NEAR(m->bike->chassis()->rotation(), 0.2, 1e-9);
    // A teleport clears the motion, but the crash, the thrown rider, the cut drive and the dirt
    // stay; clearing the crash is left to recover(). No respawned signal is sent either.
    EXPECT_EQ(m->bike->chassis()->linear_velocity, Vec2{});
    EXPECT_EQ(m->bike->state(), Motorcycle::State::CRASHED);
    EXPECT_EQ(m->bike->ragdoll(), thrown);
    EXPECT_FALSE(m->bike->physics()->drive_enabled);
    EXPECT_EQ(m->bike->condition().dirt(), dirt);
    EXPECT_EQ(heard.respawns, 0);
}

TEST_F(MotorcycleTest, CoastToStopBrakesGentlyUntilTheNextTeleport) {
    auto m = make();
    m->bike->intent().throttle = 1.0;
    m->run(2.0);
    const double cruising = m->bike->speed();
    ASSERT_GT(cruising, 400.0);
    // The drive is cut and coasting begins at once, while the throttle in the intent is still at
    // 1.0; the bike slows down in spite of it.
    m->bike->coast_to_stop();
    EXPECT_FALSE(m->bike->physics()->drive_enabled);
    EXPECT_TRUE(m->bike->physics()->coasting);
    m->run(1.0);
    EXPECT_LT(m->bike->speed(), cruising);
    EXPECT_GT(m->bike->speed(), 0.3 * cruising);  // gently
    m->run(15.0);
    EXPECT_LT(m->bike->speed(), 5.0);

    m->bike->teleport(m->ground_xform(0.0));
    EXPECT_FALSE(m->bike->physics()->coasting);
    // A teleport ends the coasting but does not give the drive back; recover() below does both.
    EXPECT_FALSE(m->bike->physics()->drive_enabled);
    // Coasting is started again so that recover() has to end it and cannot profit from the
    // teleport before it.
    m->bike->coast_to_stop();
    m->bike->recover(m->ground_xform(0.0));
    EXPECT_FALSE(m->bike->physics()->coasting);
    EXPECT_TRUE(m->bike->physics()->drive_enabled);
}

TEST_F(MotorcycleTest, HazardsScaleByTheBikesTraitsAndRefuel) {
    MotorcycleOptions options;
    options.data.wind_resist = 0.25;
    options.data.fuel_economy = 0.8;
    auto m = make(options);
    m->bike->physics()->fuel = 0.1;
    TrackData track;
    track.wind = -200.0;
    track.fuel_drain = 0.05;
    track.gravity_scale = 0.6;
    m->bike->apply_hazards(track);
    // The resistance takes its share off the wind: -200 * (1 - 0.25) = -150. The economy is a
    // plain factor on the drain: 0.05 * 0.8 = 0.04.
    EXPECT_DOUBLE_EQ(m->bike->physics()->wind, -150.0);
    EXPECT_DOUBLE_EQ(m->bike->physics()->fuel_drain, 0.04);
    EXPECT_DOUBLE_EQ(m->bike->physics()->gravity_scale, 0.6);
    // The gravity scale is not changed by a trait, and it is held in two places, the physics and
    // the rig, which have to agree.
    EXPECT_DOUBLE_EQ(m->bike->rig().gravity_scale, 0.6);
    EXPECT_DOUBLE_EQ(m->bike->physics()->fuel, 1.0);
}

TEST_F(MotorcycleTest, HardLandingsAndChassisImpactsDoDamage) {
    struct Case {
        const char* what;
        bool landing;
        double strength;
        double damage;
    };
    // The impact values lie on a line from the threshold: (500 - 240) / 2600 = 0.1 and (1020 -
    // 240) / 2600 = 0.3, where the cap begins. For landings, 650 above the limit of 750 cost 0.1.
    const Case cases[] = {
        {"landing at the limit", true, 750.0, 0.0},
        {"hard landing", true, 1400.0, 0.1},
        {"impact at the threshold", false, 240.0, 0.0},
        {"impact", false, 500.0, 0.1},
        {"impact at the cap", false, 1020.0, 0.3},
        {"impact beyond the cap", false, 4000.0, 0.3},
    };
    for (const Case& c : cases) {
        // A new bike for each case, because damage adds up over a bike's life.
        auto m = make();
        int landings = 0;
        int impacts = 0;
        m->bike->touched_down.connect([&](double) { ++landings; });
        m->bike->impact_hit.connect([&](double, Vec2) { ++impacts; });
        if (c.landing) {
            // Emitting the part's signal by hand gives an exact strength that a simulated fall
            // could not. The bike listens to its wheels and chassis since build().
            m->bike->rear_wheel()->touched_down.emit(c.strength);
        } else {
            m->bike->chassis()->impacted.emit(c.strength, {});
        }
        EXPECT_NEAR(m->bike->condition().damage(), c.damage, 1e-12) << c.what;
        // The bike passes the event on once even when it was too weak to do damage.
        EXPECT_EQ(landings + impacts, 1) << c.what;
    }
}

TEST_F(MotorcycleTest, DirtBuildsByTerrainSpeedAndWater) {
    struct Case {
        const char* what;
        const char* terrain;
        double speed;
        bool in_water;
        double per_second;
    };
    // The water case stands on dirt at 500, which alone would give 0.016, yet 0.1 is expected and
    // not 0.116: water takes the place of the terrain's rate. Doubling the speed on mud raises the
    // rate by a fifth, not twofold.
    const Case cases[] = {
        {"mud at 500", "mud", 500.0, false, 0.18},
        {"mud at 1000", "mud", 1000.0, false, 0.216},
        {"mud below 120", "mud", 119.0, false, 0.0},
        {"sand", "sand", 500.0, false, 0.024},
        {"dirt", "dirt", 500.0, false, 0.016},
        {"ice", "ice", 500.0, false, 0.0},
        {"water", "dirt", 500.0, true, 0.1},
    };
    for (const Case& c : cases) {
        auto m = make();
        // Hold the bodies still in the state under test: only the bike's own tick runs.
        m->bike->physics()->set_physics_process_enabled(false);
        for (Wheel* wheel : {m->bike->rear_wheel(), m->bike->front_wheel()}) {
            wheel->grounded = true;
            wheel->terrain_id = c.terrain;
            wheel->in_water = c.in_water;
            wheel->submerge = c.in_water ? 0.3 : 0.0;
        }
        m->bike->chassis()->linear_velocity = {c.speed, 0.0};
        // One second of ticks, so the dirt gathered equals the rate per second.
        m->run(1.0);
        EXPECT_NEAR(m->bike->condition().dirt(), c.per_second, 1e-9) << c.what;
    }
}

TEST_F(MotorcycleTest, TheThrownRiderLeavesWithTheBikesMotionAndTheEjectThrow) {
    struct Case {
        const char* what;
        Vec2 velocity;
        double rotation;
        Vec2 eject;  // expected
    };
    // Worked for the pitched case: at a quarter turn the bike's own up is (1, 0) and the world's
    // is (0, -1). Mixed 0.35 to 0.65 they give (0.35, -0.65), which has length 0.738 and
    // normalises to (0.4741, -0.8805). The slow case shows the lower clamp: 0.3 * 200 = 60 is
    // raised to 100.
    const Case cases[] = {
        // Forward share 0.14 of the speed, up 0.3 of it within 100..300 px/s.
        {"fast, level", {1000.0, 0.0}, 0.0, {140.0, -300.0}},
        {"backward", {-600.0, 0.0}, 0.0, {-84.0, -180.0}},
        {"slow", {200.0, 0.0}, 0.0, {28.0, -100.0}},
        // Nose down a quarter turn: up leans forward, 0.35 of it from the bike's own up.
        {"pitched", {1000.0, 0.0}, 0.5 * PI, {140.0 + 300.0 * 0.4741, -300.0 * 0.8805}},
    };
    for (const Case& c : cases) {
        auto m = make();
        m->bike->teleport(m->ground_xform(0.0, 500.0, c.rotation));
        Chassis& chassis = *m->bike->chassis();
        // Written straight to the chassis with no tick before the crash, because the next tick
        // would replace it with the rig's velocity.
        chassis.linear_velocity = c.velocity;
        // Without spin, the parts share one velocity wherever they sit, so a single expected value
        // serves the whole loop.
        chassis.angular_velocity = 0.0;
        m->bike->_crash(CrashDetector::RIDER);
        const RiderRagdoll& rider = *m->bike->ragdoll();
        for (int part = 0; part < RiderRagdoll::PART_COUNT; ++part) {
            const Vec2 v = rider.body(RiderRagdoll::Part(part))->linear_velocity();
            EXPECT_NEAR(v.x, c.velocity.x + c.eject.x, 0.2) << c.what << " part " << part;
            EXPECT_NEAR(v.y, c.velocity.y + c.eject.y, 0.2) << c.what << " part " << part;
        }
    }
}

TEST_F(MotorcycleTest, TheThrownRiderInheritsTheBikesSpinClampedToFive) {
    // The jitter is drawn from the global generator; a fixed seed makes the run repeatable.
    Rng::global().set_seed(7);
    auto m = make();
    m->bike->teleport(m->ground_xform(0.0, 500.0));
    Chassis& chassis = *m->bike->chassis();
    const Vec2 centre = chassis.position();
    chassis.linear_velocity = {0.0, 0.0};
    chassis.angular_velocity = 9.0;
    m->bike->_crash(CrashDetector::RIDER);
    const RiderRagdoll& rider = *m->bike->ragdoll();
    // The bike stands still, so there is no forward share and the upward throw is at its minimum.
    const Vec2 eject{0.0, -Motorcycle::EJECT_UP_MIN};
    for (int part = 0; part < RiderRagdoll::PART_COUNT; ++part) {
        const RigidBody2D& body = *rider.body(RiderRagdoll::Part(part));
        const Vec2 r = body.position() - centre;
        // Velocity of a point turning about the centre, with the spin cut from 9 to 5. A part 40
        // px above the centre has r = (0, -40) and gets (200, 0) before the throw is added.
        const Vec2 expected = Vec2{-r.y * 5.0, r.x * 5.0} + eject;
        EXPECT_NEAR(body.linear_velocity().x, expected.x, 1e-3) << "part " << part;
        EXPECT_NEAR(body.linear_velocity().y, expected.y, 1e-3) << "part " << part;
        // The jitter touches the spin of a part and not its velocity, so the spin is checked as a
        // range and the velocity almost exactly.
        EXPECT_GE(body.angular_velocity(), 5.0 - RiderRagdoll::SPIN_JITTER) << "part " << part;
        EXPECT_LE(body.angular_velocity(), 5.0 + RiderRagdoll::SPIN_JITTER) << "part " << part;
    }
}

}  // namespace
}  // namespace zk::test
