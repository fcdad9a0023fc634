/*
 * Turns a refresh rate into a period and checks each swap against the last shown frame, so that
 * pace sleeps only after one that came early.
 */
#include "engine/app/FramePacer.h"

#include <thread>

namespace zk {

void FramePacer::set_refresh_rate(int hz) {
    const int rate = hz > 0 ? hz : FALLBACK_REFRESH_HZ;
    const auto p = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    _period.store(p.count(), std::memory_order_relaxed);
}

FramePacer::Clock::duration FramePacer::after_swap(Clock::time_point now) {
    const Clock::duration p = period();
    const bool early = _shown_any && now - _last_shown < std::chrono::duration_cast<Clock::duration>(p * PACED_SHARE);
    _shown_any = true;
    if (!early) {
        _last_shown = now;
        return Clock::duration::zero();
    }
    // Counting from the last frame, not from now, keeps oversleep from adding up.
    _last_shown += p;
    return _last_shown - now;
}

void FramePacer::pace() {
    if (!_enabled.load(std::memory_order_relaxed)) return;
    const Clock::duration wait = after_swap(Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace zk
