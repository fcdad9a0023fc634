#include "engine/app/App.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Gradient.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/render/Texture.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/ShaderRect.h"
#include "engine/text/Font.h"

#include "support/ShotWindow.h"
#include "support/TempDir.h"
#include "support/TestCanvas.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace zk {
namespace {

constexpr int W = 480;
constexpr int H = 270;
const Color BACKGROUND{0.06, 0.07, 0.09};

// Runs three frames, calling on_last in the last one's process step, before it is drawn.
class ThreeFrames : public Node {
public:
    std::function<void()> on_last;

protected:
    void process(double) override {
        if (++_frames < 3) return;
        on_last();
        tree()->quit(0);
    }

private:
    int _frames = 0;
};

// A light a shader cuts out of full-screen darkness, placed from code.
constexpr const char* DARKNESS = R"(
uniform vec2 light_px;
uniform float radius;
void main() {
    float d = length(frag_px - light_px);
    out_color = vec4(0.01, 0.015, 0.05, 0.85 * smoothstep(0.5 * radius, radius, d));
}
)";

// Through the real GL ES backend under the offscreen driver: shapes, text, a texture, a
// shader rectangle and the camera, captured to PNG and read back.
TEST(GlRenderer, DrawsShapesTextTexturesAndShaderIntoACapturedPng) {
    test::TempDir dir;
    App app;
    ASSERT_TRUE(app.init(AppConfig{"render test", W, H, false, false}));
    if (!app.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    app.set_clear_color(BACKGROUND);
    SceneTree tree;
    MainLoop loop(tree);
    std::unique_ptr<Renderer> renderer = Renderer::attach(app, tree);
    ASSERT_NE(dynamic_cast<GlBackend*>(&renderer->backend()), nullptr);

    const std::shared_ptr<Font> heading = Font::find({"sans-serif-condensed", "sans-serif"}, Font::BOLD, true);
    const std::shared_ptr<Font> body = Font::find({"Roboto", "sans-serif"}, 500);
    ASSERT_TRUE(heading && body);
    Image checker(2, 2, Color{1, 1, 1, 1});
    checker.set_pixel(1, 0, Color{0, 0, 0, 1});
    checker.set_pixel(0, 1, Color{0, 0, 0, 1});
    auto tiles = Texture::create(checker, {TextureFilter::NEAREST, false, true});
    auto puff = Texture::create(Image::radial_gradient(32, 32, Gradient{{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}, {16, 16}, 16));

    // The world, seen through a camera whose centre is (1000, 1000).
    auto* camera = tree.root()->make_child<Camera2D>();
    camera->set_position({1000, 1000});
    auto* world = tree.root()->make_child<test::TestCanvas>();
    world->paint = [&](test::TestCanvas& p) {
        const Vec2 hill[] = {{0, 0}, {60, -50}, {120, -10}, {180, -70}, {240, 0}, {240, 60}, {0, 60}};
        const Color shades[] = {{0.9, 0.6, 0.3}, {0.9, 0.6, 0.3}, {0.9, 0.6, 0.3}, {0.9, 0.6, 0.3},
                                {0.9, 0.6, 0.3}, {0.3, 0.15, 0.05}, {0.3, 0.15, 0.05}};
        p.draw_polygon(hill, shades);
        p.draw_polyline(std::span(hill, 5), Color{0.5, 0.85, 0.3}, StrokeStyle{.width = 8, .joint = LineJoint::ROUND,
                                                                                .antialiased = true});
        p.draw_circle({-120, -40}, 30, Color{1, 0.2, 0.2}, true);
        p.draw_ring({-120, -40}, 38, Color{1, 1, 1, 0.8}, 3, true);
        p.draw_arc({-120, -40}, 46, -PI, 0, Color{1, 0.8, 0.2}, 4, true);
    };
    world->set_position({1000, 1040});
    // Fixed to the screen: a panel with text, a texture and a soft puff.
    auto* hud = tree.root()->make_child<CanvasLayer>();
    hud->set_layer(30);
    hud->make_child<test::TestCanvas>()->paint = [&](test::TestCanvas& p) {
        p.draw_rect(Rect2(10, 10, 230, 80), Color{0.075, 0.078, 0.092, 0.84});
        p.draw_rect(Rect2(10, 10, 230, 80), Color{1, 0.43, 0.09}, false, 2);
        p.draw_string(*heading, {20, 48}, "ZOVAKRANT", 32, Color{1, 0.43, 0.09},
                      TextStyle{.outline_size = 4, .outline_color = {0, 0, 0, 1}});
        p.draw_string(*body, {20, 78}, "★ 12° → “go” · …", 20, Color{0.96, 0.96, 0.98});
        p.draw_texture_rect(tiles, Rect2(380, 10, 80, 40), Color{}, true);
        p.draw_texture_rect(puff, Rect2(400, 60, 64, 64), Color{1, 1, 0.5, 1});
    };
    // Darkness everywhere but around a light, set through named parameters.
    auto* night = tree.root()->make_child<CanvasLayer>();
    night->set_layer(20);
    auto* shade = night->make_child<ShaderRect>();
    auto darkness = std::make_shared<ShaderMaterial>(DARKNESS);
    darkness->set_param("light_px", Vec2(400, 200));
    darkness->set_param("radius", 60.0);
    shade->set_material(darkness);

    // Frame two shows frame one's picture again; in frame three the light moves, which must
    // draw anew, and that frame is captured.
    const std::string png = dir.file("render.png");
    tree.root()->make_child<ThreeFrames>()->on_last = [&] {
        darkness->set_param("light_px", Vec2(120, 135));
        renderer->request_capture(png);
    };
    bool saved = false;
    renderer->captured.connect([&](const std::string&, bool ok) { saved = ok; });
    app.run(tree, loop);
    ASSERT_TRUE(saved);
    // Set ZK_KEEP_RENDER_PNG to a path to keep the picture and look at it.
    if (const char* keep = std::getenv("ZK_KEEP_RENDER_PNG")) std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);

    const std::optional<Image> shot = Image::load_png(png);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), W);
    ASSERT_EQ(shot->height(), H);
    auto near = [](const Color& a, const Color& b, double tol = 0.04) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    };
    const auto at = [&](int x, int y) { return shot->pixel(x, y); };
    const Color dark = BACKGROUND.lerp(Color{0.01, 0.015, 0.05}, 0.85);
    // World (880, 1000) seen from (1000, 1000) lands at (120, 135), inside the light.
    EXPECT_TRUE(near(at(120, 135), Color{1, 0.2, 0.2})) << "circle centre under the light";
    EXPECT_TRUE(near(at(470, 260), dark)) << "far corner is dark";
    // The circle's rim is antialiased: on a row where the edge falls mid-pixel (x = 146.0 at
    // y = 150.5), a pixel across it lies between red and the background.
    bool blended = false;
    for (int x = 140; x <= 150 && !blended; ++x) {
        const Color c = at(x, 150);
        blended = c.r > 0.2 && c.r < 0.8 && c.g < 0.5;
    }
    EXPECT_TRUE(blended) << "no antialiased pixel at the circle's edge";
    // The ring (radius 38, 3 wide) and the upper half arc (radius 46, 4 wide) around it: lit
    // on their lines, dark between them and below the arc.
    EXPECT_GT(at(158, 135).r, at(153, 135).r + 0.2) << "ring";
    EXPECT_GT(at(120, 89).r, at(120, 84).r + 0.2) << "arc top";
    EXPECT_LT(at(120, 181).r, 0.1) << "no arc below its ends";
    // The soft puff is a small texture drawn through an atlas page: white-yellow at its centre,
    // fading out before its corners.
    EXPECT_TRUE(near(at(432, 92), Color{1, 1, 0.5}, 0.1)) << "puff centre";
    EXPECT_LT(at(462, 62).g, 0.2) << "puff corner";
    // The checker repeats at one texel per pixel: 2 x 2 tiles of 1 px.
    EXPECT_TRUE(near(at(380, 10), Color{1, 1, 1}));
    EXPECT_TRUE(near(at(381, 10), Color{0, 0, 0}));
    EXPECT_TRUE(near(at(382, 11), Color{0, 0, 0}));
    EXPECT_TRUE(near(at(459, 49), Color{1, 1, 1}));
    // The title's fill is orange somewhere along its baseline row band.
    int orange = 0;
    for (int y = 22; y < 48; ++y) {
        for (int x = 20; x < 230; ++x) orange += near(at(x, y), Color{1, 0.43, 0.09}, 0.12) ? 1 : 0;
    }
    EXPECT_GT(orange, 150);
    // The body line has light pixels: the typographic signs came out with the letters.
    int light = 0;
    for (int y = 60; y < 84; ++y) {
        for (int x = 20; x < 240; ++x) light += at(x, y).g > 0.8 ? 1 : 0;
    }
    EXPECT_GT(light, 80);
    EXPECT_LE(renderer->stats().draw_calls, 8);
    EXPECT_EQ(renderer->stats().objects, 3);
}

// Plain opaque colour is drawn without blending and plain triangles without the outline
// smoothing of the other shapes: over a grey background each shape must still show as it would
// blended and smoothed, and whatever follows an opaque shape blends again.
TEST(GlRenderer, OpaqueAndPlainShapesKeepTheColoursOfBlendedSmoothedOnes) {
    test::ShotWindow window(W, H, "opaque");
    if (!window.ok()) GTEST_SKIP() << "no GL ES display";
    SceneTree tree;
    const Color grey{0.5, 0.5, 0.5};
    auto square = [](test::TestCanvas& c, double x, const Color& colour) {
        const Vec2 quad[] = {{x, 100}, {x + 40, 100}, {x + 40, 140}, {x, 140}};
        c.draw_polygon(quad, colour);
    };
    auto* under = tree.root()->make_child<test::TestCanvas>();
    under->paint = [&](test::TestCanvas& c) { c.draw_rect(Rect2(0, 0, W, H), grey); };
    auto* shapes = tree.root()->make_child<test::TestCanvas>();
    shapes->paint = [&](test::TestCanvas& c) {
        square(c, 20, Color{1.0, 0.0, 0.0});       // opaque
        square(c, 80, Color{0.0, 0.0, 1.0, 0.5});  // half over grey, right after an opaque one
        c.draw_circle({160, 120}, 20, Color{0.0, 1.0, 0.0});
        square(c, 200, Color{1.0, 1.0, 0.0});
        const Vec2 quad[] = {{260, 100}, {300, 100}, {300, 140}, {260, 140}};
        const Color fading[] = {Color{1, 1, 1, 0.0}, Color{1, 1, 1, 0.0}, Color{1, 1, 1, 0.0}, Color{1, 1, 1, 0.0}};
        c.draw_polygon(quad, fading);  // clear at every corner: nothing shows
    };
    auto* faded = tree.root()->make_child<test::TestCanvas>();
    faded->set_modulate(Color{1, 1, 1, 0.5});
    faded->paint = [&](test::TestCanvas& c) { square(c, 340, Color{0.0, 0.0, 0.0}); };
    const Image shot = window.shoot(tree, "opaque_and_plain");
    struct Probe {
        const char* what;
        int x, y;
        Color expected;
    };
    const Probe probes[] = {
        {"opaque square", 40, 120, {1.0, 0.0, 0.0}},
        {"half-clear square after it", 100, 120, {0.25, 0.25, 0.75}},
        {"circle's centre", 160, 120, {0.0, 1.0, 0.0}},
        {"inside the circle's quad, outside its outline", 143, 103, grey},
        {"opaque square after the circle", 220, 120, {1.0, 1.0, 0.0}},
        {"square clear at every corner", 280, 120, grey},
        {"opaque colour in a half-faded item", 360, 120, {0.25, 0.25, 0.25}},
    };
    for (const Probe& p : probes) {
        const Color got = shot.pixel(p.x, p.y);
        EXPECT_NEAR(got.r, p.expected.r, 0.02) << p.what;
        EXPECT_NEAR(got.g, p.expected.g, 0.02) << p.what;
        EXPECT_NEAR(got.b, p.expected.b, 0.02) << p.what;
    }
}

// A change of program or blending costs more than small shapes save by it: small smoothed and
// small plain opaque shapes in turn share one draw call, and only a large opaque one is drawn on
// its own, without blending.
TEST(GlRenderer, SmallShapesOfEveryKindShareADrawCallAndOnlyALargeOpaqueOneGetsItsOwn) {
    test::ShotWindow window(W, H, "runs");
    if (!window.ok()) GTEST_SKIP() << "no GL ES display";
    SceneTree tree;
    bool large = false;
    auto* shapes = tree.root()->make_child<test::TestCanvas>();
    shapes->paint = [&](test::TestCanvas& c) {
        for (int i = 0; i < 40; ++i) {
            const double x = 10.0 * i;
            if (i == 20 && large) {
                const Vec2 screen[] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
                c.draw_polygon(screen, Color{0.2, 0.3, 0.4});
            }
            c.draw_circle({x + 5, 50}, 4, Color{0.0, 1.0, 0.0});
            const Vec2 quad[] = {{x, 100}, {x + 8, 100}, {x + 8, 108}, {x, 108}};
            c.draw_polygon(quad, Color{1.0, 0.0, 0.0});
        }
    };
    window.shoot(tree, "small_shapes");
    EXPECT_EQ(window.stats().draw_calls, 1) << "small shapes in turn";
    large = true;
    shapes->queue_redraw();
    window.shoot(tree, "small_shapes_and_a_large_one");
    EXPECT_EQ(window.stats().draw_calls, 3) << "the small ones, the large opaque one, the small ones";
}

}  // namespace
}  // namespace zk
