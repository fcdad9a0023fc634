// A race frame at 1280x720 through the real GL ES backend on the busiest stretch of every
// catalogue track (the stretch whose frame draws the most triangles): the whole frame (two
// physics ticks, the frame step and the drawing) with the backdrop, the foreground and the
// night darkness, which the bench lays over every track as a night track would have it. In the
// same loop, frame by frame in turn, the same race with those three layers hidden and an empty
// frame, so that a machine whose load changes meanwhile moves all three alike; and each layer by
// itself, to show what each costs. Targets: the whole frame under 16 ms, the three layers adding
// under 4 ms.
#include "support/DrawnRace.h"

#include "race/backdrop/Backdrop.h"
#include "race/backdrop/Foreground.h"
#include "race/backdrop/NightDarkness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using zk::test::DrawnRace;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int PROBES = 12;
constexpr int RIDE_FRAMES = 150;  // ridden from the busiest point before going back to it

struct Bench {
    DrawnRace race;
    zk::SceneTree empty;
    bool ok = false;
    Bench() { ok = race.open(WIDTH, HEIGHT); }
};

// Kept to the end of the process: destroyed at exit it would outlive the input singleton that
// its rider lets go of.
Bench& bench() {
    static Bench* b = new Bench;
    return *b;
}

// The three layers of the race, the darkness added where the track has none.
std::vector<zk::CanvasLayer*> layers_of(zk::RaceScene& scene) {
    std::vector<zk::CanvasLayer*> out{scene.backdrop, scene.foreground};
    auto* dark = dynamic_cast<zk::NightDarkness*>(scene.find_child("NightDarkness"));
    if (dark == nullptr) {
        dark = scene.make_child<zk::NightDarkness>();
        dark->moto = scene.moto;
    }
    out.push_back(dark);
    return out;
}

template <class Fn>
double timed_ms(Fn&& fn) {
    const auto start = Clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_RaceFrameOnBusiestStretch(benchmark::State& state) {
    Bench& b = bench();
    const std::vector<zk::TrackData> tracks = zk::ContentDefs::tracks();
    const auto index = static_cast<std::size_t>(state.range(0));
    if (!b.ok || index >= tracks.size() || !b.race.start(tracks[index])) {
        state.SkipWithError("no GL ES window under the offscreen driver, or no race world");
        return;
    }
    const std::vector<zk::CanvasLayer*> layers = layers_of(*b.race.scene);
    // Bit i shows layer i: the backdrop, the foreground, the darkness.
    const auto frame_with = [&](unsigned shown) {
        for (std::size_t i = 0; i < layers.size(); ++i) layers[i]->set_visible((shown >> i) & 1U);
        return timed_ms([&] { b.race.frame(); });
    };
    const double x = b.race.busiest_x(PROBES);
    b.race.place(x);
    double with = 0.0, without = 0.0, empty = 0.0;
    double alone[3] = {0.0, 0.0, 0.0};  // each layer by itself over the race
    int frames = 0;
    for (auto _ : state) {
        without += frame_with(0U);
        empty += timed_ms([&] {
            glViewport(0, 0, WIDTH, HEIGHT);
            glClear(GL_COLOR_BUFFER_BIT);
            b.race.renderer->draw(*b.empty.root(), {WIDTH, HEIGHT});
            glFinish();
        });
        for (unsigned i = 0; i < 3; ++i) alone[i] += frame_with(1U << i);
        const double ms = frame_with(7U);
        with += ms;
        state.SetIterationTime(ms / 1000.0);
        if (++frames % RIDE_FRAMES == 0) b.race.place(x);
    }
    const double n = frames > 0 ? frames : 1;
    state.counters["with_ms"] = with / n;
    state.counters["without_ms"] = without / n;
    state.counters["added_ms"] = (with - without) / n;
    state.counters["empty_ms"] = empty / n;
    state.counters["backdrop_ms"] = (alone[0] - without) / n;
    state.counters["foreground_ms"] = (alone[1] - without) / n;
    state.counters["darkness_ms"] = (alone[2] - without) / n;
    state.counters["triangles"] = b.race.renderer->stats().primitives;
    state.SetLabel(tracks[index].id + " at x=" + std::to_string(static_cast<int>(x)));
    b.race.end();
}
BENCHMARK(BM_RaceFrameOnBusiestStretch)
    ->DenseRange(0, 9)
    ->ArgName("track")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.5);

}  // namespace
