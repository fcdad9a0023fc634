// Turns the player's drive actions into the bike's intent, once per physics tick, ahead of the
// bike's physics.
#pragma once

#include "engine/core/Node.h"
#include "vehicles/VehicleIntent.h"

namespace zk {

class VehicleController : public Node {
public:
    explicit VehicleController(std::string name = "Controller") : Node(std::move(name)) {}

    VehicleIntent intent;
    bool enabled = true;  // off: the intent reads all zeros, whatever is held

protected:
    void physics_process(double delta) override;
};

}  // namespace zk
