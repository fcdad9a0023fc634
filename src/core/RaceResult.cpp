#include "core/RaceResult.h"

#include <cmath>
#include <cstdio>

namespace zk {
namespace {
// Far beyond any race; keeps the hundredths inside a 64-bit integer.
constexpr double MAX_FORMATTED_SECONDS = 1.0e12;
}  // namespace

std::string RaceResult::format_time(double t) {
    if (!std::isfinite(t)) return "--:--.--";
    const bool negative = t < 0.0;
    const double magnitude = std::fmin(std::fabs(t), MAX_FORMATTED_SECONDS);
    const long long c = std::llround(magnitude * 100.0);  // halves away from zero
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld.%02lld", negative && c > 0 ? "-" : "", c / 6000,
                  (c / 100) % 60, c % 100);
    return buf;
}

}  // namespace zk
