// The main menu through the real GL ES backend at 1280x720 under the offscreen driver: one frame
// of the home view (the frame step and the drawing of the moving background, the title, the hero
// bike and the buttons) beside an empty frame in the same loop, and the change from the garage to
// the upgrade screen (the screen's refresh and its first frame) beside a frame of the garage
// without a change. Targets: the home frame under 8 ms, the change under 50 ms. And what one
// profile change costs, when every screen refreshes and the tracks page computes the profile of
// its track again, beside that profile alone.
#include "core/GameManager.h"
#include "core/SceneManager.h"
#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/UiRouter.h"
#include "save/SaveManager.h"
#include "ui/UITheme.h"
#include "data/GameData.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/MenuScreen.h"
#include "ui/menus/TrackPreview.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr double FRAME = 1.0 / 60.0;

struct Bench {
    zk::App app;  // first, so that the context outlives everything drawn in it
    std::unique_ptr<zk::Renderer> renderer;
    zk::SceneTree tree;
    zk::SceneTree empty;
    std::unique_ptr<zk::UiRouter> router;
    zk::MainMenu* menu = nullptr;
    bool ok = false;

    Bench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(zk::AppConfig{"menu bench", WIDTH, HEIGHT, false, false}) || !app.has_window()) return;
        auto backend = std::make_unique<zk::GlBackend>();
        if (!backend->ok()) return;
        renderer = std::make_unique<zk::Renderer>(std::move(backend));
        zk::Viewport::set_size({WIDTH, HEIGHT});
        zk::UITheme::install();
        router = std::make_unique<zk::UiRouter>(tree);
        zk::SaveManager* save = tree.root()->make_child<zk::SaveManager>();
        tree.root()->make_child<zk::GameManager>();
        tree.root()->make_child<zk::SceneManager>();
        save->data.settings.tutorial_done = true;
        menu = tree.root()->make_child<zk::MainMenu>();
        ok = true;
    }

    void draw(zk::SceneTree& which) {
        glViewport(0, 0, WIDTH, HEIGHT);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*which.root(), {WIDTH, HEIGHT});
        glFinish();
    }
    void frame() {
        tree.process_step(FRAME);
        draw(tree);
    }
};

Bench& bench() {
    static Bench* b = new Bench;
    return *b;
}

template <class Fn>
double timed_ms(Fn&& fn) {
    const auto start = Clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_MainMenuHomeFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok) {
        state.SkipWithError("no GL ES window under the offscreen driver");
        return;
    }
    b.menu->show_home();
    for (int i = 0; i < 60; ++i) b.frame();  // past the entry animations
    auto* background = dynamic_cast<zk::CanvasItem*>(b.menu->find_child("Background"));
    zk::CanvasItem* decor = b.menu->find_child("HomeDecor", true) != nullptr
                                ? dynamic_cast<zk::CanvasItem*>(b.menu->find_child("HomeDecor", true))
                                : nullptr;
    // Each part hidden in turn shows what it costs.
    const auto without = [&](zk::CanvasItem* part) {
        part->hide();
        const double ms = timed_ms([&] { b.frame(); });
        part->show();
        return ms;
    };
    double home = 0.0, empty = 0.0, no_background = 0.0, no_decor = 0.0;
    int frames = 0;
    for (auto _ : state) {
        empty += timed_ms([&] { b.draw(b.empty); });
        no_background += without(background);
        no_decor += without(decor);
        const double ms = timed_ms([&] { b.frame(); });
        home += ms;
        state.SetIterationTime(ms / 1000.0);
        ++frames;
    }
    const double n = frames > 0 ? frames : 1;
    state.counters["home_ms"] = home / n;
    state.counters["empty_ms"] = empty / n;
    state.counters["background_ms"] = (home - no_background) / n;
    state.counters["decor_ms"] = (home - no_decor) / n;
    state.counters["triangles"] = b.renderer->stats().primitives;
}
BENCHMARK(BM_MainMenuHomeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.5);

void BM_GarageToUpgrades(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok) {
        state.SkipWithError("no GL ES window under the offscreen driver");
        return;
    }
    double change = 0.0, still = 0.0;
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.menu->show_home();
        b.menu->show("vehicles");
        for (int i = 0; i < 3; ++i) b.frame();
        still += timed_ms([&] { b.frame(); });
        state.ResumeTiming();
        const double ms = timed_ms([&] {
            b.menu->show("upgrades");
            b.frame();
        });
        change += ms;
        state.SetIterationTime(ms / 1000.0);
        ++changes;
    }
    const double n = changes > 0 ? changes : 1;
    state.counters["change_ms"] = change / n;
    state.counters["garage_frame_ms"] = still / n;
}
BENCHMARK(BM_GarageToUpgrades)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.5);

void BM_ProfileChangeRefreshesEveryScreen(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok) {
        state.SkipWithError("no GL ES window under the offscreen driver");
        return;
    }
    zk::SaveManager& save = *zk::SaveManager::instance();
    b.menu->show("tracks");  // the page now has a track on view
    b.menu->show_home();
    const auto track = zk::GameData::track("valle_rojo");
    zk::TrackPreview preview;
    double refresh = 0.0, profile = 0.0;
    int changes = 0;
    for (auto _ : state) {
        profile += timed_ms([&] { preview.set_track(*track); });
        const double ms = timed_ms([&] { save.changed.emit(); });
        refresh += ms;
        state.SetIterationTime(ms / 1000.0);
        ++changes;
        state.PauseTiming();
        b.tree.process_step(0.0);  // the rows the refresh replaced are freed at the frame's end
        state.ResumeTiming();
    }
    const double n = changes > 0 ? changes : 1;
    state.counters["refresh_ms"] = refresh / n;
    state.counters["track_profile_ms"] = profile / n;
    // Each screen's share, once more after the loop.
    for (const char* id : zk::MainMenu::SCREEN_IDS) {
        zk::MenuScreen* screen = b.menu->screen(id);
        state.counters[std::string(id) + "_ms"] = timed_ms([&] { screen->refresh(); });
        b.tree.process_step(0.0);
    }
}
BENCHMARK(BM_ProfileChangeRefreshesEveryScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
