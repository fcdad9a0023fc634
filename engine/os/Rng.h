// Seeded pseudo-random generator with the same sequence on every platform (PCG32).
#pragma once

#include <cstdint>

namespace zk {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x853c49e6748fea9bULL) { set_seed(seed); }

    void set_seed(std::uint64_t seed);
    std::uint32_t next_u32();
    // Uniform in [0, 1).
    double randf();
    double randf_range(double lo, double hi);
    // Uniform integer in [lo, hi]; lo > hi gives lo.
    std::int64_t randi_range(std::int64_t lo, std::int64_t hi);

    // The process-wide unseeded generator: seeded once from the system's random source.
    // Tests seed it to repeat a run.
    static Rng& global();

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};

}  // namespace zk
