// One bike drawn anew every frame, as the bike draw node does, in each look: the drawing calls
// into the canvas plus the renderer's collecting and batching (recording backend, no GL).
#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/Renderer.h"
#include "vehicles/BikeArt.h"
#include "vehicles/SpriteArt.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class BikeNode : public zk::Node2D {
public:
    zk::VehicleData data;
    zk::BikeCondition condition;
    double t = 0.0;

protected:
    void draw() override {
        using namespace zk;
        BikeDrawArgs a;
        a.cx = Transform2D::from(-0.2, {400, 300});
        a.rear_pos = a.cx.xform({-65, 26});
        a.front_pos = a.cx.xform({65, 20});
        a.rear_rot = a.front_rot = 14.0 * t;
        a.lean = 0.4;
        a.crouch = 0.3;
        a.shadow_y = 380;
        BikeArt::draw(*this, data, a, condition.look());
    }
};

void bench_bike(benchmark::State& state, bool textured, double wear) {
    zk::SpriteArt::set_enabled(textured);
    zk::SceneTree tree;
    zk::Renderer renderer(std::make_unique<zk::RecordingBackend>());
    auto* bike = tree.root()->make_child<BikeNode>();
    bike->set_redraw_every_frame(true);
    bike->condition.hit(wear);
    bike->condition.add_dirt(wear);
    bike->condition.add_blood(wear);
    for (auto _ : state) {
        bike->t += 1.0 / 60.0;
        renderer.draw(*tree.root(), {1280, 720});
        benchmark::DoNotOptimize(bike->draw_list().vertices().data());
    }
    state.counters["triangles"] = static_cast<double>(bike->draw_list().indices().size() / 3);
    zk::SpriteArt::set_enabled(true);
}

void BM_BikeArtTextured(benchmark::State& state) { bench_bike(state, true, 0.0); }
void BM_BikeArtClassic(benchmark::State& state) { bench_bike(state, false, 0.0); }
// Worst case of the classic look: every scratch, all the mud and blood (parts lost).
void BM_BikeArtClassicWorn(benchmark::State& state) { bench_bike(state, false, 1.0); }

}  // namespace

BENCHMARK(BM_BikeArtTextured)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BikeArtClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BikeArtClassicWorn)->Unit(benchmark::kMicrosecond);
