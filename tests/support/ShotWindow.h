// A window of one size drawn through the real GL ES backend under the offscreen driver, for
// tests that look at whole screens of the game: it draws a tree, captures the picture and keeps
// it in the folder ZK_KEEP_RENDER_DIR names, under the picture's name and the size's.
#pragma once

#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Renderer.h"
#include "support/TempDir.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zk::test {

class ShotWindow {
public:
    ShotWindow(int width, int height, std::string size_name) : _w(width), _h(height), _name(std::move(size_name)) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!_app.init(AppConfig{"shots", width, height, false, false}) || !_app.has_window()) return;
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) return;
        _renderer = std::make_unique<Renderer>(std::move(backend));
        Viewport::set_size({static_cast<double>(width), static_cast<double>(height)});
    }
    ~ShotWindow() { Viewport::set_size(Viewport::DEFAULT_SIZE); }
    ShotWindow(const ShotWindow&) = delete;
    ShotWindow& operator=(const ShotWindow&) = delete;

    // False without a GL ES display.
    bool ok() const { return _renderer != nullptr; }
    // Of the last picture shot.
    const RenderStats& stats() const { return _renderer->stats(); }

    // Draws the tree and keeps the picture as "<what>_<size name>.png".
    Image shoot(const SceneTree& tree, const std::string& what) {
        glViewport(0, 0, _w, _h);
        glClearColor(0.06F, 0.07F, 0.09F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        _renderer->draw(*tree.root(), {static_cast<double>(_w), static_cast<double>(_h)});
        glFinish();
        std::optional<Image> image = _renderer->capture();
        EXPECT_TRUE(image) << what;
        if (!image) return Image(1, 1);
        const std::string png = _dir.file(what + "_" + _name + ".png");
        EXPECT_TRUE(image->save_png(png));
        if (const char* keep = std::getenv("ZK_KEEP_RENDER_DIR")) {
            std::filesystem::copy_file(png, std::filesystem::path(keep) / std::filesystem::path(png).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return *image;
    }

private:
    App _app;  // first, so that the context outlives what is drawn in it
    std::unique_ptr<Renderer> _renderer;
    int _w;
    int _h;
    std::string _name;
    TempDir _dir;
};

}  // namespace zk::test
