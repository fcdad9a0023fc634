// The bike's draw node: snapshots between physics ticks, lean smoothing, crouch and mud tint.
#include "support/TestMotorcycle.h"

#include "engine/core/Engine.h"
#include "engine/core/MainLoop.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "vehicles/BikeArt.h"
#include "vehicles/RiderRagdoll.h"
#include "vehicles/SpriteArt.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zk::test {
namespace {

using Snapshot = MotorcycleVisual::Snapshot;

// Fills the six members by position, so the order here must follow Snapshot: chassis place and
// rotation, the two wheel places, then the two wheel rotations. Two swapped entries of the same
// type would still compile.
Snapshot live(const Motorcycle& bike) {
    return {bike.chassis()->position(),    bike.chassis()->rotation(),    bike.rear_wheel()->position(),
            bike.front_wheel()->position(), bike.rear_wheel()->rotation(), bike.front_wheel()->rotation()};
}

// Rotations go through angle_difference instead of a plain subtraction, because a value near -π
// and one near +π stand for almost the same pose. The text in what names the failing case.
void expect_pose(const Snapshot& got, const Snapshot& want, const char* what) {
    constexpr double EPS = 1e-9;
    EXPECT_NEAR(got.pos.distance_to(want.pos), 0.0, EPS) << what;
    EXPECT_NEAR(angle_difference(got.rot, want.rot), 0.0, EPS) << what;
    EXPECT_NEAR(got.rear.distance_to(want.rear), 0.0, EPS) << what;
    EXPECT_NEAR(got.front.distance_to(want.front), 0.0, EPS) << what;
    EXPECT_NEAR(angle_difference(got.rear_rot, want.rear_rot), 0.0, EPS) << what;
    EXPECT_NEAR(angle_difference(got.front_rot, want.front_rot), 0.0, EPS) << what;
}

class MotorcycleVisualTest : public testing::Test {
protected:
    // Members are built in the order they are declared: _flat has to exist before the bike is set
    // on it, and m before visual can refer into the bike it owns. Keep that order when adding
    // members.
    MotorcycleVisualTest() : m(std::make_unique<TestMotorcycle>(_flat)), visual(*m->bike->visual()) {}
    // The switch is static and shared by the whole process, so it is turned back on here even when
    // a test stops early on a failed ASSERT.
    ~MotorcycleVisualTest() override { MotorcycleVisual::interpolate = true; }

    TestGround _flat = TestGround::flat();
    std::unique_ptr<TestMotorcycle> m;
    MotorcycleVisual& visual;
};

TEST_F(MotorcycleVisualTest, IsTheBikesLastChildDrawnAboveTheEffects) {
    EXPECT_EQ(m->bike->child(m->bike->child_count() - 1), &visual);
    EXPECT_EQ(visual.name(), "Visual");
    EXPECT_EQ(visual.z_index(), MotorcycleVisual::DRAW_ORDER);
}

TEST_F(MotorcycleVisualTest, BeforeTheFirstTickAndOnItTheLivePoseIsDrawn) {
    m->bike->teleport(m->ground_xform(0.0, 2000.0));
    expect_pose(visual.pose_at(0.5), live(*m->bike), "no snapshot yet");
    m->tick();
    // The same pose at three fractions shows that both ends of the blend hold one snapshot after a
    // single tick. Otherwise the first frames would slide in from some unset place.
    for (const double f : {0.0, 0.5, 1.0}) {
        expect_pose(visual.pose_at(f), live(*m->bike), "both snapshots are the first tick's");
    }
}

TEST_F(MotorcycleVisualTest, DrawsBetweenTheLastTwoTicksByTheFraction) {
    // Falling and spinning, so every value of the pose changes from tick to tick.
    m->bike->teleport(m->ground_xform(0.0, 2000.0));
    m->bike->rig().spin_about_rear(3.0);
    m->bike->intent().throttle = 1.0;
    m->run(0.5);
    // A copy by value, taken before the next tick moves the bodies. That tick makes this pose the
    // older end of the blend, which is what pose_at(0.0) must give back.
    const Snapshot before = live(*m->bike);
    m->tick();
    const Snapshot after = live(*m->bike);
    // Guards the checks below: if the bike hardly moved in this tick, the poses at 0 and 1 would
    // be nearly equal and a wrong blend could pass.
    ASSERT_GT(before.pos.distance_to(after.pos), 1.0);
    ASSERT_GT(std::abs(angle_difference(before.rear_rot, after.rear_rot)), 0.01);

    expect_pose(visual.pose_at(0.0), before, "f = 0: the tick before");
    expect_pose(visual.pose_at(1.0), after, "f = 1: the last tick");
    const Snapshot half = visual.pose_at(0.5);
    EXPECT_NEAR(half.pos.distance_to((before.pos + after.pos) * 0.5), 0.0, 1e-9);
    EXPECT_NEAR(half.rear.distance_to((before.rear + after.rear) * 0.5), 0.0, 1e-9);
    // The expected angle is the start plus half the signed difference. A mean of the two raw
    // angles would be wrong whenever they lie on either side of the half turn.
    EXPECT_NEAR(angle_difference(half.rot, before.rot + 0.5 * angle_difference(before.rot, after.rot)), 0.0, 1e-9);
    EXPECT_NEAR(angle_difference(half.rear_rot, before.rear_rot + 0.5 * angle_difference(before.rear_rot, after.rear_rot)),
                0.0, 1e-9);
}

TEST_F(MotorcycleVisualTest, RotationsBlendAlongTheShorterArcAcrossAHalfTurn) {
    // Flipping nose up in the air until the chassis rotation wraps from -π to +π between ticks.
    m->bike->teleport(m->ground_xform(0.0, 5000.0));
    m->bike->rig().spin_about_rear(8.0);
    double before = m->bike->chassis()->rotation();
    bool wrapped = false;
    // Stops at the very tick that wraps, so the visual's two snapshots lie on either side of the
    // half turn. One more tick would push that pair out. After 240 ticks without a wrap the ASSERT
    // fails.
    for (int i = 0; i < 240 && !wrapped; ++i) {
        m->tick();
        const double now = m->bike->chassis()->rotation();
        // Plain subtraction on purpose: going from -3.12 to 3.12 gives 6.24, well over π, while an
        // ordinary tick turns the chassis only a little.
        wrapped = std::abs(now - before) > PI;
        if (!wrapped) before = now;
    }
    ASSERT_TRUE(wrapped);
    const double half = visual.pose_at(0.5).rot;
    // For -3.12 and 3.12 a plain mean is 0, which would show the bike upright for a frame. The
    // shorter arc is about -0.043, so its middle is about -3.14. The absolute value accepts either
    // sign.
    EXPECT_GT(std::abs(half), PI - 0.2) << "the blend stays near the half turn, not through 0";
}

TEST_F(MotorcycleVisualTest, AJumpOfMoreThan160PxIsDrawnAtTheNewPlaceAtOnce) {
    m->run(0.5);
    m->bike->teleport(m->ground_xform(161.0));
    m->tick();
    // A fraction of 1 would give the live pose whether or not the jump was noticed, so only
    // smaller fractions can show that the older snapshot was replaced too.
    for (const double f : {0.0, 0.5}) {
        expect_pose(visual.pose_at(f), live(*m->bike), "no frame between the places");
    }
    // A step within 160 px is motion.
    m->bike->teleport(m->ground_xform(300.0));
    m->tick();
    // From 161 to 300 is a step of 139 px, so the older snapshot is kept: at fraction 0 the bike
    // is still drawn near 161, well short of the live place near 300.
    EXPECT_LT(visual.pose_at(0.0).pos.x, 200.0);
}

TEST_F(MotorcycleVisualTest, WithInterpolationOffTheLivePoseIsDrawn) {
    m->bike->teleport(m->ground_xform(0.0, 2000.0));
    m->run(0.1);
    MotorcycleVisual::interpolate = false;
    // Fraction 0 is where a blended pose lies furthest behind the live one, so a switch that had
    // no effect would show here.
    expect_pose(visual.pose_at(0.0), live(*m->bike), "off");
    EXPECT_EQ(visual.render_position(), m->bike->chassis()->position());
    MotorcycleVisual::interpolate = true;
    // Proves that the bike really was moving. Without this, the two checks above could pass with
    // the switch ignored.
    EXPECT_NE(visual.pose_at(0.0).pos, m->bike->chassis()->position());
}

TEST_F(MotorcycleVisualTest, RenderPositionFollowsTheEnginesFractionInTheMainLoop) {
    // The tick rate belongs to the engine, not to this test, so it is remembered here and put back
    // on the last line.
    const int rate = Engine::physics_ticks_per_second();
    ASSERT_TRUE(Engine::set_physics_ticks_per_second(120));
    m->bike->teleport(m->ground_xform(0.0, 2000.0));
    MainLoop loop(m->tree);
    // Each frame lasts exactly one tick, so after three of them both snapshots come from real
    // ticks and differ.
    for (int i = 0; i < 3; ++i) {
        loop.iteration(1.0 / 120.0);
    }
    const Vec2 before = visual.pose_at(0.0).pos;
    const Vec2 after = visual.pose_at(1.0).pos;
    loop.iteration(0.5 / 120.0);  // half a tick: no physics, a frame halfway
    EXPECT_NEAR(Engine::physics_interpolation_fraction(), 0.5, 1e-6);
    // The tolerance is wider than for pose_at because the fraction itself is only good to 1e-6. On
    // a tick that moves the bike 10 px, that error alone shifts the place by 1e-5 px.
    EXPECT_NEAR(visual.render_position().distance_to((before + after) * 0.5), 0.0, 1e-4);
    Engine::set_physics_ticks_per_second(rate);
}

// Only process_step runs here, no physics tick: the lean is smoothed in the frame step, so it
// depends on the frame's length.
TEST_F(MotorcycleVisualTest, LeanFollowsTheIntentSmoothly) {
    m->bike->intent().lean = 1.0;
    m->tree.process_step(1.0 / 60.0);
    // At a rate of 9 per second, a frame of 1/60 s covers 0.15 of the way from 0 to 1. Over half a
    // second the same product is 4.5, so it has to be capped to land on 1.
    EXPECT_NEAR(visual.lean_value(), 9.0 / 60.0, 1e-12);
    m->tree.process_step(0.5);  // a long frame lands on the intent, never past it
    EXPECT_DOUBLE_EQ(visual.lean_value(), 1.0);
    m->bike->intent().lean = -1.0;
    for (int i = 0; i < 60; ++i) m->tree.process_step(1.0 / 60.0);
    // The tolerance leaves room for an approach that closes 0.15 of the gap each frame: from a gap
    // of 2, sixty frames leave 2 × 0.85^60, about 0.0001.
    EXPECT_NEAR(visual.lean_value(), -1.0, 1e-3);
}

TEST_F(MotorcycleVisualTest, CrouchGrowsWithTheForksCompression) {
    m->run(1.0);  // resting: the forks sag to about a third
    const double resting = 0.5 * (m->bike->rear_susp().compression + m->bike->front_susp().compression);
    // The crouch starts at a mean compression of 0.3 and is full from about 0.685. A mean of 0.35,
    // for example, gives 0.05 × 2.6 = 0.13.
    EXPECT_NEAR(visual.crouch_value(), std::clamp((resting - 0.3) * 2.6, 0.0, 1.0), 1e-12);
    // A hard landing bottoms the forks: a full crouch.
    m->bike->teleport(m->ground_xform(0.0, 250.0));
    double deepest = 0.0;
    // The peak is gathered while the run goes on, since a check afterwards would see only the
    // final crouch. The clamp makes an exact comparison with 1 possible.
    m->run(1.0, [&](TestMotorcycle&) { deepest = std::max(deepest, visual.crouch_value()); });
    EXPECT_DOUBLE_EQ(deepest, 1.0);
}

TEST_F(MotorcycleVisualTest, MudTintsTheColoursInStepsOfFiveHundredths) {
    const std::shared_ptr<const VehicleData> base = m->bike->data();
    BikeCondition& condition = m->bike->condition();
    condition.add_dirt(0.039);
    // Compares pointers, so no copy may be made at all. Rounding alone would not ensure this, as
    // 0.039 is nearer to 0.05 than to 0; the threshold does.
    EXPECT_EQ(visual.tinted_look(), base) << "below 0.04 the record is drawn unchanged";

    condition.add_dirt(0.001);
    const std::shared_ptr<const VehicleData> tinted = visual.tinted_look();
    ASSERT_NE(tinted, base);
    const double level = 0.05;
    EXPECT_EQ(tinted->color_primary, base->color_primary.lerp(MotorcycleVisual::MUD, 0.55 * level));
    EXPECT_EQ(tinted->color_secondary, base->color_secondary.lerp(MotorcycleVisual::MUD, 0.35 * level));
    EXPECT_EQ(tinted->color_rider, base->color_rider.lerp(MotorcycleVisual::MUD, 0.4 * level));
    // Putting the three base colours back into a copy and comparing whole records catches a change
    // in any other compared field, without listing the fields here.
    VehicleData rest = *tinted;
    rest.color_primary = base->color_primary;
    rest.color_secondary = base->color_secondary;
    rest.color_rider = base->color_rider;
    EXPECT_EQ(rest, *base) << "only the three colours change";

    condition.add_dirt(0.02);  // 0.06 still snaps to 0.05
    EXPECT_EQ(visual.tinted_look(), tinted) << "the same level keeps the same copy";
    // The dirt is already 0.06, so this also checks the cap: the level counts as 1 and the tint is
    // the full 0.55.
    condition.add_dirt(1.0);
    const std::shared_ptr<const VehicleData> full = visual.tinted_look();
    EXPECT_EQ(full->color_primary, base->color_primary.lerp(MotorcycleVisual::MUD, 0.55));

    auto look = std::make_shared<VehicleData>(*base);
    look->color_primary = {0.1, 0.4, 0.9};
    // The dirt level stays the same and only the base record changes. A copy remembered by its
    // level alone would still show the old colours.
    visual.look = look;
    EXPECT_EQ(visual.tinted_look()->color_primary, look->color_primary.lerp(MotorcycleVisual::MUD, 0.55))
        << "a new base record is tinted afresh";
}

// What the visual hands the classic look, read back from the recording canvas.
class MotorcycleVisualDrawingTest : public MotorcycleVisualTest {
protected:
    // The classic look paints in flat colours that can be counted. The switch is shared by all
    // tests, so the destructor turns the textured look on again.
    MotorcycleVisualDrawingTest() : renderer(std::make_unique<RecordingBackend>()) { SpriteArt::set_enabled(false); }
    ~MotorcycleVisualDrawingTest() override { SpriteArt::set_enabled(true); }

    // One frame; the visual asks for its redraw in the frame step.
    const DrawList& frame() {
        // The tick has to come before the draw, or the list would show an older state. The
        // returned reference is to the visual's own list, so read it before asking for another
        // frame.
        m->tick();
        renderer.draw(*m->tree.root(), {1280, 720});
        return visual.draw_list();
    }
    // Alpha is left out, so shapes of one colour stacked with different opacity are counted
    // together. The small tolerance absorbs rounding in the stored colours.
    static int count_rgb(const DrawList& list, const Color& c) {
        int n = 0;
        for (const DrawCommand& cmd : list.commands()) {
            n += std::abs(cmd.color.r - c.r) < 1e-6 && std::abs(cmd.color.g - c.g) < 1e-6 &&
                         std::abs(cmd.color.b - c.b) < 1e-6
                     ? 1
                     : 0;
        }
        return n;
    }

    static constexpr Color SHADOW{0.03, 0.01, 0.0};
    Renderer renderer;
};

TEST_F(MotorcycleVisualDrawingTest, TheShadowNeedsAGroundQuery) {
    m->run(0.5);
    EXPECT_EQ(count_rgb(frame(), SHADOW), 6) << "six stacked ellipses on the ground below";
    // An empty query leaves the visual no way to find the ground. It must then leave the shadow
    // out instead of calling the query.
    visual.ground_query = {};
    EXPECT_EQ(count_rgb(frame(), SHADOW), 0);
}

TEST_F(MotorcycleVisualDrawingTest, TheThrownRiderIsDrawnByTheRagdollNotOnTheBike) {
    // The helmet shell is a flat circle in the primary colour, the highest thing drawn.
    const Color helmet = m->bike->data()->color_primary;
    // The y axis points down, so the top edge of the bounds is the smallest y. Less the chassis
    // height, a more negative result means something drawn higher above the bike.
    auto top = [this](const DrawList& list) { return list.bounds().position.y - m->bike->chassis()->position().y; };
    m->run(0.5);
    const DrawList& riding = frame();
    EXPECT_GT(count_rgb(riding, helmet), 0);
    EXPECT_LT(top(riding), -85.0) << "up to the helmet";
    m->bike->_crash(CrashDetector::RIDER);
    const DrawList& empty_seat = frame();
    EXPECT_EQ(count_rgb(empty_seat, helmet), 0);
    EXPECT_GT(top(empty_seat), -75.0) << "no rider above the seat";
    const RiderRagdoll* thrown = m->bike->ragdoll();
    ASSERT_NE(thrown, nullptr);
    EXPECT_GT(count_rgb(thrown->draw_list(), helmet), 0) << "he tumbles on his own";
    m->bike->recover(m->ground_xform(0.0));
    EXPECT_GT(count_rgb(frame(), helmet), 0) << "and is back on the bike";
}

TEST_F(MotorcycleVisualDrawingTest, DirtDrawsTheMudTintedRecord) {
    m->bike->condition().add_dirt(1.0);
    const Color clean = m->bike->data()->color_primary;
    // Full dirt means a level of 1, so the blend is MUD_PRIMARY unscaled. That no clean colour is
    // left shows that each part painted in it uses the tinted record.
    const Color tinted = clean.lerp(MotorcycleVisual::MUD, MotorcycleVisual::MUD_PRIMARY);
    m->run(0.5);
    const DrawList& list = frame();
    EXPECT_EQ(count_rgb(list, clean), 0);
    EXPECT_GT(count_rgb(list, tinted), 0);
}

TEST_F(MotorcycleVisualDrawingTest, DrawsTheTexturedLookUnlessItIsSwitchedOff) {
    auto images = [](const DrawList& list) {
        int n = 0;
        // The null check matters: if the image failed to load, tex would match each command that
        // has no texture and the count would be wrong. The bool adds 0 or 1.
        for (const DrawCommand& cmd : list.commands()) n += cmd.texture != nullptr && cmd.texture == SpriteArt::tex("cuerpo");
        return n;
    };
    EXPECT_EQ(images(frame()), 0) << "classic";
    SpriteArt::set_enabled(true);
    EXPECT_EQ(images(frame()), 1) << "textured";
}

}  // namespace
}  // namespace zk::test
