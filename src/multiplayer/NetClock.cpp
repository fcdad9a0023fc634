/*
 * Measures milliseconds on the steady clock from program start, so changes to the system's wall
 * time never move it.
 */
#include "multiplayer/NetClock.h"

#include <chrono>

namespace zk {
namespace {

const std::chrono::steady_clock::time_point PROCESS_START = std::chrono::steady_clock::now();

}  // namespace

std::int64_t NetClock::now_msec() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - PROCESS_START).count();
}

}  // namespace zk
