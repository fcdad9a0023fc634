// A whole race scene on the longest race of the catalogue (laps unrolled), ridden by the
// scripted rider through the input actions: one physics tick of everything the scene steps
// (target under 100 us), and one game frame at 60 fps, two ticks plus the frame step plus
// the drawing at 1280x720 through the real GL ES backend (target under 16 ms on the CPU GL).
// Each runs with the English layer (letters, word HUD, tricks and nitro; english:1) and, as its
// baseline, on the same race without it (english:0): the layer adds under 10 % to each.
#include "tests/support/ScriptedRider.h"

#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "ingles/EnglishRace.h"
#include "race/RaceManager.h"
#include "race/scenes/OfflineRace.h"
#include "tracks/TrackManager.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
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

// The race scene under a game manager, as the offline race runs it, with the rider riding;
// without the English layer, the scene as it is once that layer is taken out.
struct Race {
    zk::SceneTree tree;
    OfflineRace* scene = nullptr;
    zk::test::ScriptedRider rider;
    bool english = true;

    explicit Race(bool with_english) : english(with_english) {
        auto* game = tree.root()->make_child<zk::GameManager>();
        game->current_request.track_id = longest_race();
        zk::Engine::set_physics_ticks_per_second(TICKS_PER_SECOND);
        scene = tree.root()->make_child<OfflineRace>();
        if (!english && scene->english.get() != nullptr) scene->remove_child(scene->english.get());
        for (double t = 0.0; t < zk::RaceManager::COUNTDOWN_SECONDS + WARM_UP; t += FRAME) frame();
    }
    bool ok() const { return scene->moto != nullptr && (scene->english.get() != nullptr) == english; }
    std::string label() const {
        return scene->track_data->id + ", " + std::to_string(static_cast<int>(scene->track->finish_x())) + " px" +
               (english ? ", English layer" : ", no English layer");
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

// One race of each kind for the run, made at first use.
Race& race_for(bool english) {
    static Race with(true);
    static Race without(false);
    return english ? with : without;
}

void BM_RaceScenePhysicsTick(benchmark::State& state) {
    Race& race = race_for(state.range(0) != 0);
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
BENCHMARK(BM_RaceScenePhysicsTick)->ArgName("english")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The GL window comes before the races, whose HUDs measure their text on the real fonts. Each
// race has a renderer of its own in the one window: a renderer lets go of what a frame did not
// draw, so one shared by races drawn in turn would upload each race whole every frame.
struct DrawnRace {
    zk::App app;
    std::unique_ptr<zk::Renderer> renderers[2];
    std::unique_ptr<Race> races[2];  // without, with the English layer

    DrawnRace() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(zk::AppConfig{"race bench", WIDTH, HEIGHT, false, false}) || !app.has_window()) return;
        for (int english = 0; english < 2; ++english) {
            auto backend = std::make_unique<zk::GlBackend>();
            if (!backend->ok()) return;
            renderers[english] = std::make_unique<zk::Renderer>(std::move(backend));
        }
        for (int english = 0; english < 2; ++english) races[english] = std::make_unique<Race>(english != 0);
    }
    bool ok(int english) const { return renderers[english] && races[english] && races[english]->ok(); }
    void frame(int english) {
        races[english]->frame();
        glViewport(0, 0, WIDTH, HEIGHT);
        glClear(GL_COLOR_BUFFER_BIT);
        renderers[english]->draw(*races[english]->tree.root(), {WIDTH, HEIGHT});
        glFinish();
    }
};

// One window for the run, made at first use.
DrawnRace& drawn_races() {
    static DrawnRace drawn;
    return drawn;
}

void BM_RaceSceneFrame(benchmark::State& state) {
    DrawnRace& drawn = drawn_races();
    const int english = state.range(0) != 0 ? 1 : 0;
    if (!drawn.ok(english)) {
        state.SkipWithError("no GL ES window under the offscreen driver, or no race world");
        return;
    }
    for (auto _ : state) drawn.frame(english);
    const zk::RenderStats& stats = drawn.renderers[english]->stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = stats.primitives;
    state.counters["objects"] = stats.objects;
    state.SetLabel(drawn.races[english]->label());
}
BENCHMARK(BM_RaceSceneFrame)->ArgName("english")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The two races stepped in turn, each timed on its own, so that a busy machine weighs on both
// alike: the English layer's share of a tick or a frame as a counter.
template <class Step, class Between>
void run_in_turn(benchmark::State& state, Step step, Between between) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> spent[2]{};
    for (auto _ : state) {
        for (int english = 0; english < 2; ++english) {
            const auto t0 = Clock::now();
            step(english);
            spent[english] += Clock::now() - t0;
            between(english);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["with_us"] = 1e6 * spent[1].count() / n;
    state.counters["without_us"] = 1e6 * spent[0].count() / n;
    state.counters["added_pct"] = 100.0 * (spent[1].count() / spent[0].count() - 1.0);
}

void BM_EnglishLayerShareOfATick(benchmark::State& state) {
    if (!race_for(true).ok() || !race_for(false).ok()) {
        state.SkipWithError("the race world was not built");
        return;
    }
    int ticks = 0;
    run_in_turn(
        state, [](int english) { race_for(english != 0).tick(); },
        [&ticks](int english) {
            // The frame step after every second tick of each race, as the game runs it, untimed.
            if (ticks++ % 4 >= 2) race_for(english != 0).tree.process_step(FRAME);
        });
}
BENCHMARK(BM_EnglishLayerShareOfATick)->Unit(benchmark::kMicrosecond)->MinTime(4.0);

void BM_EnglishLayerShareOfAFrame(benchmark::State& state) {
    DrawnRace& drawn = drawn_races();
    if (!drawn.ok(0) || !drawn.ok(1)) {
        state.SkipWithError("no GL ES window under the offscreen driver, or no race world");
        return;
    }
    run_in_turn(state, [&drawn](int english) { drawn.frame(english); }, [](int) {});
}
BENCHMARK(BM_EnglishLayerShareOfAFrame)->Unit(benchmark::kMillisecond)->MinTime(6.0);

}  // namespace
