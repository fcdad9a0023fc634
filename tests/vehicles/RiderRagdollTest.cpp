// The thrown rider: its bodies on the rider's pose, its joints and limits, its hits on the ground.
#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/os/Rng.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PinJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/StaticBody2D.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "vehicles/BikeCondition.h"
#include "vehicles/FXTextures.h"
#include "vehicles/RiderRagdoll.h"
#include "vehicles/SpriteArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace zk {
namespace {

// One physics tick. Speeds in these tests are in px/s, so a body at 220 moves about 1.8 px per
// tick.
constexpr double DT = 1.0 / 120.0;
// The y axis points down, so bodies above the ground have a y below 100.
constexpr double GROUND_Y = 100.0;
// Lower and upper relative rotation of each joint.
constexpr double JOINT_RANGES[RiderRagdoll::JOINT_COUNT][2] = {{-0.9, 0.9}, {-2.6, 2.6}, {-2.4, 0.15}, {-1.9, 1.9},
                                                               {-0.15, 2.5}};

// One report of the rider's impact signal, kept so that tests can check it after the run.
struct Hit {
    Vec2 position;
    double strength;
};

class RiderRagdollTest : public testing::Test {
protected:
    // The fixed seed makes the random part of a throw repeat from run to run. A plain Node2D is
    // enough as the bike, because spawn only needs a node to hang the rider on.
    RiderRagdollTest() {
        Rng::global().set_seed(11);
        ground = tree.root()->make_child<StaticBody2D>("Ground");
        ground->add_shape(Shape2D::polyline({{-5000.0, GROUND_Y}, {5000.0, GROUND_Y}}));
        ground->set_collision_layer(PhysLayers::TERRAIN);
        // The ground looks for nothing itself. Contacts come about because the rider's bodies have
        // TERRAIN in their own mask.
        ground->set_collision_mask(0);
        bike = tree.root()->make_child<Node2D>("Motorcycle");
    }

    // Connects the signal before any tick runs, so no hit is missed. The hits of all riders a test
    // spawns end up in the same vector, in order.
    RiderRagdoll& spawn(const RiderRagdoll::Launch& launch) {
        RiderRagdoll* r = RiderRagdoll::spawn(*bike, std::make_shared<const VehicleData>(), launch);
        r->impact.connect([this](Vec2 position, double strength) { hits.push_back({position, strength}); });
        return *r;
    }
    // An upright rider whose chassis origin stands `height` px above the ground.
    static RiderRagdoll::Launch above_ground(double height) {
        RiderRagdoll::Launch launch;
        // Height is subtracted because y points down: 300 px above the ground at 100 is y = -200.
        launch.cx = Transform2D::from(0.0, {0.0, GROUND_Y - height});
        return launch;
    }
    void run(double seconds) {
        // Rounding keeps the division from losing a tick: 119.9999 would be cut to 119 by a plain
        // cast. Physics runs before the frame step in each round.
        for (long i = std::lround(seconds / DT); i > 0; --i) {
            tree.physics_step(DT);
            tree.process_step(DT);
        }
    }
    // A touch of the ground reported to the body, as the engine does after a step.
    void touch(const RiderRagdoll& r, RiderRagdoll::Part part) const {
        // Sending the signal by hand lets a test choose the body and the moment without a real
        // collision. Only the other body is filled in; the rest of the contact keeps its defaults.
        ContactEvent2D contact;
        contact.other = ground;
        r.body(part)->contact_began.emit(contact);
    }

    SceneTree tree;
    // Both nodes belong to the tree, so these plain pointers are valid as long as it lives and
    // must not be deleted here.
    StaticBody2D* ground = nullptr;
    Node2D* bike = nullptr;
    std::vector<Hit> hits;
};

TEST_F(RiderRagdollTest, SpawnsSixBodiesOnTheRidersJointsUnderTheBike) {
    RiderRagdoll& r = spawn(above_ground(300.0));
    EXPECT_EQ(r.name(), "RiderRagdoll");
    EXPECT_EQ(r.parent(), bike);
    EXPECT_EQ(r.z_index(), RiderRagdoll::DRAW_ORDER);
    // Base pose at lean 0, crouch 0 on a level bike; the chassis origin is at (0, -200).
    const Vec2 o{0.0, GROUND_Y - 300.0};
    // Neighbouring bodies share these points: the hip ends both torso and thigh, the knee both
    // thigh and shin. A joint can therefore start without pulling anything together.
    const Vec2 hip = o + Vec2{-22.0, -22.0}, knee = o + Vec2{10.0, -17.0}, ankle = o + Vec2{-5.0, 15.0};
    const Vec2 shoulder = o + Vec2{0.0, -61.0}, elbow = o + Vec2{13.0, -55.0}, hand = o + Vec2{14.0, -46.0};
    struct Case {
        RiderRagdoll::Part part;
        Vec2 a;
        Vec2 b;
        double mass;
    };
    // Each row gives the body's two ends in the order end() numbers them, 0 first. The head has no
    // ends in this table and is checked by its centre below.
    const Case cases[] = {{RiderRagdoll::TORSO, hip, shoulder, 5.5}, {RiderRagdoll::ARM_U, shoulder, elbow, 1.2},
                          {RiderRagdoll::ARM_L, elbow, hand, 1.1},   {RiderRagdoll::LEG_U, hip, knee, 2.6},
                          {RiderRagdoll::LEG_L, knee, ankle, 2.2}};
    for (const Case& c : cases) {
        EXPECT_NEAR(r.end(c.part, 0).distance_to(c.a), 0.0, 1e-9) << c.part;
        EXPECT_NEAR(r.end(c.part, 1).distance_to(c.b), 0.0, 1e-9) << c.part;
        EXPECT_EQ(r.body(c.part)->mass(), c.mass) << c.part;
        const RigidBody2D& body = *r.body(c.part);
        EXPECT_EQ(body.collision_layer(), PhysLayers::RAGDOLL);
        // TERRAIN alone in the mask means the bodies do not look for each other, so limbs that
        // overlap at a joint are not pushed apart.
        EXPECT_EQ(body.collision_mask(), PhysLayers::TERRAIN);
        EXPECT_TRUE(body.is_contact_monitor());
    }
    EXPECT_NEAR(r.body(RiderRagdoll::HEAD)->position().distance_to(o + Vec2{10.0, -79.0}), 0.0, 1e-9);
    // Torso: 5.5 × (L²/12 + 22²/16) + 1 with L² = 22² + 39².
    EXPECT_NEAR(r.body(RiderRagdoll::TORSO)->inertia(), 5.5 * (2005.0 / 12.0 + 484.0 / 16.0) + 1.0, 1e-9);
    // The inertia of a solid disc, m·r²/2, with r² = 121, plus 1: 84.7 + 1 = 85.7.
    EXPECT_NEAR(r.body(RiderRagdoll::HEAD)->inertia(), 1.4 * 121.0 / 2.0 + 1.0, 1e-9);
}

TEST_F(RiderRagdollTest, JointsPinTheBodiesAtTheirAnchorsWithLimitsScaledForLightLimbs) {
    RiderRagdoll& r = spawn(above_ground(300.0));
    const Vec2 o{0.0, GROUND_Y - 300.0};
    struct Case {
        RiderRagdoll::Part parent;
        RiderRagdoll::Part child;
        Vec2 anchor;
    };
    // The rows must stand in the order of the joint index, as must JOINT_RANGES. The neck's anchor
    // lies three quarters of the way from the shoulder (0, -61) to the head's centre (10, -79),
    // which gives (7.5, -74.5).
    const Case cases[] = {
        {RiderRagdoll::TORSO, RiderRagdoll::HEAD, o + Vec2{7.5, -74.5}},
        {RiderRagdoll::TORSO, RiderRagdoll::ARM_U, o + Vec2{0.0, -61.0}},
        {RiderRagdoll::ARM_U, RiderRagdoll::ARM_L, o + Vec2{13.0, -55.0}},
        {RiderRagdoll::TORSO, RiderRagdoll::LEG_U, o + Vec2{-22.0, -22.0}},
        {RiderRagdoll::LEG_U, RiderRagdoll::LEG_L, o + Vec2{10.0, -17.0}},
    };
    for (int i = 0; i < RiderRagdoll::JOINT_COUNT; ++i) {
        const Case& c = cases[i];
        const PinJoint2D& joint = *r.joint(i);
        EXPECT_EQ(joint.body_a(), r.body(c.parent)) << i;
        EXPECT_EQ(joint.body_b(), r.body(c.child)) << i;
        EXPECT_NEAR(joint.global_position().distance_to(c.anchor), 0.0, 1e-9) << i;
        // ASSERT and not EXPECT, because the limit is dereferenced on the next line.
        ASSERT_TRUE(joint.angle_limit()) << i;
        const PinJoint2D::AngleLimit& limit = *joint.angle_limit();
        EXPECT_EQ(limit.lower, JOINT_RANGES[i][0]) << i;
        EXPECT_EQ(limit.upper, JOINT_RANGES[i][1]) << i;
        // Every child here is lighter than the full 400: its share is its inertia / 400.
        const double share = r.body(c.child)->inertia() / 400.0;
        // Spring, damping and torque cap all shrink with the child's inertia, so each child gets
        // the same angular acceleration per radian of excess, 90000 / 400 = 225. The head, at
        // 85.7, has a share of about 0.214 and a stiffness of 19282.5. Unscaled values would fling
        // light limbs about.
        ASSERT_LT(share, 1.0) << i;
        EXPECT_NEAR(limit.stiffness, 90000.0 * share, 1e-6) << i;
        EXPECT_NEAR(limit.damping, 2600.0 * share, 1e-6) << i;
        EXPECT_NEAR(limit.max_torque, 400000.0 * share, 1e-6) << i;
        EXPECT_EQ(limit.parent_reaction, 0.5) << i;
    }
}

TEST_F(RiderRagdollTest, AHitReportsFromTwoHundredTwentyWithACooldownPerBody) {
    RiderRagdoll::Launch launch = above_ground(1000.0);
    RiderRagdoll& r = spawn(launch);
    // Without gravity a body keeps the speed the test gives it, so the threshold can be tried to
    // within 1 px/s.
    ASSERT_TRUE(PhysicsWorld2D::of(tree).set_gravity({}));
    // The step after setting the speed is essential: a hit is judged by the speed remembered from
    // before the step, since a real collision has already changed the velocity when it is
    // reported.
    auto moving = [&](RiderRagdoll::Part part, double speed) {
        r.body(part)->set_linear_velocity({0.0, speed});
        tree.physics_step(DT);  // remembers the speed before the step
    };

    moving(RiderRagdoll::LEG_L, 219.0);
    touch(r, RiderRagdoll::LEG_L);
    EXPECT_TRUE(hits.empty()) << "219 px/s is too soft";

    // The threshold is inclusive: 219 is dropped and exactly 220 is reported.
    moving(RiderRagdoll::LEG_L, 220.0);
    touch(r, RiderRagdoll::LEG_L);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].strength, 220.0, 1e-3);
    EXPECT_EQ(hits[0].position, r.body(RiderRagdoll::LEG_L)->position());
    // No tick has run since the hit, so the full cooldown must still be there.
    EXPECT_DOUBLE_EQ(r.cooldown(RiderRagdoll::LEG_L), RiderRagdoll::IMPACT_COOLDOWN);

    moving(RiderRagdoll::LEG_L, 900.0);
    touch(r, RiderRagdoll::LEG_L);
    EXPECT_EQ(hits.size(), 1u) << "the same body within 0.18 s";
    // The cooldown is kept per body. With a single one for the whole rider, the torso's hit would
    // be lost here.
    moving(RiderRagdoll::TORSO, 400.0);
    touch(r, RiderRagdoll::TORSO);
    EXPECT_EQ(hits.size(), 2u) << "another body meanwhile";

    // Each tick takes DT off the cooldown: it lasts through tick 21 after the hit.
    const int last_cooling_tick = static_cast<int>(std::floor(RiderRagdoll::IMPACT_COOLDOWN / DT));
    // 0.18 s is 21.6 ticks, so the last cooling tick is 21. Two ticks have passed since the hit,
    // one for each moving() call above, and these 19 make 21. That leaves 0.18 - 0.175 = 0.005 s
    // of cooldown, and the next tick uses it up.
    for (int tick = 2; tick < last_cooling_tick; ++tick) {
        moving(RiderRagdoll::LEG_L, 300.0);
    }
    touch(r, RiderRagdoll::LEG_L);
    EXPECT_EQ(hits.size(), 2u) << "still cooling";
    moving(RiderRagdoll::LEG_L, 300.0);
    touch(r, RiderRagdoll::LEG_L);
    EXPECT_EQ(hits.size(), 3u) << "cooled down after 0.18 s";
}

TEST_F(RiderRagdollTest, OnlyTerrainCounts) {
    RiderRagdoll& r = spawn(above_ground(1000.0));
    // The head is fast enough and has no cooldown yet, so the layer is the only reason left for
    // silence.
    ground->set_collision_layer(PhysLayers::TRIGGERS);
    r.body(RiderRagdoll::HEAD)->set_linear_velocity({0.0, 800.0});
    tree.physics_step(DT);
    touch(r, RiderRagdoll::HEAD);
    EXPECT_TRUE(hits.empty());
}

// A throw onto the ground: how far past their ranges the joints went, summed over the ticks.
struct Throw {
    // The largest y of any body, as y points down. The very low start makes sure the first body
    // replaces it.
    double deepest = -1e9;
    double fastest = 0.0;
    double excess = 0.0;  // rad·ticks
    double slowest_at_end = 0.0;
};

TEST_F(RiderRagdollTest, AFastThrowTumblesHitsTheGroundAndSettlesOnIt) {
    // Throws the same rider with or without joint limits. Launch and seed are equal both times, so
    // a difference in the results comes from the limits alone.
    auto throw_once = [this](bool limited) {
        RiderRagdoll::Launch launch = above_ground(150.0);
        launch.velocity = {900.0, 0.0};
        launch.angular_velocity = 4.0;
        launch.eject = {126.0, -270.0};
        // Seeded again because the first throw may have used up random numbers, and the second has
        // to start from the same ones.
        Rng::global().set_seed(11);
        RiderRagdoll& r = spawn(launch);
        if (!limited) {
            for (int i = 0; i < RiderRagdoll::JOINT_COUNT; ++i) {
                r.joint(i)->clear_angle_limit();
            }
        }
        Throw t;
        for (int tick = 0; tick < 5 * 120; ++tick) {
            run(DT);
            for (int part = 0; part < RiderRagdoll::PART_COUNT; ++part) {
                const RigidBody2D& body = *r.body(RiderRagdoll::Part(part));
                t.deepest = std::max(t.deepest, body.position().y);
                t.fastest = std::max(t.fastest, body.linear_velocity().length());
            }
            for (int i = 0; i < RiderRagdoll::JOINT_COUNT; ++i) {
                const double rel = r.joint(i)->relative_angle();
                // Adds nothing inside the range, otherwise the distance past the nearer bound. For
                // the neck, with ±0.9, a relative angle of 1.1 adds 0.2 for that tick.
                t.excess += std::max({0.0, JOINT_RANGES[i][0] - rel, rel - JOINT_RANGES[i][1]});
            }
        }
        for (int part = 0; part < RiderRagdoll::PART_COUNT; ++part) {
            t.slowest_at_end = std::max(t.slowest_at_end, r.body(RiderRagdoll::Part(part))->linear_velocity().length());
        }
        EXPECT_GT(r.body(RiderRagdoll::TORSO)->position().x, 200.0) << "thrown forward";
        // Takes this rider out of the tree so that it is not simulated along with the next one.
        // The result holds plain numbers and does not depend on it.
        bike->remove_child(&r);
        return t;
    };
    const Throw limited = throw_once(true);
    // The hits are checked before the loose throw, which would add its own to the same vector.
    ASSERT_FALSE(hits.empty());
    for (const Hit& hit : hits) {
        EXPECT_GE(hit.strength, RiderRagdoll::MIN_IMPACT);
        // A body's centre lies at most its half length plus its cap above its contact.
        EXPECT_GT(hit.position.y, GROUND_Y - 35.0) << "hits happen on the ground";
    }
    EXPECT_LT(limited.deepest, GROUND_Y) << "no body sank through the ground";
    // The value covers each body at each tick, so a single tick in which a limit kicked too hard
    // would show.
    EXPECT_LT(limited.fastest, 1600.0) << "the limits never blew the bodies apart";
    EXPECT_LT(limited.slowest_at_end, 5.0) << "it lies still";
    const Throw loose = throw_once(false);
    EXPECT_LT(limited.excess, 0.5 * loose.excess) << "the limits pull the limbs back toward their ranges";
}

TEST_F(RiderRagdollTest, StainsCountByTheBikesMudAndBlood) {
    SpriteArt::set_enabled(false);
    Renderer renderer(std::make_unique<RecordingBackend>());
    RiderRagdoll& r = spawn(above_ground(300.0));
    BikeCondition condition;
    r.condition = &condition;
    // Draws afresh, then counts the commands whose texture is one of the seven variants of this
    // kind. Pointers are compared, which relies on splat handing out the same texture again for
    // the same arguments.
    auto splats = [&](std::string_view kind) {
        renderer.draw(*tree.root(), {800, 600});
        std::set<const Texture*> kinds;
        for (int v = 0; v < 7; ++v) kinds.insert(FXTextures::splat(kind, v).get());
        int n = 0;
        for (const DrawCommand& cmd : r.draw_list().commands()) n += kinds.contains(cmd.texture.get()) ? 1 : 0;
        return n;
    };
    struct Case {
        double dirt;
        double blood;
        int mud_spots;
        int blood_spots;
    };
    // The visible rows fit 6 × dirt and 7 × blood rounded up: 0.5 × 7 = 3.5 gives 4, and 0.03 × 6
    // = 0.18 gives 1. The first row shows that 0.02 is still too little for any spot.
    for (const Case c : {Case{0.02, 0.02, 0, 0}, Case{0.03, 0.03, 1, 1}, Case{0.5, 0.5, 3, 4}, Case{1.0, 1.0, 6, 7}}) {
        // Dirt and blood add up, so without the reset each case would start from the one before.
        condition.reset();
        condition.add_dirt(c.dirt);
        condition.add_blood(c.blood);
        EXPECT_EQ(splats("mud"), c.mud_spots) << "dirt " << c.dirt;
        EXPECT_EQ(splats("blood"), c.blood_spots) << "blood " << c.blood;
    }
    // The rider must draw without a condition. This also drops the pointer to a local that ends
    // with this test, while the rider lives on in the tree.
    r.condition = nullptr;
    EXPECT_EQ(splats("mud") + splats("blood"), 0) << "no condition handed over yet";
    SpriteArt::set_enabled(true);
}

TEST_F(RiderRagdollTest, DrawsItsLimbImagesInTheTexturedLookAndTheProceduralRiderInTheClassic) {
    Renderer renderer(std::make_unique<RecordingBackend>());
    RiderRagdoll& r = spawn(above_ground(300.0));
    const Color helmet = r.data->color_primary;
    struct Drawn {
        int images = 0;
        int helmets = 0;
    };
    auto drawn = [&] {
        renderer.draw(*tree.root(), {800, 600});
        const std::set<const Texture*> limbs = {SpriteArt::tex("piernas_muslo").get(),
                                                SpriteArt::tex("piernas_pantorrilla").get(), SpriteArt::tex("torso").get()};
        Drawn d;
        for (const DrawCommand& cmd : r.draw_list().commands()) {
            // The null check keeps untextured commands from matching should one of the three
            // images have failed to load.
            d.images += cmd.texture != nullptr && limbs.contains(cmd.texture.get()) ? 1 : 0;
            d.helmets += cmd.color == helmet ? 1 : 0;
        }
        return d;
    };
    SpriteArt::set_enabled(true);
    const Drawn textured = drawn();
    EXPECT_EQ(textured.images, 3) << "thigh, shin and torso";
    EXPECT_EQ(textured.helmets, 0);
    // The same rider is drawn again without a new spawn, so the look has to be chosen at each
    // draw.
    SpriteArt::set_enabled(false);
    const Drawn classic = drawn();
    EXPECT_EQ(classic.images, 0);
    EXPECT_GT(classic.helmets, 0);
    SpriteArt::set_enabled(true);
}

}  // namespace
}  // namespace zk
