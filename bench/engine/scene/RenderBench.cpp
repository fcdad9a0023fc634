// A frame of 5,000 mixed shapes plus text through the real GL ES backend (offscreen driver),
// drawn anew every frame, and the same frame recorded once and only shown. GL runs on a thread
// of its own, as in the game, so a frame records while the one before it is drawn; with
// ZK_BENCH_GL_ON_CALLER=1 everything runs on the calling thread, one frame after the other.
#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/Renderer.h"
#include "engine/text/Font.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SHAPES = 5000;
constexpr int LABELS = 60;

// One shape of a kind picked by its index, like the art of a race: discs, outlined blobs,
// strokes, rectangles, rings and arcs, small textures.
class BenchShape : public zk::Node2D {
public:
    BenchShape(int index, std::shared_ptr<const zk::Texture> texture) : _index(index), _texture(std::move(texture)) {}

protected:
    void draw() override {
        using namespace zk;
        // 4 to 12 px across the middle: the size of track decoration (pebbles, tufts, sparks).
        const double s = 4.0 + (_index * 7 % 9);
        const Color c(0.3 + 0.7 * frac(_index * 0.37), 0.3 + 0.7 * frac(_index * 0.61), 0.3 + 0.7 * frac(_index * 0.13), 0.9);
        switch (_index % 7) {
            case 0:
                draw_circle({0, 0}, s, c, true);
                break;
            case 1: {
                Vec2 star[10];
                for (int i = 0; i < 10; ++i) star[i] = Vec2::from_angle(i * PI / 5) * (i % 2 ? s * 0.5 : s);
                draw_polygon(star, c);
                draw_polyline(star, Color{0.05, 0.06, 0.1}, StrokeStyle{.width = 2, .closed = true, .antialiased = true});
                break;
            }
            case 2: {
                const Vec2 line[] = {{-s, 0}, {-s / 2, -s / 2}, {0, 0}, {s / 2, -s / 2}, {s, 0}, {s * 1.5, s / 3}};
                draw_polyline(line, c, StrokeStyle{.width = 3, .joint = LineJoint::ROUND, .antialiased = true});
                break;
            }
            case 3:
                draw_rect(Rect2(-s, -s / 2, 2 * s, s), c);
                break;
            case 4:
                draw_ring({0, 0}, s, c, 2, true);
                break;
            case 5:
                draw_arc({0, 0}, s, 0, PI * 1.25, c, 3, true);
                break;
            default:
                draw_texture_rect(_texture, Rect2(-s, -s, 2 * s, 2 * s), c);
                break;
        }
    }

private:
    int _index;
    std::shared_ptr<const zk::Texture> _texture;
};

class BenchLabel : public zk::Node2D {
public:
    BenchLabel(int index, std::shared_ptr<zk::Font> font) : _index(index), _font(std::move(font)) {}

protected:
    void draw() override {
        draw_string(*_font, {0, 0}, "Lap 2/3 · 01:23.45 ★ " + std::to_string(_index), 20, zk::Color{0.96, 0.96, 0.98},
                    zk::TextStyle{.outline_size = 4, .outline_color = {0.02, 0.03, 0.07, 0.9}});
    }

private:
    int _index;
    std::shared_ptr<zk::Font> _font;
};

struct Scene {
    zk::App app;
    zk::SceneTree tree;
    std::unique_ptr<zk::Renderer> renderer;
    std::vector<zk::CanvasItem*> items;
    zk::Camera2D* camera = nullptr;
    bool ok = false;
    bool own_thread = true;

    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(zk::AppConfig{"render bench", WIDTH, HEIGHT, false, false}) || !app.has_window()) return;
        app.set_frame_pacing(false);  // the frame's cost, not the display's refresh period
        auto backend = std::make_unique<zk::GlBackend>();
        if (!backend->ok()) return;
        const char* caller = std::getenv("ZK_BENCH_GL_ON_CALLER");
        own_thread = caller == nullptr || std::string(caller) != "1";
        if (own_thread) backend->draw_on_own_thread(app.gl_surface());
        renderer = std::make_unique<zk::Renderer>(std::move(backend));
        zk::Image dots(16, 16, zk::Color{1, 1, 1, 0.5});
        auto texture = zk::Texture::create(std::move(dots));
        auto font = zk::Font::find({"Roboto", "sans-serif"}, 500);
        zk::Node* root = tree.root();
        camera = root->make_child<zk::Camera2D>();
        camera->set_position({WIDTH * 0.5, HEIGHT * 0.5});
        for (int i = 0; i < SHAPES; ++i) {
            auto* shape = root->make_child<BenchShape>(i, texture);
            shape->set_position({20.0 + (i * 37 % (WIDTH - 40)), 20.0 + (i * 53 % (HEIGHT - 40))});
            shape->set_rotation(i * 0.1);
            items.push_back(shape);
        }
        for (int i = 0; i < LABELS; ++i) {
            auto* label = root->make_child<BenchLabel>(i, font);
            label->set_position({40.0 + (i % 4) * 300, 30.0 + (i / 4) * 45});
            items.push_back(label);
        }
        ok = true;
    }

    void frame() {
        if (own_thread) {
            renderer->draw(*tree.root(), {WIDTH, HEIGHT});
            return;
        }
        glViewport(0, 0, WIDTH, HEIGHT);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*tree.root(), {WIDTH, HEIGHT});
        glFinish();
    }

    // Every frame handed over is drawn.
    void finish() {
        renderer->backend().finish();
        glFinish();
    }
};

// CPU time of every thread of the process, the rasterizer's included, in milliseconds.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Kept to the end of the process: its drawing thread, ended at exit, would run its thread-local
// clean-up in a GL library that a later bench's window has unloaded meanwhile.
Scene& scene() {
    static Scene* s = new Scene;
    return *s;
}

// every_frame: all items record anew each frame; pan: the camera moves one pixel a frame, so
// nothing records but every item's transform changes (static track art during a race).
void run(benchmark::State& state, bool every_frame, bool pan) {
    Scene& s = scene();
    if (!s.ok) {
        state.SkipWithError("no GL ES window under the offscreen driver");
        return;
    }
    for (zk::CanvasItem* item : s.items) {
        item->set_redraw_every_frame(every_frame);
        item->queue_redraw();
    }
    s.camera->set_position({WIDTH * 0.5, HEIGHT * 0.5});
    s.frame();  // records everything once, uploads, fills the glyph atlas
    s.finish();
    double x = 0.0;
    const double cpu_start = process_cpu_ms();
    for (auto _ : state) {
        // One pixel a frame, back and forth over 200 px, so the frame stays full.
        if (pan) s.camera->set_position({WIDTH * 0.5 + std::abs(std::fmod(x += 1.0, 400.0) - 200.0), HEIGHT * 0.5});
        s.frame();
    }
    s.finish();
    // What a frame costs a machine whose GL renders on the CPU, all cores together.
    state.counters["all_threads_cpu_ms"] = (process_cpu_ms() - cpu_start) / static_cast<double>(state.iterations());
    const zk::RenderStats& stats = s.renderer->stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = stats.primitives;
    state.counters["objects"] = stats.objects;
}

void BM_Frame5kShapesAndTextRedrawnEveryFrame(benchmark::State& state) { run(state, true, false); }
BENCHMARK(BM_Frame5kShapesAndTextRedrawnEveryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Frame5kShapesAndTextStatic(benchmark::State& state) { run(state, false, false); }
BENCHMARK(BM_Frame5kShapesAndTextStatic)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Frame5kShapesAndTextStaticPanning(benchmark::State& state) { run(state, false, true); }
BENCHMARK(BM_Frame5kShapesAndTextStaticPanning)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
