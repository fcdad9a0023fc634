// The foreground's rules: where its elements stand for a camera x, how they scroll faster than
// the world, which indices carry kelp and stalagmites, and that a screen shake leaves it still.
#include "race/backdrop/Foreground.h"

#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "PaintedCommands.h"
#include "race/backdrop/Backdrop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

// Checks the foreground first as plain arithmetic on an index and a camera x, then by counting
// painted shapes, and last through a camera, a layer and a recording renderer. The counts rest on
// this width: with elements 46 px apart, index 28 stands near 1288 px, just past the right edge.
constexpr Vec2 SCREEN{1280, 720};

TEST(Foreground, AtTheOriginTheFirstElementIsIndexMinusOneAndElementsStandNearTheirSteps) {
    EXPECT_EQ(Foreground::first_index(0.0), -1);
    for (int i = -1; i < 30; ++i) {
        // The jitter is centred on the step, so it may move an element by half of JITTER to either
        // side.
        EXPECT_NEAR(Foreground::element_x(i, 0.0), Foreground::STEP * i, 0.5 * Foreground::JITTER) << i;
    }
}

TEST(Foreground, ElementsPassAtOnePointThreeFiveTimesTheCameraAndKeepTheirLooks) {
    // The camera travel that scrolls the row by exactly one step: 46 / 1.35, about 34.07 px.
    const double shift = Foreground::STEP / Foreground::PARALLAX;
    for (const double cx : {10.0, 777.0, 31415.0}) {
        for (int i = -3; i < 40; ++i) EXPECT_NEAR(Foreground::element_x(i, cx + shift), Foreground::element_x(i, cx) - 46.0, 1e-6);
        EXPECT_EQ(Foreground::first_index(cx + shift), Foreground::first_index(cx) + 1);
    }
    EXPECT_NEAR(Foreground::element_x(5, 100.0) - Foreground::element_x(5, 0.0), -135.0, 1e-9);
    for (int i = -50; i < 50; ++i) {
        // The same arguments must give the same number on a second call, or an element's looks
        // could change between frames.
        EXPECT_EQ(Foreground::hash(i, 2), Foreground::hash(i, 2));
        EXPECT_GE(Foreground::hash(i, 3), 0.0);
        EXPECT_LT(Foreground::hash(i, 3), 1.0);
    }
}

TEST(Foreground, KelpGrowsAtEveryThirdIndexAndStalagmitesAtEverySecond) {
    TrackData t;
    // One screen at the origin shows indices -1 to 28 (thirty elements).
    const auto elements = [&](const char* biome, DrawOp op) {
        t.biome = biome;
        return test::count_ops(test::painted([&](CanvasItem& c) { Foreground::paint(c, SCREEN, 0.0, t, 1.0); }), op);
    };
    EXPECT_EQ(elements("oceano", DrawOp::POLYLINE), 10);  // 0, 3, ..., 27
    EXPECT_EQ(elements("volcan", DrawOp::POLYGON), 15);   // 0, 2, ..., 28
    EXPECT_EQ(elements("valle", DrawOp::POLYGON), 30 * 3);  // three blades a tuft
    // Three steps further left the row starts at index -4: -3 has kelp, -4, -2 and -1 none.
    const double cx = -3.0 * Foreground::STEP / Foreground::PARALLAX;
    // The every-third rule must hold across zero too: the row now runs from -4 to 25, with kelp at
    // -3, 0, ..., 24, ten again.
    t.biome = "oceano";
    EXPECT_EQ(Foreground::first_index(cx), -4);
    EXPECT_EQ(test::count_ops(test::painted([&](CanvasItem& c) { Foreground::paint(c, SCREEN, cx, t, 1.0); }), DrawOp::POLYLINE), 10);
}

TEST(Foreground, SilhouettesAreNearBlackWithATraceOfTheSkyAndHills) {
    TrackData t;
    t.sky_bottom = {1.0, 0.8, 0.6};
    t.far_color = {0.6, 0.4, 0.2};
    const Color c = Foreground::silhouette_color(t);
    // The colour is the midpoint of the two, darkened to 0.12: for red (1.0 + 0.6) / 2 = 0.8,
    // which gives 0.096.
    EXPECT_NEAR(c.r, 0.8 * 0.12, 1e-9);
    EXPECT_NEAR(c.g, 0.6 * 0.12, 1e-9);
    EXPECT_NEAR(c.b, 0.4 * 0.12, 1e-9);
    EXPECT_DOUBLE_EQ(c.a, 0.96);
}

double fixed_clock() { return 3.0; }

TEST(Foreground, AScreenShakeLeavesTheRowStill) {
    // The clock stands still so that the camera's offset is the one thing that changes between the
    // two frames.
    Backdrop::set_clock(fixed_clock);
    SceneTree tree;
    auto* camera = tree.root()->make_child<Camera2D>();
    camera->set_position({5000, 0});
    auto* layer = tree.root()->make_child<Foreground>();
    EXPECT_EQ(layer->layer(), Foreground::LAYER);
    layer->camera = camera;
    layer->track = std::make_shared<TrackData>();
    Renderer renderer(std::make_unique<RecordingBackend>());
    const CanvasItem* surface = layer->surface();
    ASSERT_NE(surface, nullptr);
    const auto frame = [&] {
        tree.process_step(0.0);
        renderer.draw(*tree.root(), SCREEN);
        // Returned by value, since a lambda without a written return type drops references; the
        // second draw must not alter what the first one gave.
        return surface->draw_list().vertices();
    };
    const auto still = frame();
    // The shake goes into the offset, not the position. Were it scrolled like the position, 14 px
    // would move the row by 14 * 1.35 = 18.9 px, far beyond the 0.05 px allowed below.
    camera->set_offset({14, -9});
    const auto shaken = frame();
    ASSERT_EQ(still.size(), shaken.size());
    for (std::size_t k = 0; k < still.size(); k += 7) EXPECT_NEAR(still[k].x, shaken[k].x, 0.05) << k;
    Backdrop::set_clock(nullptr);
}

}  // namespace
}  // namespace zk
