// Drives a SceneTree from real frame time: fixed-rate physics ticks, then one process step.
#pragma once

#include <functional>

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

    // Seconds one frame may take under Engine::max_fps(); 0 when uncapped. The app idles the rest.
    static double frame_budget_seconds();

    // How the app idles out a frame: it sleeps, unless a network transport has handed in a wait
    // that blocks in its socket for up to the given seconds (so packets are taken in while the
    // program sleeps). An empty function restores plain sleeping.
    using IdleWait = std::function<void(double seconds)>;
    static void set_idle_wait(IdleWait wait);
    static void idle(double seconds);

private:
    SceneTree& _tree;
    double _accumulator = 0.0;  // scaled seconds not yet simulated; seconds stay valid across rate changes
};

}  // namespace zk
