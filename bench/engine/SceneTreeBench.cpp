#include "engine/core/SceneTree.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int GROUPS = 100;
constexpr int NODES_PER_GROUP = 99;  // plus the group node itself: 10,000 nodes in all

// A level-like shape: a scene of a hundred parents with a hundred-odd leaves each, all idle.
void fill(zk::SceneTree& tree) {
    zk::Node* scene = tree.root()->make_child<zk::Node>("scene");
    for (int g = 0; g < GROUPS; ++g) {
        zk::Node* group = scene->make_child<zk::Node>("group");
        for (int n = 0; n < NODES_PER_GROUP; ++n) {
            group->make_child<zk::Node>("leaf");
        }
    }
}

void BM_PhysicsWalk10kIdleNodes(benchmark::State& state) {
    zk::SceneTree tree;
    fill(tree);
    tree.physics_step(1.0 / 60.0);  // the first walk builds the walk list
    for (auto _ : state) {
        tree.physics_step(1.0 / 60.0);
    }
}
BENCHMARK(BM_PhysicsWalk10kIdleNodes)->Unit(benchmark::kMicrosecond);

void BM_ProcessWalk10kNodes(benchmark::State& state) {
    zk::SceneTree tree;
    fill(tree);
    tree.process_step(1.0 / 60.0);
    for (auto _ : state) {
        tree.process_step(1.0 / 60.0);
    }
}
BENCHMARK(BM_ProcessWalk10kNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
