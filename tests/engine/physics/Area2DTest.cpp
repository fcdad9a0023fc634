/*
 * Places areas and bodies in a scene, advances the physics and compares which enter and exit
 * signals came, and in what order. The fixture's areas write to a shared log that step clears and
 * returns, so each expected list covers one step alone. Positions are set directly between steps,
 * and an area compares who overlaps it now with who did at its last test. Changes made from inside
 * a signal handler get tests of their own, since reports are still going out at that moment.
 */
#include "engine/physics/Area2D.h"

#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CollisionObject2D.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double TICK = 1.0 / 120.0;
// A layer bit, not an index: an area sees a body if its mask shares a bit with the body's layer.
constexpr std::uint32_t VEHICLES = 2;

// A scene with areas that write "name+body" and "name-body" into one log as they report.
class Area2DTest : public ::testing::Test {
protected:
    Area2D* add_area(const std::string& name, Vec2 at, Shape2D shape, Node* parent = nullptr) {
        auto* area = (parent != nullptr ? parent : tree.root())->make_child<Area2D>(name);
        area->set_position(at);
        // The area is on no layer itself; it only looks for bodies through its mask.
        area->set_collision_layer(0);
        area->set_collision_mask(VEHICLES);
        area->add_shape(std::move(shape));
        listen(*area);
        return area;
    }
    void listen(Area2D& area) {
        // Captures the area by reference, so the area must live as long as its signal can fire.
        area.body_entered.connect([this, &area](CollisionObject2D* body) { log.push_back(area.name() + "+" + body->name()); });
        area.body_exited.connect([this, &area](CollisionObject2D* body) { log.push_back(area.name() + "-" + body->name()); });
    }
    KinematicBody2D* add_body(const std::string& name, Vec2 at, double radius = 10.0) {
        auto* body = tree.root()->make_child<KinematicBody2D>(name);
        body->set_collision_layer(VEHICLES);
        body->set_collision_mask(0);
        body->add_shape(Shape2D::circle(radius));
        body->set_position(at);
        return body;
    }
    std::vector<std::string> step() {
        // Without this, reports of earlier steps would show up again in the result.
        log.clear();
        tree.physics_step(TICK);
        return log;
    }

    using Log = std::vector<std::string>;
    SceneTree tree;
    Log log;
};

TEST_F(Area2DTest, ReportsEnteringAndLeavingOncePerChange) {
    // Sizes are full widths, so the gate covers x from 70 to 130. The bike has radius 10 and
    // reaches 90 when it stands at 80, which is inside; at 200 it begins at 190 and is out.
    add_area("gate", {100, 0}, Shape2D::rect({60, 3200}, {0, -1200}));
    KinematicBody2D* bike = add_body("bike", {0, 0});

    EXPECT_EQ(step(), Log{});
    bike->set_position({80, 0});
    EXPECT_EQ(step(), Log{"gate+bike"});
    bike->set_position({110, 0});
    EXPECT_EQ(step(), Log{}) << "still inside";
    bike->set_position({200, 0});
    EXPECT_EQ(step(), Log{"gate-bike"});
}

TEST_F(Area2DTest, TeleportCountsWhereTheBodyEndsUp) {
    add_area("coin", {500, 0}, Shape2D::circle(26));
    KinematicBody2D* bike = add_body("bike", {0, 0});
    step();

    bike->set_position({2000, 0});  // straight over the coin in one step: not seen
    EXPECT_EQ(step(), Log{});
    // About 5.8 from the coin's centre, well within the sum of the radii, 36.
    bike->set_position({505, 3});   // a teleport that ends on it
    EXPECT_EQ(step(), Log{"coin+bike"});
    bike->set_position({-4000, 0});
    EXPECT_EQ(step(), Log{"coin-bike"});
}

TEST_F(Area2DTest, AreasAtOneSpotReportInCreationOrderThenBodiesInTheirs) {
    // Made in order first, second; the second joins the tree before the first.
    auto first = std::make_unique<Area2D>("first");
    auto second = std::make_unique<Area2D>("second");
    for (Area2D* area : {first.get(), second.get()}) {
        area->set_collision_mask(VEHICLES);
        area->set_position({300, 0});
        area->add_shape(Shape2D::rect({40, 400}));
        listen(*area);
    }
    tree.root()->add_child(std::move(second));
    tree.root()->add_child(std::move(first));
    KinematicBody2D* wheel = add_body("wheel", {0, 0});
    KinematicBody2D* chassis = add_body("chassis", {0, 0});

    // Moved before the wheel although made after it, so the expected order can't come from the
    // order of movement.
    chassis->set_position({300, 0});
    wheel->set_position({310, 0});
    EXPECT_EQ(step(), (Log{"first+wheel", "first+chassis", "second+wheel", "second+chassis"}));
}

TEST_F(Area2DTest, ShapesOffsetsAndMaskDecideWhatIsSeen) {
    struct Case {
        const char* name;
        Shape2D area_shape;
        Vec2 body_at;  // the area stands at (1000, 0)
        bool seen;
    };
    // An L: the notch from (0, 0) to (50, 50) is outside.
    const Shape2D l_shape = Shape2D::polygon({{-50, -50}, {50, -50}, {50, 0}, {0, 0}, {0, 50}, {-50, 50}}, {0, 0});
    // The body has radius 10. A 40 wide rect ends at x 1020, so a body at 1030 just touches it and
    // one at 1031 misses by 1. The rect turned by a quarter reaches 100 up and down, which covers
    // a body at y 90. In the notch the body's centre is 35 from the nearest edges, more than its
    // radius.
    const Case cases[] = {
        {"rect with offset, body on it", Shape2D::rect({40, 40}, {200, 0}), {1200, 25}, true},
        {"rect with offset, body at the area's origin", Shape2D::rect({40, 40}, {200, 0}), {1000, 0}, false},
        {"rect just touched", Shape2D::rect({40, 40}), {1030, 0}, true},
        {"rect just missed", Shape2D::rect({40, 40}), {1031, 0}, false},
        {"turned rect", Shape2D::rect({200, 10}, {}, PI / 2), {1000, 90}, true},
        {"circle with offset", Shape2D::circle(20, {0, -100}), {1000, -125}, true},
        {"concave polygon, in its notch", l_shape, {1035, 35}, false},
        {"concave polygon, on its arm", l_shape, {1025, -25}, true},
        {"body wholly inside a big area", Shape2D::rect({3000, 3000}), {1100, 200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene for each case, so bodies and areas of earlier cases can't add to the count.
        SceneTree scene;
        auto* area = scene.root()->make_child<Area2D>();
        area->set_position({1000, 0});
        area->set_collision_mask(VEHICLES);
        area->add_shape(c.area_shape);
        auto* body = scene.root()->make_child<KinematicBody2D>();
        body->set_collision_layer(VEHICLES);
        body->add_shape(Shape2D::circle(10));
        body->set_position(c.body_at);
        int entered = 0;
        area->body_entered.connect([&](CollisionObject2D*) { ++entered; });
        scene.physics_step(TICK);
        EXPECT_EQ(entered, c.seen ? 1 : 0);

        // 4 and 2 share no bit, so the body drops out of sight and no second entry may be counted.
        area->set_collision_mask(4);  // a mask that does not see the vehicles layer
        scene.physics_step(TICK);
        EXPECT_EQ(entered, c.seen ? 1 : 0);
    }
}

TEST_F(Area2DTest, BikeFrameWithDisabledRiderCirclesIsJudgedByWhatIsLeft) {
    add_area("coin", {0, -100}, Shape2D::circle(26));
    auto* chassis = tree.root()->make_child<KinematicBody2D>("chassis");
    chassis->set_collision_layer(VEHICLES);
    chassis->add_shape(Shape2D::polygon({{-66, -4}, {-50, -24}, {22, -26}, {54, -8}, {42, 22}, {-42, 22}}));
    const std::size_t head = chassis->add_shape(Shape2D::circle(10, {-8, -70}));
    // Puts the head at (0, -70), 30 from the coin's centre and so within 10 + 26 = 36. The frame's
    // highest point is at y -26, far below the coin's lower edge at -74.
    chassis->set_position({8, 0});  // the head circle reaches the coin, the frame does not

    // Disabling keeps the shape and its index, so the same index can switch it on again below.
    chassis->set_shape_disabled(head, true);
    EXPECT_EQ(step(), Log{});
    chassis->set_shape_disabled(head, false);
    EXPECT_EQ(step(), Log{"coin+chassis"});
}

TEST_F(Area2DTest, MonitoringSwitchWaitsForTheEndOfTheStep) {
    Area2D* first = add_area("first", {0, 0}, Shape2D::circle(30));
    Area2D* second = add_area("second", {0, 0}, Shape2D::circle(30));
    bool switched = false;
    first->body_entered.connect([&](CollisionObject2D*) {
        // Lets only the first entry switch the other area off. The bike enters again later, and
        // without this guard that would undo the switch on under test.
        if (!switched) {
            switched = true;
            second->set_monitoring(false);
        }
    });
    KinematicBody2D* bike = add_body("bike", {500, 0});
    step();

    bike->set_position({0, 0});
    EXPECT_EQ(step(), (Log{"first+bike", "second+bike"})) << "this step's report still comes";
    EXPECT_FALSE(second->is_monitoring());
    bike->set_position({500, 0});
    EXPECT_EQ(step(), Log{"first-bike"}) << "switched off: no exit reported";

    bike->set_position({0, 0});
    second->set_monitoring(true);
    EXPECT_EQ(step(), Log{"first+bike"}) << "the switch on waits for the step's end";
    // Switching on starts from an empty record, so the bike counts as new although it hasn't
    // moved.
    EXPECT_EQ(step(), Log{"second+bike"}) << "a body already inside is reported at the next step";

    second->set_monitoring(false);
    second->set_monitoring(true);  // the last call before the step's end wins
    // Off and on within one step leaves the area as it was: no exit, and no second entry for the
    // bike still inside.
    EXPECT_EQ(step(), Log{});
}

TEST_F(Area2DTest, ReceiversMayRemoveAreasAndBodiesWhileReportsGoOut) {
    Area2D* first = add_area("first", {0, 0}, Shape2D::circle(30));
    Area2D* second = add_area("second", {0, 0}, Shape2D::circle(30));
    KinematicBody2D* bike = add_body("bike", {0, 0});
    KinematicBody2D* other = add_body("other", {0, 0});
    // remove_child hands over ownership. Keeping the nodes here leaves them alive while the step
    // that was about to report them finishes, and lets the area be added again later.
    std::unique_ptr<Node> removed_area;
    std::unique_ptr<Node> removed_body;
    first->body_entered.connect([&](CollisionObject2D* body) {
        // The bike was made before the other body and is reported first, so three of the four
        // reports are still due when the removal happens.
        if (body == bike) {
            removed_area = tree.root()->remove_child(second);
            removed_body = tree.root()->remove_child(other);
        }
    });

    EXPECT_EQ(step(), Log{"first+bike"}) << "reports about what left are dropped";
    EXPECT_EQ(step(), Log{});
    tree.root()->add_child(std::move(removed_area));
    // The other body stays out of the tree, so the returning area finds the bike alone.
    EXPECT_EQ(step(), Log{"second+bike"}) << "an area back in the tree starts afresh";
}

TEST_F(Area2DTest, NothingIsTestedWhilePaused) {
    add_area("gate", {0, 0}, Shape2D::rect({60, 600}));
    add_body("bike", {0, 0});
    tree.set_paused(true);
    // The bike stands in the gate from the start, yet the entry is reported only in the first step
    // after the pause.
    EXPECT_EQ(step(), Log{});
    tree.set_paused(false);
    EXPECT_EQ(step(), Log{"gate+bike"});
}

}  // namespace
}  // namespace zk
