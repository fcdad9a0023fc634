// The whole race frame where each track is most dressed: two physics ticks, the frame step and
// the drawing at 1280x720 through the real GL ES backend (target: under 16 ms on the CPU GL),
// with the scripted rider riding through the stretch that holds the most scenery, landmarks,
// world props, pools and structures on one screen. Beside it, as its baseline, the same race with
// all that dressing (the buried decoration and the bike's effects too) taken out.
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
#include "tracks/Landmark.h"
#include "tracks/Scenery.h"
#include "tracks/TerrainChunk.h"
#include "tracks/TrackManager.h"
#include "tracks/Underground.h"
#include "tracks/WaterPool.h"
#include "tracks/WoodRamp.h"
#include "tracks/WorldProp.h"
#include "vehicles/VehicleEffects.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using zk::Node;
using zk::TrackManager;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr double TICK = 1.0 / 120.0;
constexpr double FRAME = 2.0 * TICK;
constexpr double HALF_SCREEN = 0.5 * WIDTH;  // px of world either side of the bike at the race's zoom
constexpr double RUN_UP = 500.0;             // px before the stretch where each pass starts
constexpr int FRAMES_PER_PASS = 90;          // then the bike is put back for another pass

// How much dressing stands within half a screen of x: each scenery prop counts 1, a landmark or
// world prop 40 (they fill much of the screen), a pool 25, a structure 15.
double dressing_at(const TrackManager& track, double x) {
    double score = 0.0;
    const auto near = [&](double at, double reach) { return std::abs(at - x) < HALF_SCREEN + reach; };
    for (const auto& child : track.children()) {
        const Node* node = child.get();
        if (const auto* scenery = dynamic_cast<const zk::Scenery*>(node)) {
            for (const auto& [index, cell] : scenery->cells()) {
                for (const auto& prop : cell->props) score += near(prop.p.x, 0.0) ? 1.0 : 0.0;
            }
        } else if (const auto* landmark = dynamic_cast<const zk::Landmark*>(node)) {
            score += near(landmark->position().x, 500.0) ? 40.0 : 0.0;
        } else if (const auto* prop = dynamic_cast<const zk::WorldProp*>(node)) {
            score += near(prop->home().x, 300.0) ? 40.0 : 0.0;
        } else if (const auto* pool = dynamic_cast<const zk::WaterPool*>(node)) {
            score += near(0.5 * (pool->x0() + pool->x1()), 0.5 * (pool->x1() - pool->x0())) ? 25.0 : 0.0;
        } else if (const auto* ramp = dynamic_cast<const zk::WoodRamp*>(node)) {
            score += !ramp->top().empty() && near(ramp->top().front().x, ramp->top().back().x - ramp->top().front().x) ? 15.0 : 0.0;
        }
    }
    return score;
}

double busiest_x(const TrackManager& track) {
    double best = track.start_x() + RUN_UP, most = -1.0;
    for (double x = track.start_x() + RUN_UP; x < track.finish_x() - HALF_SCREEN; x += 200.0) {
        const double score = dressing_at(track, x);
        if (score > most) {
            most = score;
            best = x;
        }
    }
    return best;
}

// Everything this issue dresses the world with, taken out of the race.
void undress(zk::OfflineRace& scene) {
    std::vector<Node*> gone;
    for (const auto& child : scene.track->children()) {
        Node* node = child.get();
        if (dynamic_cast<zk::Scenery*>(node) || dynamic_cast<zk::Landmark*>(node) ||
            dynamic_cast<zk::WorldProp*>(node) || dynamic_cast<zk::WaterPool*>(node) ||
            dynamic_cast<zk::WoodRamp*>(node)) {
            gone.push_back(node);
        }
        if (dynamic_cast<zk::TerrainChunk*>(node) != nullptr) {
            for (const auto& part : node->children()) {
                if (dynamic_cast<zk::Underground*>(part.get()) != nullptr) gone.push_back(part.get());
            }
        }
    }
    for (Node* node : gone) node->parent()->remove_child(node);
    // The effects stay, as the race talks to them, but neither step nor draw.
    if (scene.effects != nullptr) {
        scene.effects->hide();
        scene.effects->set_process_enabled(false);
        for (const auto& emitter : scene.effects->children()) emitter->set_process_enabled(false);
    }
}

struct Race {
    zk::SceneTree tree;
    zk::OfflineRace* scene = nullptr;
    zk::test::ScriptedRider rider;
    double stretch = 0.0;
    int frames = 0;

    Race(const std::string& track_id, bool dressed) {
        auto* game = tree.root()->make_child<zk::GameManager>();
        game->current_request.track_id = track_id;
        zk::Engine::set_physics_ticks_per_second(static_cast<int>(1.0 / TICK));
        scene = tree.root()->make_child<zk::OfflineRace>();
        if (scene->moto == nullptr) return;
        stretch = busiest_x(*scene->track);
        if (!dressed) undress(*scene);
        for (double t = 0.0; t < zk::RaceManager::COUNTDOWN_SECONDS + 0.5; t += FRAME) step();
        put_back();
    }
    bool ok() const { return scene->moto != nullptr; }

    void put_back() {
        zk::Motorcycle& moto = *scene->moto;
        moto.recover(scene->track->ground_transform_at(stretch - RUN_UP, moto.ride_height()));
        moto.set_drive_enabled(true);
    }
    void step() {
        for (int i = 0; i < 2; ++i) {
            rider.step(*scene->moto, *scene->track);
            tree.physics_step(TICK);
        }
        tree.process_step(FRAME);
    }
};

// The window comes first: the races' HUDs measure their text on the real fonts.
struct Window {
    zk::App app;
    std::unique_ptr<zk::Renderer> renderer;

    Window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!app.init(zk::AppConfig{"dressed frame bench", WIDTH, HEIGHT, false, false}) || !app.has_window()) return;
        auto backend = std::make_unique<zk::GlBackend>();
        if (backend->ok()) renderer = std::make_unique<zk::Renderer>(std::move(backend));
    }
    void draw(Race& race) {
        glViewport(0, 0, WIDTH, HEIGHT);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->draw(*race.tree.root(), {WIDTH, HEIGHT});
        glFinish();
    }
};

Window& window() {
    static Window w;
    return w;
}

void BM_DressedRaceFrame(benchmark::State& state) {
    Window& w = window();
    if (!w.renderer) {
        state.SkipWithError("no GL ES window under the offscreen driver");
        return;
    }
    const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const auto& [id, record] : zk::GameData::tracks()) out.push_back(id);
        return out;
    }();
    const auto index = static_cast<std::size_t>(state.range(0));
    if (index >= ids.size()) {
        state.SkipWithError("no such track");
        return;
    }
    const bool dressed = state.range(1) != 0;
    Race race(ids[index], dressed);
    if (!race.ok()) {
        state.SkipWithError("the race world was not built");
        return;
    }
    for (int i = 0; i < 10; ++i) {
        race.step();
        w.draw(race);
    }
    for (auto _ : state) {
        race.step();
        w.draw(race);
        if (++race.frames % FRAMES_PER_PASS == 0) {
            state.PauseTiming();
            race.put_back();
            state.ResumeTiming();
        }
    }
    const zk::RenderStats& stats = w.renderer->stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = stats.primitives;
    state.counters["objects"] = stats.objects;
    state.SetLabel(ids[index] + " at x=" + std::to_string(static_cast<int>(race.stretch)) +
                   (dressed ? ", dressed" : ", undressed"));
}
BENCHMARK(BM_DressedRaceFrame)
    ->ArgNames({"track", "dressed"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.5);

}  // namespace
