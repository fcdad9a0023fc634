/*
 * Keeps the timing settings and counters in one file-local struct that the static methods read and
 * write without locking. Setters refuse bad values and report it by returning false. MainLoop sets
 * the interpolation fraction after a frame's physics ticks and counts the frame after its process
 * step, so code in that step sees a frames_drawn() without the current frame.
 */
#include "engine/core/Engine.h"

#include <cmath>

namespace zk {

namespace {

struct EngineState {
    int physics_ticks_per_second = Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND;
    double time_scale = 1.0;
    int max_fps = 0;
    double interpolation_fraction = 0.0;
    std::uint64_t frames_drawn = 0;
    std::uint64_t physics_frames = 0;
    int frames_per_second = 0;
    int frames_this_second = 0;
    double second_elapsed = 0.0;  // real s into the current second
};

EngineState engine_state;

}  // namespace

int Engine::physics_ticks_per_second() {
    return engine_state.physics_ticks_per_second;
}

bool Engine::set_physics_ticks_per_second(int ticks) {
    // MainLoop divides by this rate to get the tick length, so 0 must never be stored.
    if (ticks < 1) {
        return false;
    }
    engine_state.physics_ticks_per_second = ticks;
    return true;
}

double Engine::time_scale() {
    return engine_state.time_scale;
}

bool Engine::set_time_scale(double scale) {
    if (!(scale >= 0.0)) {  // also refuses NaN
        return false;
    }
    engine_state.time_scale = scale;
    return true;
}

int Engine::max_fps() {
    return engine_state.max_fps;
}

bool Engine::set_max_fps(int fps) {
    if (fps < 0) {
        return false;
    }
    engine_state.max_fps = fps;
    return true;
}

double Engine::physics_interpolation_fraction() {
    return engine_state.interpolation_fraction;
}

std::uint64_t Engine::frames_drawn() {
    return engine_state.frames_drawn;
}

std::uint64_t Engine::physics_frames() {
    return engine_state.physics_frames;
}

void Engine::_set_physics_interpolation_fraction(double fraction) {
    engine_state.interpolation_fraction = fraction;
}

int Engine::frames_per_second() {
    return engine_state.frames_per_second;
}

void Engine::_count_frame(double real_delta) {
    ++engine_state.frames_drawn;
    ++engine_state.frames_this_second;
    engine_state.second_elapsed += real_delta;
    // The delta is unscaled, so time_scale does not affect the rate. 30 frames in 0.9 s followed
    // by one of 0.6 s close a window of 1.5 s: 31 / 1.5 rounds to 21.
    if (engine_state.second_elapsed < 1.0) return;
    // Over the window just closed, however long a stall made it.
    engine_state.frames_per_second =
        static_cast<int>(std::lround(engine_state.frames_this_second / engine_state.second_elapsed));
    engine_state.frames_this_second = 0;
    engine_state.second_elapsed = 0.0;
}

void Engine::_count_physics_frame() {
    ++engine_state.physics_frames;
}

}  // namespace zk
