// A spinning gold coin on the track; reports its index when the first chassis takes it.
#pragma once

#include "tracks/Pickup.h"

#include <memory>

namespace zk {

class Texture;

class CoinPickup : public Pickup {
public:
    static constexpr double RADIUS = 16.0;
    static constexpr int FRAMES = 12;  // spin cells in the strip, played forward then back
    static constexpr int CELL = 44;    // px, square

    explicit CoinPickup(std::string name = "Coin");

    // The coin strip shared by every coin of the process: FRAMES cells side by side.
    static const std::shared_ptr<const Texture>& atlas();
    // The strip cell shown at an animation phase.
    static int frame_at(double phase);

protected:
    Effect _effect() const override;
    void draw() override;
};

}  // namespace zk
