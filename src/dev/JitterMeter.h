// A measure of how unevenly the bike moves on screen: its horizontal offset from the screen
// centre, taken each frame, and the mean of its second difference (px per frame squared) over
// report periods. A bike drawn smoothly keeps it near zero.
#pragma once

#include <array>
#include <optional>

namespace zk {

class JitterMeter {
public:
    static constexpr double SETTLE_TIME = 3.0;    // s of the clock before samples count
    static constexpr double FIRST_REPORT = 4.0;   // s
    static constexpr double REPORT_EVERY = 3.0;   // s

    // One frame's offset at clock t.
    void add(double offset, double t);
    // The mean of the samples once t has reached the report time and there are some; the
    // samples are then cleared and the next report is REPORT_EVERY later. Without samples the
    // report time waits.
    std::optional<double> report(double t);

private:
    std::array<double, 3> _last{};
    int _count = 0;  // offsets seen, up to 3
    double _sum = 0.0;
    int _samples = 0;
    double _next_report = FIRST_REPORT;
};

}  // namespace zk
