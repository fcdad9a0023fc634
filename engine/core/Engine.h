// Process-wide timing settings and frame counters that game code reads; MainLoop keeps the counters.
#pragma once

#include <cstdint>

namespace zk {

class Engine {
public:
    // Timers and tweens count a time this close to its end as reached, so frame deltas that sum
    // with a rounding error do not cost a whole extra frame.
    static constexpr double TIME_EPSILON = 1e-9;
    static constexpr int DEFAULT_PHYSICS_TICKS_PER_SECOND = 60;

    Engine() = delete;

    static int physics_ticks_per_second();
    // False and unchanged unless ticks >= 1. May change at any time, even during a physics tick.
    static bool set_physics_ticks_per_second(int ticks);

    static double time_scale();
    // False and unchanged for a negative scale; 0 freezes game time.
    static bool set_time_scale(double scale);

    // 0 means uncapped.
    static int max_fps();
    static bool set_max_fps(int fps);

    // How far into the next physics tick the frame being drawn is, in [0, 1].
    static double physics_interpolation_fraction();
    static std::uint64_t frames_drawn();
    static std::uint64_t physics_frames();
    // Frames drawn per second of real time, over the last window of a second or more; 0 before
    // the first window closes.
    static int frames_per_second();

private:
    friend class MainLoop;

    static void _set_physics_interpolation_fraction(double fraction);
    static void _count_frame(double real_delta);
    static void _count_physics_frame();
};

}  // namespace zk
