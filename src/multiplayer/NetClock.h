// The millisecond clock of every network time on both ends: ping stamps, server times, race
// starts. Each process counts from its own start; a client adds its estimated offset to reach
// the server's.
#pragma once

#include <cstdint>

namespace zk {

class NetClock {
public:
    // Whole milliseconds since the process started, from the monotonic clock.
    static std::int64_t now_msec();
};

}  // namespace zk
