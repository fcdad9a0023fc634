// Drives a SceneTree from real frame time: fixed-rate physics ticks, then one process step.
#pragma once

namespace zk {

class SceneTree;

class MainLoop {
public:
    // A long hitch runs at most this many ticks; the rest of the backlog is dropped.
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;

    explicit MainLoop(SceneTree& tree) : _tree(tree) {}

    // Scales real_delta by Engine::time_scale(), runs every whole physics tick of
    // 1 / Engine::physics_ticks_per_second() that fits, then process_step with the scaled delta.
    void iteration(double real_delta);

    // Seconds one frame may take under Engine::max_fps(); 0 when uncapped. The app sleeps the rest.
    static double frame_budget_seconds();

private:
    SceneTree& _tree;
    double _accumulator = 0.0;  // scaled seconds not yet simulated; seconds stay valid across rate changes
};

}  // namespace zk
