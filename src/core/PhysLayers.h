// Collision layer bits through which bikes, track and track objects find each other.
#pragma once

#include <cstdint>

namespace zk {

struct PhysLayers {
    static constexpr std::uint32_t TERRAIN = 1;   // chunks, decks, bridges, end walls
    static constexpr std::uint32_t VEHICLES = 2;  // chassis and wheels; what triggers look for
    static constexpr std::uint32_t TRIGGERS = 4;  // reserved
    static constexpr std::uint32_t RAGDOLL = 8;   // the thrown rider's bodies
};

}  // namespace zk
