#include "core/StableHash.h"

#include <cmath>

namespace zk {
namespace {

constexpr std::uint32_t FNV_BASIS = 2166136261u;
constexpr std::uint32_t FNV_PRIME = 16777619u;

}  // namespace

std::uint32_t StableHash::of_text(std::string_view text) {
    std::uint32_t hash = FNV_BASIS;
    for (const char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= FNV_PRIME;
    }
    return hash;
}

double StableHash::sine(double x, double salt) {
    const double v = std::sin(x * 12.9898 + salt * 78.233) * 43758.5453;
    const double f = v - std::floor(v);
    // A tiny negative v rounds v - floor(v) up to exactly 1.
    return f < 1.0 ? f : 0.0;
}

}  // namespace zk
