#include "engine/core/MainLoop.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace zk {

namespace {

MainLoop::IdleWait& idle_wait() {
    static MainLoop::IdleWait wait;
    return wait;
}

double tick_seconds() {
    return 1.0 / Engine::physics_ticks_per_second();
}

}  // namespace

void MainLoop::iteration(double real_delta) {
    real_delta = std::max(real_delta, 0.0);
    const double delta = real_delta * Engine::time_scale();
    _accumulator += delta;
    int steps = 0;
    // The rate is read again per tick because a node may change it mid-frame.
    for (double tick = tick_seconds(); _accumulator >= tick; tick = tick_seconds()) {
        if (steps == MAX_PHYSICS_STEPS_PER_FRAME) {
            // Keep only the phase: catching up on the backlog would make the next frame slower still.
            _accumulator = std::fmod(_accumulator, tick);
            break;
        }
        _tree.physics_step(tick);
        _accumulator -= tick;
        ++steps;
        Engine::_count_physics_frame();
    }
    Engine::_set_physics_interpolation_fraction(_accumulator * Engine::physics_ticks_per_second());
    _tree.process_step(delta, real_delta);
    Engine::_count_frame(real_delta);
}

double MainLoop::frame_budget_seconds() {
    const int fps = Engine::max_fps();
    return fps > 0 ? 1.0 / fps : 0.0;
}

void MainLoop::set_idle_wait(IdleWait wait) { idle_wait() = std::move(wait); }

void MainLoop::idle(double seconds) {
    if (seconds <= 0.0) return;
    if (idle_wait()) {
        idle_wait()(seconds);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

}  // namespace zk
