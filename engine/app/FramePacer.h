// Holds shown frames to the display's refresh period where the swap does not wait for it (vsync
// off, or ignored as by software drivers and virtual displays): right after a swap that came
// sooner than one period after the last shown frame, the presenting thread sleeps out the rest.
#pragma once

#include <atomic>
#include <chrono>

namespace zk {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int FALLBACK_REFRESH_HZ = 60;  // when the display does not tell its rate
    // A swap this close to a whole period after the last frame was paced by the display: it is
    // not slept after, so a display a little faster than its stated rate never drifts behind.
    static constexpr double PACED_SHARE = 0.75;

    FramePacer() { set_refresh_rate(0); }

    // Any thread. 0 or less: unknown.
    void set_refresh_rate(int hz);
    Clock::duration period() const { return Clock::duration(_period.load(std::memory_order_relaxed)); }

    // For the presenting thread, right after each swap: how long to sleep for a swap that
    // returned at `now`; the frame counts as shown once that has passed.
    Clock::duration after_swap(Clock::time_point now);
    // after_swap on the clock, then the sleep; nothing while switched off.
    void pace();
    // Any thread. Off, swaps are never held: what measures drawing must not measure the display.
    void set_enabled(bool on) { _enabled.store(on, std::memory_order_relaxed); }

private:
    std::atomic<Clock::rep> _period{0};
    std::atomic<bool> _enabled{true};
    Clock::time_point _last_shown{};
    bool _shown_any = false;
};

}  // namespace zk
