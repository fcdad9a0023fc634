// The textured look: which biomes have image layers, where a layer's tiles go for a camera
// point (parallax and the height shift), and what is drawn when an image is missing.
#include "race/backdrop/TexturedBackdrop.h"

#include "PaintedCommands.h"
#include "data/TrackData.h"
#include "engine/os/OS.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zk {
namespace {

constexpr Vec2 SCREEN{1280, 720};
constexpr Vec2 IMAGE{1600, 400};

TEST(TexturedBackdrop, EveryBiomeButTheMoonHasLayersAndSomeHaveOnlyAFarOne) {
    TrackData t;
    for (const char* id : {"valle", "oceano", "selva", "volcan", "ciudad", "navidad"}) {
        t.biome = id;
        EXPECT_TRUE(TexturedBackdrop::has_layers(t)) << id;
    }
    for (const char* id : {"luna", "marte"}) {
        t.biome = id;
        EXPECT_FALSE(TexturedBackdrop::has_layers(t)) << id;
    }
    for (const char* id : {"oceano", "selva", "otono", "sabana", "cielo", "sakura", "cavernas", "fabrica", "volcan"}) {
        EXPECT_TRUE(TexturedBackdrop::row(id)->near.empty()) << id;
    }
    EXPECT_EQ(TexturedBackdrop::row("playa")->far, "desierto_far");
    EXPECT_EQ(TexturedBackdrop::row("ciudad")->tint, (Color{1.0, 0.62, 0.95}));
}

TEST(TexturedBackdrop, AtTheOriginTheValleFarLayerStartsAtTheLeftEdgeAndSpansItsBand) {
    const TexturedBackdrop::Row& valle = *TexturedBackdrop::row("valle");
    const auto far = TexturedBackdrop::place(IMAGE, SCREEN, {0, 0}, valle.far_par, valle.far_h, valle.far_base);
    EXPECT_DOUBLE_EQ(far.x, 0.0);
    EXPECT_NEAR(far.y, 0.34 * SCREEN.y, 1e-9);
    EXPECT_NEAR(far.y + far.tile.y, 0.8 * SCREEN.y, 1e-9);
    EXPECT_NEAR(far.tile.x, IMAGE.x * 0.46 * SCREEN.y / IMAGE.y, 1e-9);
}

TEST(TexturedBackdrop, TheCameraHeightMovesLayersByAtMostTenPixels) {
    const TexturedBackdrop::Row& valle = *TexturedBackdrop::row("valle");
    const auto at = [&](Vec2 camera, bool near) {
        return near ? TexturedBackdrop::place(IMAGE, SCREEN, camera, valle.near_par, valle.near_h, valle.near_base).y
                    : TexturedBackdrop::place(IMAGE, SCREEN, camera, valle.far_par, valle.far_h, valle.far_base).y;
    };
    // 2,000 px below the origin the far layer rises by 1 px and the near one by 8 px.
    EXPECT_NEAR(at({0, 0}, false) - at({0, 2000}, false), 1.0, 1e-9);
    EXPECT_NEAR(at({0, 0}, true) - at({0, 2000}, true), 8.0, 1e-9);
    // 3,000 px above it both sink, the near one by the most there is.
    EXPECT_GT(at({0, -3000}, false), at({0, 0}, false));
    EXPECT_NEAR(at({0, -3000}, true) - at({0, 0}, true), 10.0, 1e-9);
}

TEST(TexturedBackdrop, MovingTheCameraByOneTileOverTheParallaxLeavesTheNearLayerUnchanged) {
    const TexturedBackdrop::Row& valle = *TexturedBackdrop::row("valle");
    const auto place = [&](double cx) {
        return TexturedBackdrop::place(IMAGE, SCREEN, {cx, 0}, valle.near_par, valle.near_h, valle.near_base);
    };
    const double tile = place(0).tile.x;
    for (const double cx : {50.0, 333.0, 12345.0}) EXPECT_NEAR(place(cx + tile / 0.4).x, place(cx).x, 1e-6) << cx;
    // In between it slides left by 0.4 of the camera's travel.
    EXPECT_NEAR(place(100.0).x, -40.0, 1e-9);
}

class MissingImage : public ::testing::Test {
protected:
    void SetUp() override {
        previous = OS::resource_dir();
        std::filesystem::create_directories(dir.file("assets/art/fondos"));
        Image(16, 8, Color{0.5, 0.4, 0.3}).save_png(dir.file("assets/art/fondos/valle_far.png"));
        OS::set_resource_dir(dir.path());
        TexturedBackdrop::clear_cache();
    }
    void TearDown() override {
        OS::set_resource_dir(previous);
        TexturedBackdrop::clear_cache();
    }
    test::TempDir dir;
    std::string previous;
};

TEST_F(MissingImage, OnlyTheLayerWithoutItsImageIsLeftOut) {
    TrackData t;
    for (const char* id : {"valle", "parque", "estadio"}) {
        t.biome = id;
        const auto commands = test::painted([&](CanvasItem& c) { TexturedBackdrop::paint(c, SCREEN, {0, 0}, t); });
        int far = 0, other = 0, plain = 0;
        for (const DrawCommand& cmd : commands) {
            far += cmd.texture && cmd.texture == TexturedBackdrop::tex("valle_far") ? 1 : 0;
            other += cmd.texture && cmd.texture != TexturedBackdrop::tex("valle_far") ? 1 : 0;
            plain += cmd.texture ? 0 : 1;
        }
        // The far layer's strips and the mist's rows under them; no near layer.
        EXPECT_GT(far, 0) << id;
        EXPECT_EQ(other, 0) << id;
        EXPECT_GT(plain, 10) << id;
    }
    EXPECT_EQ(TexturedBackdrop::tex("valle_near"), nullptr);
    EXPECT_NE(TexturedBackdrop::tex("valle_far"), nullptr);
}

// Images of the test's own: a far layer, and a near one clear in its upper half and, in its
// lower half, opaque or not. Where the near layer is opaque the far one is hidden and stops.
class CoveredFarLayer : public MissingImage {
protected:
    static constexpr int IMAGE_W = 256, IMAGE_H = 64;

    // The lowest row the far layer's strips reach, with the near layer's lower half of that alpha.
    double far_layer_bottom(double near_alpha) {
        Image near(IMAGE_W, IMAGE_H, Color{0.2, 0.3, 0.2, 0.0});
        for (int y = IMAGE_H / 2; y < IMAGE_H; ++y) {
            for (int x = 0; x < IMAGE_W; ++x) near.set_pixel(x, y, Color{0.2, 0.3, 0.2, near_alpha});
        }
        near.save_png(dir.file("assets/art/fondos/valle_near.png"));
        Image(IMAGE_W, IMAGE_H, Color{0.5, 0.4, 0.3}).save_png(dir.file("assets/art/fondos/valle_far.png"));
        TexturedBackdrop::clear_cache();
        TrackData t;
        t.biome = "valle";
        double lowest = 0.0;
        test::painted([&](CanvasItem& c) {
            TexturedBackdrop::paint_layers(c, SCREEN, {0, 0}, t);
            const DrawList& list = c.draw_list();
            for (const DrawCommand& cmd : list.commands()) {
                if (cmd.texture != TexturedBackdrop::tex("valle_far")) continue;
                for (std::uint32_t v = cmd.first_vertex; v < cmd.first_vertex + cmd.vertex_count; ++v) {
                    lowest = std::max(lowest, static_cast<double>(list.vertices()[v].y));
                }
            }
        });
        return lowest;
    }
};

TEST_F(CoveredFarLayer, StopsWhereTheNearLayerIsOpaqueAndNotWhereItLetsItShowThrough) {
    const TexturedBackdrop::Row& valle = *TexturedBackdrop::row("valle");
    const double near_top = SCREEN.y * (valle.near_base - valle.near_h), near_h = SCREEN.y * valle.near_h;
    const double far_bottom = SCREEN.y * valle.far_base;
    const double hidden = far_layer_bottom(1.0);
    // Just below the opaque half's top edge, where the filtering of its clear half fades out.
    EXPECT_GE(hidden, near_top + 0.5 * near_h);
    EXPECT_LT(hidden, near_top + 0.6 * near_h);
    EXPECT_NEAR(far_layer_bottom(0.5), far_bottom, 1e-3) << "a near layer that lets the far one show through hides nothing";
}

}  // namespace
}  // namespace zk
