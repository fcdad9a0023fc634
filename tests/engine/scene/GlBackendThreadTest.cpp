/*
 * Draws one changing scene twice, first on the caller's thread and then on the backend's own, and
 * requires identical captures. Both runs share the tree, the textures and the material, and each
 * sets their contents again from the step number before drawing. The renderer and its backend are
 * made anew for each run. Without a GL ES display the test is skipped.
 */
#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/ShaderRect.h"
#include "engine/text/Font.h"

#include "support/TestCanvas.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zk {
namespace {

constexpr int W = 320;
constexpr int H = 180;
const Color BACKGROUND{0.1, 0.12, 0.2};

constexpr const char* TINT = R"(
uniform vec4 tint;
void main() { out_color = vec4(tint.rgb, 0.5 * tint.a); }
)";

// Frames handed to the backend's own thread come out as the caller's thread draws them, while
// the art, a texture of its own, an atlas texture and a material's parameters change between
// frames, and captures take the context back in the middle.
TEST(GlBackendThread, DrawsTheSamePicturesAsTheCallersThread) {
    // Declared first, so it is destroyed last, after the tree, textures and material below.
    App app;
    ASSERT_TRUE(app.init(AppConfig{"thread test", W, H, false, false}));
    if (!app.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    app.set_clear_color(BACKGROUND);
    SceneTree tree;
    const std::shared_ptr<Font> font = Font::find({"Roboto", "sans-serif"}, 500);
    ASSERT_TRUE(font);
    // Nearest filtering and repetition keep this texture out of the atlas, while the small one
    // below can go into it.
    auto own = Texture::create(Image(4, 4, Color{1, 1, 1, 1}), {TextureFilter::NEAREST, false, true});
    auto small = Texture::create(Image(8, 8, Color{0.2, 0.9, 0.4, 1}));
    auto tint = std::make_shared<ShaderMaterial>(TINT);
    int step = 0;
    auto* art = tree.root()->make_child<test::TestCanvas>();
    art->paint = [&](test::TestCanvas& a) {
        a.draw_circle({40.0 + step * 30, 60}, 24, Color{1, 0.3, 0.2}, true);
        const Vec2 line[] = {{10, 150}, {80, 110 + step * 10.0}, {160, 160}, {300, 120}};
        a.draw_polyline(line, Color{0.9, 0.9, 0.3}, StrokeStyle{.width = 6, .joint = LineJoint::ROUND, .antialiased = true});
        a.draw_texture_rect(own, Rect2(200, 20, 80, 40), Color{}, true);
        a.draw_texture_rect(small, Rect2(200, 80, 32, 32));
        a.draw_string(*font, {20, 30}, "Frame " + std::to_string(step), 18, Color{1, 1, 1});
    };
    // The paint function reads step, a plain local whose change notifies nobody, so the art has to
    // be redrawn each frame to follow it.
    art->set_redraw_every_frame(true);
    auto* overlay = tree.root()->make_child<CanvasLayer>();
    overlay->set_layer(5);
    overlay->make_child<ShaderRect>()->set_material(tint);

    auto pictures = [&](bool own_thread) {
        auto backend = std::make_unique<GlBackend>();
        // The thread is set up while the backend is still held here; the next line moves it into
        // the renderer.
        if (own_thread) backend->draw_on_own_thread(app.gl_surface());
        Renderer renderer(std::move(backend));
        std::vector<Image> shots;
        for (step = 0; step < 4; ++step) {
            Image checker(4, 4, Color{1, 1, 1, 1});
            checker.set_pixel(step, step, Color{0, 0, 1, 1});
            own->set_image(checker);
            small->set_image(Image(8, 8, Color{0.2, 0.9, 0.1 + 0.2 * step, 1}));
            tint->set_param("tint", Color{0.1 * step, 0.2, 0.5, 0.6});
            // GL calls need a context current on the calling thread, so the test clears by hand
            // only in the run that draws here. The numbers repeat BACKGROUND, or the two runs
            // would differ.
            if (!own_thread) {
                glViewport(0, 0, W, H);
                glClearColor(0.1F, 0.12F, 0.2F, 1.0F);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            renderer.draw(*tree.root(), {W, H});
            // Captures follow steps 1 and 3, and the extra frame below makes the third picture. A
            // failed capture becomes an empty image, which the checks at the end reject.
            if (step % 2 == 1) shots.push_back(renderer.capture().value_or(Image()));
        }
        // One more frame, drawn after the capture took the context back.
        renderer.draw(*tree.root(), {W, H});
        // The loop has left step at 4, so this frame moves the circle to x = 160 while the
        // textures and tint keep their values from step 3.
        shots.push_back(renderer.capture().value_or(Image()));
        return shots;
    };
    const std::vector<Image> caller = pictures(false);
    const std::vector<Image> threaded = pictures(true);
    ASSERT_EQ(caller.size(), 3U);
    ASSERT_EQ(threaded.size(), caller.size());
    for (std::size_t i = 0; i < caller.size(); ++i) {
        ASSERT_FALSE(caller[i].empty());
        EXPECT_TRUE(caller[i] == threaded[i]) << "picture " << i;
    }
    EXPECT_FALSE(caller[0] == caller[1]) << "the frames differ, so the comparison means something";
}

}  // namespace
}  // namespace zk
