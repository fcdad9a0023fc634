/*
 * Advances a 64-bit linear congruential state and scrambles each old state into 32 output bits,
 * from which the float and integer ranges are built. Every draw moves the state, so repeating a
 * run needs the same seed and the same order of calls.
 */
#include "engine/os/Rng.h"

#include "engine/os/Crypto.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace zk {

void Rng::set_seed(std::uint64_t seed) {
    _state = 0;
    // The increment must be odd for the state to run through its full period.
    _inc = (seed << 1u) | 1u;
    next_u32();
    _state += seed;
    next_u32();
}

std::uint32_t Rng::next_u32() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// The largest draw gives 4294967295 / 4294967296, which a double holds exactly, so 1 is never
// reached.
double Rng::randf() { return next_u32() * (1.0 / 4294967296.0); }

double Rng::randf_range(double lo, double hi) { return lo + (hi - lo) * randf(); }

std::int64_t Rng::randi_range(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1u;
    // 64 random bits keep the modulo bias negligible for any span the game uses.
    const std::uint64_t r = (static_cast<std::uint64_t>(next_u32()) << 32u) | next_u32();
    return lo + static_cast<std::int64_t>(span == 0 ? r : r % span);
}

Rng& Rng::global() {
    static Rng rng = [] {
        std::vector<std::uint8_t> bytes;
        // The clock remains the seed when random_bytes reports failure.
        std::uint64_t seed = static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        if (Crypto::random_bytes(sizeof seed, bytes)) std::memcpy(&seed, bytes.data(), sizeof seed);
        return Rng(seed);
    }();
    return rng;
}

}  // namespace zk
