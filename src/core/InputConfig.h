// The game's input actions and their fixed default bindings.
#pragma once

#include <array>

namespace zk {

class InputConfig {
public:
    static constexpr const char* ACCELERATE = "accelerate";
    static constexpr const char* BRAKE = "brake";
    static constexpr const char* LEAN_BACK = "lean_back";
    static constexpr const char* LEAN_FORWARD = "lean_forward";
    static constexpr const char* RESTART = "restart";
    static constexpr const char* PAUSE = "pause";
    // Released and queried together by the bike controller and the touch controls.
    static constexpr std::array<const char*, 4> DRIVE_ACTIONS = {ACCELERATE, BRAKE, LEAN_BACK, LEAN_FORWARD};
    static constexpr double DEADZONE = 0.2;

    // Replaces whatever the six actions were bound to with the defaults.
    static void register_defaults();
};

}  // namespace zk
