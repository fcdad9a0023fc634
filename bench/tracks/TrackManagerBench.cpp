// The whole track of a race: building it (the race once, the dedicated server without visuals
// for every race it referees), the ride-surface query the bike asks about 80 times a physics
// step, and a frame that draws a full screen of track through the real GL ES backend.
#include "data/catalogue/ContentDefs.h"
#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "tests/support/BuiltinContent.h"
#include "tests/tracks/TrackView.h"
#include "tracks/TrackManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using zk::TrackData;
using zk::TrackManager;

using zk::test::builtin_terrains;
using zk::test::builtin_track;

std::shared_ptr<const TrackData> track(std::size_t index, bool unroll) {
    const auto base = builtin_track(zk::ContentDefs::tracks().at(index).id);
    return unroll ? TrackData::unrolled(base) : base;
}

std::string label(const TrackData& t, bool unroll) {
    return t.id + (unroll ? " unrolled, " : ", ") + std::to_string(static_cast<int>(t.finish_x())) + " px";
}

// Without visuals: what the dedicated server and headless tests build.
void BM_TrackBuildWithoutVisuals(benchmark::State& state) {
    const auto t = track(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const auto all = builtin_terrains();
    for (auto _ : state) {
        auto manager = std::make_unique<TrackManager>();
        manager->build(t, all, false);
        benchmark::DoNotOptimize(manager->points().data());
    }
    state.SetLabel(label(*t, state.range(1) != 0));
}
BENCHMARK(BM_TrackBuildWithoutVisuals)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// With visuals, and every item's drawing recorded once as the first frame does: what a race
// pays before its countdown.
void BM_TrackBuildWithVisualsAndFirstDraw(benchmark::State& state) {
    const auto t = track(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const auto all = builtin_terrains();
    zk::Renderer renderer(std::make_unique<zk::RecordingBackend>());
    for (auto _ : state) {
        zk::SceneTree tree;
        tree.root()->make_child<TrackManager>()->build(t, all, true);
        renderer.draw(*tree.root(), {1280, 720});
        benchmark::DoNotOptimize(renderer.stats().objects);
    }
    state.SetLabel(label(*t, state.range(1) != 0));
}
BENCHMARK(BM_TrackBuildWithVisualsAndFirstDraw)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The longest course with the most decks, and contact points spread over it in no order, each
// asked from just above the ground as a wheel would.
struct RideCourse {
    std::unique_ptr<TrackManager> manager = std::make_unique<TrackManager>();
    std::vector<zk::Vec2> queries;

    RideCourse() {
        std::shared_ptr<const TrackData> best;
        for (std::size_t i = 0; i < zk::ContentDefs::tracks().size(); ++i) {
            const auto t = track(i, true);
            const auto decks = [](const TrackData& d) { return d.shortcuts.size() / 4 + d.bridges.size() / 3; };
            if (!best || decks(*t) > decks(*best) || (decks(*t) == decks(*best) && t->finish_x() > best->finish_x())) {
                best = t;
            }
        }
        manager->build(best, builtin_terrains(), false);
        const double end = manager->points().back().x;
        std::uint32_t seed = 12345;
        for (int i = 0; i < 4096; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double x = -800.0 + (seed >> 8) * (end + 800.0) / 16777216.0;
            queries.emplace_back(x, manager->ground_y_at(x) - 20.0);
        }
    }
};

void BM_TrackSurfaceAt(benchmark::State& state) {
    static const RideCourse course;
    std::size_t i = 0;
    for (auto _ : state) {
        const zk::Vec2 q = course.queries[i++ & 4095];
        benchmark::DoNotOptimize(course.manager->surface_at(q.x, q.y));
    }
    state.SetLabel(course.manager->track()->id + " unrolled, " + std::to_string(course.manager->shortcuts().size()) +
                   " decks");
}
BENCHMARK(BM_TrackSurfaceAt);

// A full 1280x720 screen of track drawn and shown, with the animated parts redrawn every frame.
struct Screen {
    const char* track;
    double x;
    double lift;
};
constexpr Screen SCREENS[] = {
    {"sunset_beach", 22050.0, 220.0},    // ground, a deck with coins and nitro, a checkpoint
    {"sunset_beach", 12500.0, 120.0},    // inside a tunnel: slab, stones, lamps, mist
    {"volcano_rush", 8450.0, 200.0},     // a rope bridge over a spike field
    {"crystal_caverns", 20000.0, 150.0}, // deep in a 31 km tunnel
};

void BM_TrackFrame(benchmark::State& state) {
    static zk::test::TrackView view;
    if (!view.ok()) {
        state.SkipWithError("no GL ES window under the offscreen driver");
        return;
    }
    const Screen& s = SCREENS[state.range(0)];
    TrackManager& manager = view.build(builtin_track(s.track), builtin_terrains());
    view.look_at({s.x, manager.ground_y_at(s.x) - s.lift});
    view.frame();  // records everything once and uploads it
    for (auto _ : state) view.frame();
    state.counters["draw_calls"] = view.renderer->stats().draw_calls;
    state.counters["triangles"] = view.renderer->stats().primitives;
    state.counters["objects"] = view.renderer->stats().objects;
    state.SetLabel(std::string(s.track) + " at " + std::to_string(static_cast<int>(s.x)));
}
BENCHMARK(BM_TrackFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same window cleared, resolved and finished with nothing on it: the floor under the figures
// above on this machine.
void BM_TrackFrameBaseline(benchmark::State& state) {
    static zk::test::TrackView view;
    if (!view.ok()) {
        state.SkipWithError("no GL ES window under the offscreen driver");
        return;
    }
    view.frame();
    for (auto _ : state) view.frame();
}
BENCHMARK(BM_TrackFrameBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
