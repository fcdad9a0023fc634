// Paints the images of the textured bike look into assets/art/moto/ with the game's own
// renderer. Run under any GL ES display, e.g. SDL_VIDEODRIVER=offscreen paint_bike_art [folder].
// Each piece is drawn at twice its size over black and over white; the two captures give back
// its transparency, and averaging 2 x 2 pixels smooths its edges.
#include "BikePieces.h"

#include "core/GameIdentity.h"
#include "engine/app/App.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/Renderer.h"
#include "vehicles/SpriteArt.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace zk {
namespace {

constexpr int SUPERSAMPLE = 2;

int max_side(bool width) {
    int m = 0;
    for (const Piece& p : bike_pieces()) m = std::max(m, width ? p.width : p.height);
    return m * SUPERSAMPLE;
}

class Easel : public Node2D {
public:
    const Piece* piece = nullptr;

protected:
    void draw() override {
        if (piece == nullptr) return;
        const double s = SUPERSAMPLE * piece->unit;
        piece->paint(Pen{*this, Transform2D::from(0.0, piece->origin * SUPERSAMPLE, {s, s})});
    }
};

// The piece's pixels with their transparency, from the same drawing over black and over white.
Image unmix(const Image& on_black, const Image& on_white, int width, int height) {
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color premultiplied{0, 0, 0, 0};
            for (int j = 0; j < SUPERSAMPLE; ++j) {
                for (int i = 0; i < SUPERSAMPLE; ++i) {
                    const Color b = on_black.pixel(x * SUPERSAMPLE + i, y * SUPERSAMPLE + j);
                    const Color w = on_white.pixel(x * SUPERSAMPLE + i, y * SUPERSAMPLE + j);
                    const double a = std::clamp(1.0 - ((w.r - b.r) + (w.g - b.g) + (w.b - b.b)) / 3.0, 0.0, 1.0);
                    premultiplied = premultiplied + Color{b.r, b.g, b.b, a};
                }
            }
            premultiplied = premultiplied * (1.0 / (SUPERSAMPLE * SUPERSAMPLE));
            const double a = premultiplied.a;
            out.set_pixel(x, y, a > 0.0 ? Color{premultiplied.r / a, premultiplied.g / a, premultiplied.b / a, a}
                                        : Color{0, 0, 0, 0});
        }
    }
    return out;
}

// Steps through the pieces, one frame per background.
class Painter : public Node {
public:
    Painter(App& app, Renderer& renderer, Easel& easel, std::string folder)
        : _app(app), _renderer(renderer), _easel(easel), _folder(std::move(folder)) {}

    int failures = 0;

    // Called after each frame is drawn.
    void frame_drawn() {
        if (_job < 0 || _job >= jobs()) return;
        std::optional<Image> shot = _renderer.capture();
        if (!shot) {
            ++failures;
            return;
        }
        if (_job % 2 == 0) {
            _on_black = std::move(*shot);
            return;
        }
        const Piece& p = bike_pieces()[static_cast<std::size_t>(_job / 2)];
        const std::string path = _folder + "/" + std::string(p.name) + ".png";
        std::string error;
        if (!unmix(_on_black, *shot, p.width, p.height).save_png(path, &error)) {
            std::fprintf(stderr, "paint_bike_art: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
        } else {
            std::printf("wrote %s (%d x %d)\n", path.c_str(), p.width, p.height);
        }
    }

protected:
    void process(double) override {
        ++_job;
        if (_job >= jobs()) {
            tree()->quit(failures == 0 ? 0 : 1);
            return;
        }
        _easel.piece = &bike_pieces()[static_cast<std::size_t>(_job / 2)];
        _easel.queue_redraw();
        _app.set_clear_color(_job % 2 == 0 ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1});
    }

private:
    static int jobs() { return static_cast<int>(bike_pieces().size()) * 2; }

    App& _app;
    Renderer& _renderer;
    Easel& _easel;
    std::string _folder;
    Image _on_black;
    int _job = -1;
};

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    using namespace zk;
    GameIdentity::install();
    OS::set_cmdline(argc, argv);
    const std::string folder =
        OS::user_args().empty() ? OS::resource_path(std::string(SpriteArt::ART_DIR)) : OS::user_args().front();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    App app;
    if (!app.init(AppConfig{"paint_bike_art", max_side(true), max_side(false), false, false}) || !app.has_window()) {
        std::fprintf(stderr, "paint_bike_art: needs a GL ES display (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    SceneTree tree;
    MainLoop loop(tree);
    std::unique_ptr<Renderer> renderer = Renderer::attach(app, tree);
    auto* easel = tree.root()->make_child<Easel>();
    auto* painter = tree.root()->make_child<Painter>(app, *renderer, *easel, folder);
    app.draw_frame.connect([painter] { painter->frame_drawn(); });
    const int code = app.run(tree, loop);
    renderer.reset();  // its drawing thread ends while the GL libraries are still loaded
    app.shutdown();
    return code;
}
