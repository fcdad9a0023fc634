// A floating blue nitro canister on the track; reports its index when the first chassis takes it.
#pragma once

#include "tracks/Pickup.h"

namespace zk {

class NitroPickup : public Pickup {
public:
    static constexpr double RADIUS = 20.0;

    explicit NitroPickup(std::string name = "Nitro");

protected:
    Effect _effect() const override;
    void draw() override;
};

}  // namespace zk
