/*
 * Rewrites the whole intent from the input actions on each physics tick, or clears it while
 * disabled, so no held control survives being switched off.
 */
#include "vehicles/VehicleController.h"

#include "core/InputConfig.h"
#include "engine/input/Input.h"

namespace zk {

void VehicleController::physics_process(double /*delta*/) {
    if (!enabled) {
        intent.clear();
        return;
    }
    const Input& input = Input::singleton();
    intent.throttle = input.get_action_strength(InputConfig::ACCELERATE);
    intent.brake = input.get_action_strength(InputConfig::BRAKE);
    // Positive leans forward; both actions held equally cancel out.
    intent.lean =
        input.get_action_strength(InputConfig::LEAN_FORWARD) - input.get_action_strength(InputConfig::LEAN_BACK);
}

}  // namespace zk
