// The interface's screenshot tests: a real window drawn through the GL backend in the game's
// look (the app, a scene tree with its main loop, the renderer), a pixel count over a captured
// picture, and keeping that picture where ZK_KEEP_RENDER_PNG says.
#pragma once

#include "engine/app/App.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Image.h"
#include "engine/scene/Renderer.h"
#include "ui/UITheme.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace zk::ui_test {

class GlScreen {
public:
    // False when the app cannot start. With a window (has_window(); none on a machine without
    // a GL ES display) the renderer is attached and the theme installed.
    bool open(const char* title, int width, int height) {
        if (!app.init(AppConfig{title, width, height, false, false})) return false;
        if (app.has_window()) {
            app.set_clear_color(UITheme::BG);
            UITheme::install();
            renderer = Renderer::attach(app, tree);
        }
        return true;
    }
    bool has_window() const { return app.has_window(); }
    void run() { app.run(tree, loop); }

    App app;
    SceneTree tree;
    MainLoop loop{tree};
    std::unique_ptr<Renderer> renderer;
};

// The pixels of a rectangle of the picture that pass the test.
template <class Pred>
int count_pixels(const Image& shot, const Rect2& r, Pred pred) {
    int n = 0;
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y) {
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x) n += pred(shot.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

// Copies a capture to the file ZK_KEEP_RENDER_PNG names, when it is set; a test that keeps
// several names each by `what`, which goes before the file's extension.
inline void keep_png(const std::string& png, const std::string& what = "") {
    const char* keep = std::getenv("ZK_KEEP_RENDER_PNG");
    if (keep == nullptr) return;
    std::filesystem::path to(keep);
    if (!what.empty()) to = to.parent_path() / (to.stem().string() + "." + what + to.extension().string());
    std::filesystem::copy_file(png, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace zk::ui_test
