// A whole race scene on the longest race of the catalogue (laps unrolled), ridden by the
// scripted rider through the input actions: one physics tick of everything the scene steps
// (target under 100 us), and one game frame at 60 fps, two ticks plus the frame step plus
// the drawing at 1280x720 through the real GL ES backend (target under 16 ms on the CPU GL).
#include "tests/support/ScriptedRider.h"

#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "race/RaceManager.h"
#include "race/scenes/OfflineRace.h"
#include "tracks/TrackManager.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using zk::OfflineRace;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int TICKS_PER_SECOND = 120;
constexpr double TICK = 1.0 / TICKS_PER_SECOND;
constexpr double FRAME = 2.0 * TICK;
constexpr double WARM_UP = 20.0;  // s ridden before measuring, well into the race

// The id of the race with the longest course once its laps are laid end to end.
std::string longest_race() {
    std::string id;
    double longest = 0.0;
    for (const auto& [track_id, record] : zk::GameData::tracks()) {
        const double length = zk::TrackData::unrolled(record)->finish_x();
        if (length > longest) {
            longest = length;
            id = track_id;
        }
    }
    return id;
}

// The race scene under a game manager, as the offline race runs it, with the rider riding.
struct Race {
    zk::SceneTree tree;
    OfflineRace* scene = nullptr;
    zk::test::ScriptedRider rider;

    Race() {
        auto* game = tree.root()->make_child<zk::GameManager>();
        game->current_request.track_id = longest_race();
        zk::Engine::set_physics_ticks_per_second(TICKS_PER_SECOND);
        scene = tree.root()->make_child<OfflineRace>();
        for (double t = 0.0; t < zk::RaceManager::COUNTDOWN_SECONDS + WARM_UP; t += FRAME) frame();
    }
    bool ok() const { return scene->moto != nullptr; }
    std::string label() const {
        return scene->track_data->id + ", " + std::to_string(static_cast<int>(scene->track->finish_x())) + " px";
    }

    // One physics tick with the rider's hands first; a finished race starts again.
    void tick() {
        if (scene->race->state == zk::RaceManager::State::FINISHED) scene->restart();
        rider.step(*scene->moto, *scene->track);
        tree.physics_step(TICK);
    }
    void frame() {
        tick();
        tick();
        tree.process_step(FRAME);
    }
};

void BM_RaceScenePhysicsTick(benchmark::State& state) {
    static Race race;
    if (!race.ok()) {
        state.SkipWithError("the race world was not built");
        return;
    }
    int ticks = 0;
    for (auto _ : state) {
        race.tick();
        if (++ticks % 2 == 0) {
            // The frame step between every two ticks, as the game runs it, but not timed.
            state.PauseTiming();
            race.tree.process_step(FRAME);
            state.ResumeTiming();
        }
    }
    state.SetLabel(race.label());
}
BENCHMARK(BM_RaceScenePhysicsTick)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The GL window comes before the race, whose HUD measures its text on the real fonts.
struct DrawnRace {
    zk::App app;
    std::unique_ptr<zk::Renderer> renderer;
    std::unique_ptr<Race> race;

    DrawnRace() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(zk::AppConfig{"race bench", WIDTH, HEIGHT, false, false}) || !app.has_window()) return;
        auto backend = std::make_unique<zk::GlBackend>();
        if (!backend->ok()) return;
        renderer = std::make_unique<zk::Renderer>(std::move(backend));
        race = std::make_unique<Race>();
    }
    void frame() {
        race->frame();
        glViewport(0, 0, WIDTH, HEIGHT);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*race->tree.root(), {WIDTH, HEIGHT});
        glFinish();
    }
};

void BM_RaceSceneFrame(benchmark::State& state) {
    static DrawnRace drawn;
    if (!drawn.race || !drawn.race->ok()) {
        state.SkipWithError("no GL ES window under the offscreen driver, or no race world");
        return;
    }
    for (auto _ : state) drawn.frame();
    const zk::RenderStats& stats = drawn.renderer->stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = stats.primitives;
    state.counters["objects"] = stats.objects;
    state.SetLabel(drawn.race->label());
}
BENCHMARK(BM_RaceSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
