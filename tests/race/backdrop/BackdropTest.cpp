// The backdrop's rules: which passes each biome gets (sun, night sky, clouds, life, hills or
// ridges), the ridges' parallax and shapes, the cloud texture, and the layer that draws nothing
// until it has a camera and a track.
#include "race/backdrop/Backdrop.h"

#include "PaintedCommands.h"
#include "engine/render/Texture.h"
#include "race/backdrop/BackdropLife.h"
#include "vehicles/SpriteArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

constexpr Vec2 SCREEN{1280, 720};

double fixed_clock() { return 20.0; }

class BackdropPaint : public ::testing::Test {
protected:
    void SetUp() override { Backdrop::set_clock(fixed_clock); }
    void TearDown() override {
        Backdrop::set_clock(nullptr);
        SpriteArt::set_enabled(true);
    }
    static std::vector<DrawCommand> paint(const std::string& biome, bool with_sun = true) {
        TrackData t;
        t.biome = biome;
        return test::painted([&](CanvasItem& c) { Backdrop::paint(c, SCREEN, {0, 0}, t, with_sun); });
    }
    static int clouds(const std::vector<DrawCommand>& commands) {
        int n = 0;
        for (const DrawCommand& c : commands) n += c.texture == Backdrop::cloud_texture() ? 1 : 0;
        return n;
    }
};

TEST_F(BackdropPaint, WithoutTheSunANightBiomeDrawsNeitherStarsNorMoonButKeepsCloudsAndLife) {
    const auto night = paint("halloween", true);
    const auto menu = paint("halloween", false);
    // 90 stars, three halo discs, the moon and three craters.
    EXPECT_EQ(test::count_ops(night, DrawOp::CIRCLE) - test::count_ops(menu, DrawOp::CIRCLE), 97);
    EXPECT_EQ(clouds(menu), 6);
    // The bats still fly: each is four triangles and a body disc.
    EXPECT_GE(test::count_ops(menu, DrawOp::CIRCLE), 7);
}

TEST_F(BackdropPaint, ClosedSkiesHaveNeitherSunNorClouds) {
    for (const char* id : {"oceano", "cavernas", "fabrica", "volcan"}) {
        EXPECT_EQ(clouds(paint(id)), 0) << id;
        EXPECT_EQ(paint(id).size(), paint(id, false).size()) << id << ": a sun was drawn";
    }
    EXPECT_EQ(clouds(paint("valle")), 6);
    // The sun: five halo discs and its disc.
    EXPECT_EQ(test::count_ops(paint("estadio"), DrawOp::CIRCLE) - test::count_ops(paint("estadio", false), DrawOp::CIRCLE), 6);
}

TEST_F(BackdropPaint, AnUnknownBiomeAndTheMoonDrawRidgesAndTheClassicLookDrawsNoFog) {
    // The ridges' bodies are polygons with a crest point every step or so across the screen.
    const auto ridge_polygons = [](const std::vector<DrawCommand>& commands) {
        int n = 0;
        for (const DrawCommand& c : commands) n += c.op == DrawOp::POLYGON && c.vertex_count > 30 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(ridge_polygons(paint("marte")), 8);  // four bodies and their four hazes
    EXPECT_EQ(ridge_polygons(paint("luna")), 8);
    EXPECT_EQ(ridge_polygons(paint("valle")), 0);
    SpriteArt::set_enabled(false);
    const auto classic = paint("valle");
    EXPECT_EQ(ridge_polygons(classic), 8);
    // At this time no flock is passing, so the classic valle draws what a biome without any
    // life draws: no fog bands, no image layers.
    EXPECT_EQ(classic.size(), paint("marte").size());
    EXPECT_EQ(test::count_ops(classic, DrawOp::TEXTURE), clouds(classic));
}

TEST(BackdropRidges, MovingTheCameraByAStepOverTheParallaxShiftsEveryCrestPointByOneIndex) {
    std::vector<Vec2> before, after;
    for (const Backdrop::Ridge& ridge : Backdrop::RIDGES) {
        const Vec2 camera{1234.0, 0.0};
        Backdrop::ridge_crest(ridge, SCREEN, camera, before);
        Backdrop::ridge_crest(ridge, SCREEN, camera + Vec2{ridge.step / ridge.parallax_x, 0.0}, after);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t k = 0; k + 1 < before.size(); ++k) {
            EXPECT_NEAR(after[k].x, before[k + 1].x - ridge.step, 1e-6);
            EXPECT_NEAR(after[k].y, before[k + 1].y, 1e-6);
        }
    }
}

TEST(BackdropRidges, BaseLinesSitAtTheirShareOfTheHeightAndRiseWithTheCamera) {
    const double base[] = {0.6, 0.665, 0.69, 0.715};
    const double rise[] = {2.0, 3.5, 6.0, 9.0};  // px for the camera 100 px lower
    std::vector<Vec2> at_origin, lower;
    for (int i = 0; i < 4; ++i) {
        const Backdrop::Ridge& r = Backdrop::RIDGES[i];
        Backdrop::ridge_crest(r, SCREEN, {0, 0}, at_origin);
        Backdrop::ridge_crest(r, SCREEN, {0, 100}, lower);
        const double h0 = Backdrop::ridge_height(0.0, r.frequency, r.phase, r.shape);
        EXPECT_NEAR(at_origin[0].y, base[i] * SCREEN.y - h0 * r.amplitude, 1e-9) << i;
        EXPECT_NEAR(at_origin[0].y - lower[0].y, rise[i], 1e-9) << i;
    }
}

TEST(BackdropRidges, HeightsStayWithinTheRidgesRange) {
    for (const Backdrop::Ridge& r : Backdrop::RIDGES) {
        for (double u = -5000.0; u < 5000.0; u += 7.0) {
            const double h = Backdrop::ridge_height(u, r.frequency, r.phase, r.shape);
            EXPECT_GE(h, r.shape == 1 ? 0.05 : 0.0);
            EXPECT_LE(h, r.shape == 1 ? 0.93 : 1.0);
        }
    }
    // The tree line's teeth: 0 at multiples of 52 px, full at the odd multiples of 26 px.
    const Backdrop::Ridge& trees = Backdrop::RIDGES[3];
    EXPECT_GT(Backdrop::ridge_height(26.0, trees.frequency, trees.phase, 3),
              Backdrop::ridge_height(52.0, trees.frequency, trees.phase, 3) + 0.2);
}

TEST(BackdropClouds, TheTextureIsMadeOnceWhiteOnTopAndClearOutsideItsDiscs) {
    const auto texture = Backdrop::cloud_texture();
    ASSERT_EQ(texture, Backdrop::cloud_texture());
    ASSERT_EQ(texture->width(), Backdrop::CLOUD_W);
    const Image& image = texture->image();
    EXPECT_EQ(image.pixel(2, 2).a, 0.0);
    const Color top = image.pixel(100, 20), low = image.pixel(100, 95);
    EXPECT_NEAR(top.a, 0.88, 0.01);
    EXPECT_GT(top.r, 0.99);
    EXPECT_LT(low.r, top.r - 0.1);  // blue-grey toward the bottom
}

TEST(BackdropLifeTiming, FlocksPassFifteenSecondsOfTheirPeriodAndFirefliesNeverGoOut) {
    const auto start = BackdropLife::flock_pass(0, 0.0);
    EXPECT_TRUE(start.shown);
    EXPECT_DOUBLE_EQ(start.fade, 0.0);
    EXPECT_FALSE(BackdropLife::flock_pass(1, 0.0).shown);
    EXPECT_FALSE(BackdropLife::flock_pass(1, 33.9).shown);
    EXPECT_TRUE(BackdropLife::flock_pass(1, 34.1).shown);
    int shown = 0;
    for (double t = 0.0; t < 38.0; t += 0.01) shown += BackdropLife::flock_pass(0, t).shown ? 1 : 0;
    EXPECT_NEAR(shown * 0.01, 15.0, 0.02);
    for (int i = 0; i < 30; ++i) {
        for (double t = 0.0; t < 10.0; t += 0.05) EXPECT_GE(BackdropLife::firefly_pulse(i, t), 0.3 - 1e-12);
    }
}

// A layer with a drawing surface of its own, without a camera or a track yet.
TEST(BackdropLayer, DrawsNothingUntilItHasACameraAndATrack) {
    SceneTree tree;
    auto* camera = tree.root()->make_child<Camera2D>();
    auto* layer = tree.root()->make_child<Backdrop>();
    EXPECT_EQ(layer->layer(), Backdrop::LAYER);
    Renderer renderer(std::make_unique<RecordingBackend>());
    tree.process_step(0.016);
    renderer.draw(*tree.root(), SCREEN);
    const CanvasItem* surface = layer->surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->draw_list().empty());
    layer->camera = camera;
    layer->track = std::make_shared<TrackData>();
    tree.process_step(0.016);
    renderer.draw(*tree.root(), SCREEN);
    EXPECT_FALSE(surface->draw_list().empty());
}

}  // namespace
}  // namespace zk
