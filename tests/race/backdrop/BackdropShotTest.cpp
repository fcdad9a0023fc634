// The backdrop alone, through the real GL ES backend: every biome id in both looks, four to a
// picture, so that each can be told from the others. Set ZK_KEEP_BACKDROP_SHOTS to a folder to
// keep the contact sheets and look at them.
#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "race/backdrop/Backdrop.h"
#include "race/backdrop/Biome.h"
#include "race/backdrop/Foreground.h"
#include "support/TempDir.h"
#include "vehicles/SpriteArt.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr Vec2 CELL{WIDTH / 2.0, HEIGHT / 2.0};
constexpr Vec2 CAMERA{5200.0, -150.0};
constexpr double CLOCK = 8.0;  // s: the first flock of birds is half-way across

double fixed_clock() { return CLOCK; }

// A sky, far and near colour for each biome, as a track of that biome would have them.
struct Palette {
    std::string_view biome;
    Color top, bottom, far, near;
};
constexpr Palette PALETTES[] = {
    {"valle", {0.36, 0.6, 0.86}, {0.98, 0.82, 0.62}, {0.74, 0.5, 0.45}, {0.62, 0.36, 0.34}},
    {"desierto", {0.4, 0.62, 0.9}, {1.0, 0.88, 0.66}, {0.9, 0.7, 0.45}, {0.8, 0.6, 0.38}},
    {"parque", {0.38, 0.66, 0.92}, {0.86, 0.94, 0.88}, {0.5, 0.66, 0.45}, {0.38, 0.55, 0.32}},
    {"playa", {0.95, 0.5, 0.3}, {1.0, 0.82, 0.55}, {0.9, 0.6, 0.45}, {0.75, 0.5, 0.4}},
    {"estadio", {0.2, 0.35, 0.6}, {0.75, 0.8, 0.9}, {0.45, 0.5, 0.6}, {0.35, 0.4, 0.5}},
    {"selva", {0.3, 0.6, 0.55}, {0.8, 0.95, 0.75}, {0.3, 0.55, 0.35}, {0.2, 0.42, 0.25}},
    {"cielo", {0.35, 0.65, 0.95}, {0.85, 0.95, 1.0}, {0.6, 0.75, 0.9}, {0.5, 0.65, 0.85}},
    {"piramide", {0.5, 0.7, 0.95}, {1.0, 0.9, 0.7}, {0.9, 0.75, 0.5}, {0.8, 0.62, 0.4}},
    {"sakura", {0.62, 0.7, 0.95}, {1.0, 0.88, 0.92}, {0.75, 0.7, 0.9}, {0.8, 0.6, 0.7}},
    {"otono", {0.55, 0.62, 0.85}, {1.0, 0.85, 0.65}, {0.8, 0.5, 0.3}, {0.65, 0.38, 0.22}},
    {"sabana", {0.95, 0.55, 0.3}, {1.0, 0.9, 0.55}, {0.75, 0.55, 0.3}, {0.6, 0.45, 0.2}},
    {"nieve", {0.42, 0.6, 0.86}, {0.93, 0.96, 1.0}, {0.66, 0.78, 0.9}, {0.52, 0.66, 0.82}},
    {"halloween", {0.1, 0.04, 0.18}, {0.45, 0.2, 0.3}, {0.3, 0.14, 0.26}, {0.18, 0.08, 0.2}},
    {"noche", {0.03, 0.04, 0.12}, {0.12, 0.14, 0.3}, {0.14, 0.15, 0.3}, {0.1, 0.1, 0.22}},
    {"ciudad", {0.06, 0.04, 0.16}, {0.3, 0.15, 0.35}, {0.25, 0.15, 0.35}, {0.15, 0.1, 0.25}},
    {"navidad", {0.04, 0.06, 0.18}, {0.2, 0.28, 0.45}, {0.5, 0.6, 0.75}, {0.4, 0.5, 0.65}},
    {"luna", {0.0, 0.0, 0.03}, {0.08, 0.08, 0.14}, {0.45, 0.45, 0.5}, {0.35, 0.35, 0.4}},
    {"oceano", {0.05, 0.3, 0.45}, {0.1, 0.55, 0.65}, {0.15, 0.4, 0.5}, {0.1, 0.3, 0.4}},
    {"volcan", {0.12, 0.04, 0.06}, {0.75, 0.25, 0.08}, {0.3, 0.1, 0.1}, {0.2, 0.08, 0.08}},
    {"cavernas", {0.05, 0.05, 0.16}, {0.15, 0.25, 0.4}, {0.2, 0.25, 0.45}, {0.15, 0.2, 0.38}},
    {"fabrica", {0.15, 0.14, 0.16}, {0.5, 0.45, 0.4}, {0.35, 0.3, 0.3}, {0.25, 0.22, 0.22}},
};

TrackData track_of(const Palette& p) {
    TrackData t;
    t.biome = std::string(p.biome);
    t.sky_top = p.top;
    t.sky_bottom = p.bottom;
    t.far_color = p.far;
    t.near_color = p.near;
    return t;
}

// One biome's backdrop and foreground as the whole window would show them, at half size in a
// quarter of it.
class Easel : public CanvasItem {
public:
    TrackData track;
    Vec2 at;

protected:
    void draw() override {
        const Vec2 full{WIDTH, HEIGHT};
        draw_set_transform(at, 0.0, {0.5, 0.5});
        Backdrop::paint(*this, full, CAMERA, track);
        Foreground::paint(*this, full, CAMERA.x, track, CLOCK);
    }
};

class BackdropShot : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(AppConfig{"backdrops", WIDTH, HEIGHT, false, false}) || !app.has_window()) {
            GTEST_SKIP() << "no GL ES display on this machine";
        }
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) GTEST_SKIP() << "no GL ES backend";
        renderer = std::make_unique<Renderer>(std::move(backend));
        Backdrop::set_clock(fixed_clock);
    }
    void TearDown() override {
        Backdrop::set_clock(nullptr);
        SpriteArt::set_enabled(true);
    }

    // The biomes from `first` on, four to the picture, kept as name.png when asked.
    Image sheet(std::size_t first, const std::string& name) {
        SceneTree tree;
        for (std::size_t k = 0; k < 4 && first + k < std::size(PALETTES); ++k) {
            auto* easel = tree.root()->make_child<Easel>();
            easel->track = track_of(PALETTES[first + k]);
            easel->at = {CELL.x * static_cast<double>(k % 2), CELL.y * static_cast<double>(k / 2)};
            easel->set_clip_rect(Rect2(easel->at, CELL));
        }
        glViewport(0, 0, WIDTH, HEIGHT);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*tree.root(), {WIDTH, HEIGHT});
        glFinish();
        std::optional<Image> shot = renderer->capture();
        EXPECT_TRUE(shot) << name;
        if (!shot) return {};
        if (const char* keep = std::getenv("ZK_KEEP_BACKDROP_SHOTS")) {
            std::filesystem::create_directories(keep);
            shot->save_png((std::filesystem::path(keep) / (name + ".png")).string());
        }
        return *shot;
    }

    // The median colour of a strip along the top of a cell's sky, above the clouds and the
    // aurora: stars, a moon or a bird there do not move it.
    static Color sky_of(const Image& shot, int cell) {
        const int x0 = static_cast<int>(CELL.x) * (cell % 2), y0 = static_cast<int>(CELL.y) * (cell / 2);
        std::vector<double> channels[3];
        for (int y = y0 + 1; y < y0 + SKY_STRIP; ++y) {
            for (int x = x0 + 2; x < x0 + static_cast<int>(CELL.x) - 2; x += 3) {
                const Color c = shot.pixel(x, y);
                channels[0].push_back(c.r);
                channels[1].push_back(c.g);
                channels[2].push_back(c.b);
            }
        }
        for (std::vector<double>& ch : channels) std::nth_element(ch.begin(), ch.begin() + ch.size() / 2, ch.end());
        return {channels[0][channels[0].size() / 2], channels[1][channels[1].size() / 2], channels[2][channels[2].size() / 2]};
    }
    static constexpr int SKY_STRIP = 10;  // px of a 360 px cell

    App app;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(BackdropShot, EveryBiomeDrawsItsOwnSkyInBothLooks) {
    for (const bool textured : {true, false}) {
        SpriteArt::set_enabled(textured);
        for (std::size_t first = 0; first < std::size(PALETTES); first += 4) {
            const Image shot = sheet(first, std::string(textured ? "textured_" : "classic_") + std::to_string(first / 4));
            ASSERT_FALSE(shot.empty());
            for (std::size_t k = 0; k < 4 && first + k < std::size(PALETTES); ++k) {
                const Palette& p = PALETTES[first + k];
                // The top of the sky comes out in the track's own colour, so no biome is left
                // blank or drawn with another's sky.
                const Color sky = sky_of(shot, static_cast<int>(k));
                const Color expected = p.top.lerp(p.bottom, 0.02);
                EXPECT_NEAR(sky.r, expected.r, 0.06) << p.biome << (textured ? " textured" : " classic");
                EXPECT_NEAR(sky.g, expected.g, 0.06) << p.biome << (textured ? " textured" : " classic");
                EXPECT_NEAR(sky.b, expected.b, 0.06) << p.biome << (textured ? " textured" : " classic");
            }
        }
    }
}

}  // namespace
}  // namespace zk
