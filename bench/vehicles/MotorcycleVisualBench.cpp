// One bike drawn per frame through its draw node, in each look, riding with a shadow and some
// wear: the node's redraw plus the renderer's frame around it, on the recording backend, so
// the figure is CPU time only. Target: under 0.5 ms a frame in each look.
#include "tests/support/TestMotorcycle.h"

#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "vehicles/SpriteArt.h"

#include <benchmark/benchmark.h>

namespace {

using zk::test::TestGround;
using zk::test::TestMotorcycle;

void draw_frames(benchmark::State& state, bool textured) {
    const bool was = zk::SpriteArt::enabled();
    zk::SpriteArt::set_enabled(textured);
    const TestGround ground = TestGround::flat();
    TestMotorcycle m(ground);
    m.bike->condition().hit(0.35);
    m.bike->condition().add_dirt(0.5);
    m.bike->intent().throttle = 1.0;
    m.run(1.0);
    zk::Renderer renderer(std::make_unique<zk::RecordingBackend>());
    zk::MotorcycleVisual& visual = *m.bike->visual();
    for (auto _ : state) {
        visual.queue_redraw();
        renderer.draw(*m.tree.root(), {1280, 720});
        benchmark::DoNotOptimize(visual.draw_list().commands().size());
    }
    state.counters["commands"] = static_cast<double>(visual.draw_list().commands().size());
    zk::SpriteArt::set_enabled(was);
}

void BM_MotorcycleVisualDrawClassic(benchmark::State& state) { draw_frames(state, false); }
BENCHMARK(BM_MotorcycleVisualDrawClassic)->Unit(benchmark::kMicrosecond);

void BM_MotorcycleVisualDrawTextured(benchmark::State& state) { draw_frames(state, true); }
BENCHMARK(BM_MotorcycleVisualDrawTextured)->Unit(benchmark::kMicrosecond);

}  // namespace
