// The thrown rider: one physics step of its six bodies, five joints and limits on a terrain
// line, while it tumbles and once it lies still. Target: under 50 us a step.
#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "engine/os/Rng.h"
#include "engine/physics/StaticBody2D.h"
#include "engine/scene/Node2D.h"
#include "vehicles/RiderRagdoll.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace zk;

constexpr double DT = 1.0 / 120.0;
constexpr int THROW_TICKS = 180;  // tumbling and bouncing; by then it mostly lies

class RagdollScene {
public:
    RagdollScene() {
        auto* ground = tree.root()->make_child<StaticBody2D>("Terrain");
        std::vector<Vec2> line;
        for (double x = -2000.0; x <= 8000.0; x += 25.0) {
            line.push_back({x, 20.0 * std::sin(x * 0.01)});
        }
        ground->add_shape(Shape2D::polyline(std::move(line)));
        ground->set_collision_layer(PhysLayers::TERRAIN);
        bike = tree.root()->make_child<Node2D>("Motorcycle");
    }
    void throw_rider() {
        if (rider != nullptr) {
            bike->remove_child(rider);
        }
        RiderRagdoll::Launch launch;
        launch.cx = Transform2D::from(-0.3, {0.0, -150.0});
        launch.velocity = {900.0, -50.0};
        launch.angular_velocity = -3.0;
        launch.eject = {126.0, -270.0};
        rider = RiderRagdoll::spawn(*bike, std::make_shared<const VehicleData>(), launch);
        tree.physics_step(DT);  // the joints are made in the first step
    }

    SceneTree tree;
    Node2D* bike = nullptr;
    RiderRagdoll* rider = nullptr;
};

void BM_RagdollStepTumbling(benchmark::State& state) {
    Rng::global().set_seed(3);
    RagdollScene scene;
    scene.throw_rider();
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == THROW_TICKS) {
            state.PauseTiming();
            scene.throw_rider();
            ticks = 0;
            state.ResumeTiming();
        }
        scene.tree.physics_step(DT);
    }
}
BENCHMARK(BM_RagdollStepTumbling)->Unit(benchmark::kMicrosecond);

void BM_RagdollStepLying(benchmark::State& state) {
    Rng::global().set_seed(3);
    RagdollScene scene;
    scene.throw_rider();
    for (int i = 0; i < 5 * 120; ++i) {
        scene.tree.physics_step(DT);
    }
    for (auto _ : state) {
        scene.tree.physics_step(DT);
    }
}
BENCHMARK(BM_RagdollStepLying)->Unit(benchmark::kMicrosecond);

}  // namespace
