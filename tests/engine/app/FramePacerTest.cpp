#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace zk {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

long long us(Clock::duration d) { return std::chrono::duration_cast<microseconds>(d).count(); }

// The sleeps a pacer asks for over swaps that return `work` after each shown frame.
std::vector<long long> sleeps_for(FramePacer& pacer, const std::vector<microseconds>& work) {
    std::vector<long long> out;
    Clock::time_point t{};
    for (const microseconds w : work) {
        t += w;
        const Clock::duration sleep = pacer.after_swap(t);
        out.push_back(us(sleep));
        t += sleep;
    }
    return out;
}

TEST(FramePacer, AnUnknownRateCountsAsSixtyHertz) {
    FramePacer pacer;
    EXPECT_EQ(us(pacer.period()), 16666);
    pacer.set_refresh_rate(144);
    EXPECT_EQ(us(pacer.period()), 6944);
    pacer.set_refresh_rate(0);
    EXPECT_EQ(us(pacer.period()), 16666);
}

TEST(FramePacer, SwapsThatDoNotWaitAreHeldToTheRefreshPeriod) {
    FramePacer pacer;
    pacer.set_refresh_rate(50);  // 20 ms
    // The first frame has nothing to keep apart from; after it each one waits out its period.
    EXPECT_EQ(sleeps_for(pacer, {microseconds(3000), microseconds(3000), microseconds(500), microseconds(9000)}),
              (std::vector<long long>{0, 17000, 19500, 11000}));
}

TEST(FramePacer, SwapsPacedByTheDisplayOrSlowFramesAreNeverSleptAfter) {
    FramePacer pacer;
    pacer.set_refresh_rate(50);
    // Vsync at work, a display a little faster than it says (19.8 ms), late returns of the
    // swapping thread, and frames slower than the display.
    EXPECT_EQ(sleeps_for(pacer, {microseconds(20000), microseconds(19800), microseconds(19800), microseconds(21500),
                                 microseconds(18200), microseconds(45000)}),
              (std::vector<long long>{0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace zk
