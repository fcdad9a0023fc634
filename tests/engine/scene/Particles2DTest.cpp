/*
 * Steps an emitter through a scene tree at a fixed frame time and checks how many particles live,
 * how they move and how they are drawn. The fixture supplies one switched-off emitter with ten
 * particles per one-second lifetime, which the tests adjust through its settings. Checks on
 * drawing go through a recording backend, so they read the emitter's draw list and need no
 * display.
 */
#include "engine/scene/Particles2D.h"

#include "engine/core/SceneTree.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

constexpr double FRAME = 1.0 / 60.0;

class Particles2DTest : public ::testing::Test {
protected:
    Particles2DTest() {
        emitter = tree.root()->make_child<Particles2D>("Sparks");
        // A fixed seed makes random choices repeat from run to run.
        emitter->set_seed(1);
        emitter->set_position({100, 50});
        ParticleSettings& s = emitter->settings();
        s.amount = 10;
        s.lifetime = 1.0;
    }
    void run(double seconds) {
        // Adding FRAME repeatedly can end a hair below the target, which would cost one step too
        // many; the small margin prevents it, so half a second is 30 steps.
        for (double t = 0.0; t < seconds - 1e-9; t += FRAME) tree.process_step(FRAME);
    }

    SceneTree tree;
    // The tree's root made the node; this pointer only gives the tests access to it.
    Particles2D* emitter = nullptr;
};

TEST_F(Particles2DTest, AContinuousEmitterKeepsAmountAliveAndStopsWhenSwitchedOff) {
    run(0.5);
    EXPECT_EQ(emitter->alive_count(), 0) << "created switched off";
    emitter->set_emitting(true);
    run(0.5);
    EXPECT_NEAR(emitter->alive_count(), 5, 1) << "amount per lifetime, evenly";
    // Two lifetimes pass here, and the limit is checked after each step so that a brief excess
    // would show too.
    for (int i = 0; i < 120; ++i) {
        tree.process_step(FRAME);
        ASSERT_LE(emitter->alive_count(), 10);
    }
    EXPECT_GE(emitter->alive_count(), 9);
    emitter->set_emitting(false);
    run(1.05);
    EXPECT_EQ(emitter->alive_count(), 0) << "every particle expires after its lifetime";
}

TEST_F(Particles2DTest, AOneShotBatchComesOutAtOnceFinishesOnceAndARefireCutsIt) {
    ParticleSettings& s = emitter->settings();
    s.one_shot = true;
    s.explosiveness = 1.0;
    int finished = 0;
    emitter->finished.connect([&finished] { ++finished; });
    // Restarting only arms the batch; the particles appear in the next step, all ten at once with
    // explosiveness 1.
    emitter->restart();
    tree.process_step(FRAME);
    EXPECT_EQ(emitter->alive_count(), 10);
    run(0.5);
    emitter->restart();  // cuts the running batch
    tree.process_step(FRAME);
    EXPECT_EQ(emitter->alive_count(), 10);
    // The batch that was cut short must not report itself finished; only the second one, which
    // runs to its end, does.
    EXPECT_EQ(finished, 0);
    run(1.1);
    EXPECT_EQ(emitter->alive_count(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(emitter->is_emitting());
    run(1.0);
    EXPECT_EQ(finished, 1) << "no second batch without a re-fire";
}

TEST_F(Particles2DTest, ExplosivenessPacksTheBatchIntoTheStartOfALifetime) {
    ParticleSettings& s = emitter->settings();
    s.one_shot = true;
    s.lifetime = 2.0;
    // The window is (1 - 0.95) * 2.0 = 0.1 s. The first check comes after 0.05 s, when only part
    // of the batch is out, and the second after 0.15 s.
    s.explosiveness = 0.95;  // within the first 0.1 s
    emitter->restart();
    run(0.05);
    EXPECT_GT(emitter->alive_count(), 1);
    EXPECT_LT(emitter->alive_count(), 10);
    run(0.1);
    EXPECT_EQ(emitter->alive_count(), 10);
}

TEST_F(Particles2DTest, ParticlesStayInTheWorldWhenTheEmitterMoves) {
    emitter->settings().amount = 1;
    emitter->set_emitting(true);
    tree.process_step(FRAME);
    ASSERT_EQ(emitter->alive_count(), 1);
    emitter->set_position({300, 50});
    tree.process_step(FRAME);
    EXPECT_EQ(emitter->particles()[0].position, (Vec2{100, 50})) << "no speed, no gravity: it stays put";

    Renderer renderer(std::make_unique<RecordingBackend>());
    renderer.draw(*tree.root(), {640, 360});
    const Rect2 drawn = emitter->draw_list().bounds();
    // The draw list is in the emitter's own space: a particle at x = 100 seen from an emitter at
    // 300 lies at -200.
    EXPECT_NEAR(drawn.center().x, -200.0, 0.5) << "drawn where it lives, not at the emitter";
    EXPECT_NEAR(drawn.center().y, 0.0, 0.5);
}

TEST_F(Particles2DTest, GravityDampingAndSpinMoveEachParticle) {
    ParticleSettings& s = emitter->settings();
    s.amount = 1;
    s.lifetime = 5.0;
    s.direction = {1, 0};
    s.spread = 0.0;
    // Equal minimum and maximum leave nothing to chance, so the results can be calculated.
    s.speed_min = s.speed_max = 100.0;
    s.damping_min = s.damping_max = 50.0;
    s.angular_velocity_min = s.angular_velocity_max = 90.0;
    emitter->set_emitting(true);
    // This step brings the particle out, and the run after it gives one full second of motion.
    tree.process_step(FRAME);
    run(1.0);
    const Particles2D::Particle& p = emitter->particles()[0];
    EXPECT_NEAR(p.velocity.x, 50.0, 1.0) << "damping takes 50 px/s each second";
    // The spin setting is in degrees per second but the angle is in radians: 90 degrees for one
    // second is half of pi.
    EXPECT_NEAR(p.angle, 3.14159265 / 2.0, 0.03);

    s.damping_min = s.damping_max = 0.0;
    s.gravity = {0, -30};
    emitter->restart();  // a fresh particle without damping
    tree.process_step(FRAME);
    run(1.0);
    // p is not fetched again after the restart, so these checks rely on the new particle taking
    // the same slot in the same storage.
    EXPECT_NEAR(p.velocity.x, 100.0, 1e-9);
    EXPECT_NEAR(p.velocity.y, -30.0, 1.0) << "a negative y makes it rise";
}

TEST_F(Particles2DTest, ColourRampAndScaleCurveFollowTheLife) {
    ParticleSettings& s = emitter->settings();
    s.amount = 1;
    s.texture = Texture::create(Image(8, 8, Color{1, 1, 1, 1}));
    s.color = {1.0, 0.5, 0.5, 1.0};
    s.color_ramp = std::make_shared<Gradient>(Gradient{{0.0, Color{1, 1, 1, 1}}, {1.0, Color{1, 1, 1, 0}}});
    s.scale_curve.points = {{0.0, 0.25}, {1.0, 1.0}};
    emitter->set_emitting(true);
    // The extra frame covers the step in which the particle appears, leaving it half a lifetime
    // old.
    run(0.5 + FRAME);
    Renderer renderer(std::make_unique<RecordingBackend>());
    renderer.draw(*tree.root(), {640, 360});
    ASSERT_EQ(emitter->draw_list().commands().size(), 1U);
    const DrawCommand& drawn = emitter->draw_list().commands()[0];
    EXPECT_NEAR(drawn.color.a, 0.5, 0.05) << "halfway through its life";
    EXPECT_NEAR(drawn.color.g, 0.5, 0.01);
    // Halfway along, the curve gives 0.25 + 0.75 * 0.5 = 0.625, so the 8-pixel texture is drawn 5
    // wide.
    EXPECT_NEAR(emitter->draw_list().bounds().size.x, 8.0 * 0.625, 0.3);
}

TEST(ParticleCurve, HoldsItsEndsAndInterpolatesBetween) {
    const ParticleCurve curve{{{0.2, 1.0}, {0.6, 3.0}}};
    // A curve without points yields 1, leaving whatever it scales unchanged.
    EXPECT_EQ(ParticleCurve{}.sample(0.4), 1.0);
    EXPECT_EQ(curve.sample(0.0), 1.0);
    // 0.4 lies midway between the points at 0.2 and 0.6, so the value is midway between 1 and 3.
    EXPECT_DOUBLE_EQ(curve.sample(0.4), 2.0);
    EXPECT_EQ(curve.sample(1.0), 3.0);
}

}  // namespace
}  // namespace zk
