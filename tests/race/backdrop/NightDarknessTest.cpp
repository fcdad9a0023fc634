// The night's darkness: the shader's parameters from the lamp's place and the bike record's
// light_power, the layer that follows a bike's chassis, and the shader itself drawn over white
// through the real GL ES backend.
#include "race/backdrop/NightDarkness.h"

#include "engine/app/App.h"
#include "engine/math/MathUtil.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Renderer.h"
#include "support/TestCanvas.h"
#include "support/TestMotorcycle.h"
#include "vehicles/Chassis.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace zk {
namespace {

struct Power {
    double light_power, glow, beam, edge;
};

TEST(NightDarkness, LampPowerScalesTheGlowTheBeamAndItsEdge) {
    const Power cases[] = {
        {1.0, 46.0, 980.0, 0.46},
        {2.5, 115.0, 2450.0, 1.3 * 0.46},
        {0.5, 23.0, 490.0, 0.9 * 0.46},
    };
    for (const Power& c : cases) {
        const NightDarkness::Light light = NightDarkness::light_for({100, 200}, 0.0, c.light_power, {1, 1});
        EXPECT_NEAR(light.glow_radius, c.glow, 1e-9) << c.light_power;
        EXPECT_NEAR(light.beam_length, c.beam, 1e-9) << c.light_power;
        EXPECT_NEAR(light.beam_width, c.edge, 1e-9) << c.light_power;
    }
}

TEST(NightDarkness, TheBeamTurnsWithTheChassisAndTheLampScalesToWindowPixels) {
    const NightDarkness::Light flipped = NightDarkness::light_for({0, 0}, PI, 1.0, {1, 1});
    EXPECT_NEAR(flipped.beam_dir.x, -1.0, 1e-12);  // upside down it points back along the track
    EXPECT_NEAR(flipped.beam_dir.y, 0.0, 1e-12);
    const NightDarkness::Light scaled = NightDarkness::light_for({300, 100}, 0.0, 1.0, {2.0, 1.5});
    EXPECT_EQ(scaled.moto_px, (Vec2{600, 150}));
    EXPECT_DOUBLE_EQ(scaled.px_scale, 2.0);
}

TEST(NightDarkness, TheLayerLightsFromTheLampOnTheChassisOfItsBike) {
    VehicleData storm;
    storm.light_power = 1.9;
    test::MotorcycleOptions options;
    options.data = storm;
    const test::TestGround ground = test::TestGround::flat();
    test::TestMotorcycle m(ground, options);
    auto* camera = m.tree.root()->make_child<Camera2D>();
    auto* dark = m.tree.root()->make_child<NightDarkness>();
    dark->moto = m.bike;
    EXPECT_EQ(dark->layer(), NightDarkness::LAYER);
    ASSERT_NE(dark->material(), nullptr);
    EXPECT_EQ(std::get<double>(*dark->material()->param("darkness")), NightDarkness::DARKNESS);
    m.tick();
    camera->set_position(m.bike->chassis()->global_position() + Vec2{200, 50});
    m.tick();
    const Transform2D chassis = m.bike->chassis()->global_transform();
    const Vec2 lamp = camera->world_to_screen(chassis.xform(NightDarkness::LAMP_OFFSET));
    const Vec2 at = std::get<Vec2>(*dark->material()->param("moto_px"));
    EXPECT_NEAR(at.x, lamp.x, 1e-6);
    EXPECT_NEAR(at.y, lamp.y, 1e-6);
    EXPECT_NEAR(std::get<double>(*dark->material()->param("beam_length")), 980.0 * 1.9, 1e-9);
    EXPECT_NEAR(std::get<double>(*dark->material()->param("glow_radius")), 46.0 * 1.9, 1e-9);
}

// White everywhere under the darkness, so each pixel shows how dark the shader made it.
class DarknessShader : public ::testing::Test {
protected:
    static constexpr int W = 1280, H = 720;
    static constexpr Vec2 LAMP{100.5, 360.5};  // a pixel's centre, so that pixel is the lamp itself

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(AppConfig{"darkness", W, H, false, false}) || !app.has_window()) GTEST_SKIP() << "no GL ES display";
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) GTEST_SKIP() << "no GL ES backend";
        renderer = std::make_unique<Renderer>(std::move(backend));
        auto* white = tree.root()->make_child<test::TestCanvas>();
        white->paint = [](test::TestCanvas& c) { c.draw_rect(Rect2(0, 0, W, H), Color::WHITE); };
        dark = tree.root()->make_child<NightDarkness>();
        dark->material()->set_param("moto_px", LAMP);
        dark->material()->set_param("beam_dir", Vec2{1, 0});
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*tree.root(), {W, H});
        glFinish();
        shot = renderer->capture();
        ASSERT_TRUE(shot);
    }
    // The darkness's alpha at a point, read back from white under the blue-black.
    double alpha_at(Vec2 p) const { return 1.0 - shot->pixel(static_cast<int>(p.x), static_cast<int>(p.y)).r; }

    App app;
    std::unique_ptr<Renderer> renderer;
    SceneTree tree;
    NightDarkness* dark = nullptr;
    std::optional<Image> shot;
};

TEST_F(DarknessShader, TheLampIsLitBehindItIsDarkAndTheBeamFadesAlongItsAxis) {
    const double full = NightDarkness::DARKNESS * (1.0 - 0.01);  // the cover's red is 0.01
    EXPECT_NEAR(alpha_at(LAMP), 0.0, 0.02);
    EXPECT_NEAR(alpha_at(LAMP - Vec2{60, 0}), full, 0.02);
    // Half-way along the axis the beam is 0.5 strong and the light 0.46.
    EXPECT_NEAR(alpha_at(LAMP + Vec2{490, 0}), NightDarkness::DARKNESS * 0.54 * 0.99, 0.02);
    EXPECT_NEAR(alpha_at(LAMP + Vec2{1000, 0}), full, 0.02);
    // Off the axis by more than the beam's edge there is no beam.
    EXPECT_NEAR(alpha_at(LAMP + Vec2{200, -200 * std::tan(0.5)}), full, 0.02);
}

}  // namespace
}  // namespace zk
