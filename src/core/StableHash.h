// Repeatable values seeded from a text or a number, identical on every platform, build and run:
// the client, the dedicated server and the menu preview must agree on everything seeded this way.
#pragma once

#include <cstdint>
#include <string_view>

namespace zk {

class StableHash {
public:
    // 32-bit FNV-1a over the text's UTF-8 bytes: basis 2166136261, prime 16777619, no seed.
    // Each byte is xor-ed into the hash, which is then multiplied by the prime modulo 2^32.
    static std::uint32_t of_text(std::string_view text);

    // The positive fractional part of sin(x·12.9898 + salt·78.233)·43758.5453 in 64-bit floating
    // point, in [0, 1): the seed of every repeatable variation of the track art and effects.
    static double sine(double x, double salt = 0.0);
};

}  // namespace zk
