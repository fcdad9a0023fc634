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
#include "engine/scene/ShaderRect.h"
#include "support/TestCanvas.h"
#include "support/TestMotorcycle.h"
#include "vehicles/Chassis.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// A window drawn through the real GL ES backend, and its picture read back.
class DarknessWindow : public ::testing::Test {
protected:
    static constexpr int W = 1280, H = 720;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(AppConfig{"darkness", W, H, false, false}) || !app.has_window()) GTEST_SKIP() << "no GL ES display";
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) GTEST_SKIP() << "no GL ES backend";
        renderer = std::make_unique<Renderer>(std::move(backend));
    }

    std::optional<Image> picture(SceneTree& tree) {
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*tree.root(), {W, H});
        glFinish();
        return renderer->capture();
    }

    App app;
    std::unique_ptr<Renderer> renderer;
};

// White everywhere under the darkness, so each pixel shows how dark the shader made it.
class DarknessShader : public DarknessWindow {
protected:
    static constexpr Vec2 LAMP{100.5, 360.5};  // a pixel's centre, so that pixel is the lamp itself

    void SetUp() override {
        DarknessWindow::SetUp();
        if (IsSkipped()) return;
        auto* white = tree.root()->make_child<test::TestCanvas>();
        white->paint = [](test::TestCanvas& c) { c.draw_rect(Rect2(0, 0, W, H), Color::WHITE); };
        dark = tree.root()->make_child<NightDarkness>();
        dark->material()->set_param("moto_px", LAMP);
        dark->material()->set_param("beam_dir", Vec2{1, 0});
        shot = picture(tree);
        ASSERT_TRUE(shot);
    }
    // The darkness's alpha at a point, read back from white under the blue-black.
    double alpha_at(Vec2 p) const { return 1.0 - shot->pixel(static_cast<int>(p.x), static_cast<int>(p.y)).r; }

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

// The shader runs only over the spans where light may fall, the rest is plain blue-black: the
// picture must be the one a single full-screen pass of the shader draws, for lamps anywhere,
// turned any way, weak or strong.
class DarknessSpans : public DarknessWindow {
protected:
    // Over a picture with detail in it, so that any pixel covered twice or not at all shows.
    Image shoot(const NightDarkness::Light& light, bool one_pass) {
        SceneTree tree;
        auto* under = tree.root()->make_child<test::TestCanvas>();
        under->paint = [](test::TestCanvas& c) {
            for (int i = 0; i < 16; ++i) {
                c.draw_rect(Rect2(i * W / 16.0, 0, W / 16.0, H), Color{0.3 + 0.04 * i, 0.9 - 0.05 * i, 0.6});
            }
        };
        auto* dark = tree.root()->make_child<NightDarkness>();
        const std::shared_ptr<ShaderMaterial> material = dark->material();
        material->set_param("moto_px", light.moto_px);
        material->set_param("beam_dir", light.beam_dir);
        material->set_param("glow_radius", light.glow_radius);
        material->set_param("beam_length", light.beam_length);
        material->set_param("beam_width", light.beam_width);
        if (one_pass) {
            dark->set_visible(false);
            auto* layer = tree.root()->make_child<CanvasLayer>();
            layer->set_layer(NightDarkness::LAYER);
            layer->make_child<ShaderRect>()->set_material(material);
        }
        std::optional<Image> shot = picture(tree);
        return shot ? *shot : Image(1, 1);
    }
};

TEST_F(DarknessSpans, DrawTheSamePictureAsOneFullScreenPassOfTheShader) {
    struct Lamp {
        const char* what;
        Vec2 at;
        double rotation, power;
    };
    const Lamp lamps[] = {
        {"level, ahead to the right", {400.5, 420.0}, 0.0, 1.0},
        {"flipped, pointing back", {900.0, 300.0}, PI, 1.0},
        {"nose up, strongest lamp", {300.0, 600.0}, -0.7, 2.5},
        {"nose down, weak lamp", {640.0, 120.0}, 1.1, 0.5},
        {"straight up from the bottom edge", {700.0, 719.0}, -PI / 2.0, 1.0},
        {"off the screen, beam reaching in", {-200.0, 360.0}, 0.2, 1.0},
        {"so strong the beam's edge passes a right angle", {640.0, 360.0}, 0.4, 14.0},
    };
    for (const Lamp& lamp : lamps) {
        const NightDarkness::Light light = NightDarkness::light_for(lamp.at, lamp.rotation, lamp.power, {1, 1});
        const Image spans = shoot(light, false);
        const Image whole = shoot(light, true);
        ASSERT_EQ(spans.width(), W) << lamp.what;
        ASSERT_EQ(whole.width(), W) << lamp.what;
        // The outermost pixels are left out: the full-screen rectangle smooths its own edges
        // there, and may leave one a level lighter.
        int worst = 0, differing = 0;
        for (int y = 1; y < H - 1; ++y) {
            for (int x = 1; x < W - 1; ++x) {
                const Color a = spans.pixel(x, y), b = whole.pixel(x, y);
                const double d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                const int levels = static_cast<int>(std::lround(d * 255.0));
                worst = std::max(worst, levels);
                differing += levels > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(worst, 0) << lamp.what << ": " << differing << " pixels differ from one full-screen pass";
    }
}

}  // namespace
}  // namespace zk
