// The text a taken pickup leaves behind ("+2", "NITRO!"): it rises with an easing-out, fades
// after a delay, and frees itself once both have run.
#pragma once

#include "engine/scene/Node2D.h"
#include "tracks/Pickup.h"

namespace zk {

class PickupPopup : public Node2D {
public:
    // at: where the pickup stood, in the frame of the node it is added to.
    PickupPopup(const Pickup::Effect& effect, Vec2 at);

    double age() const { return _age; }

protected:
    void process(double delta) override;
    void draw() override;

private:
    Pickup::Effect _effect;
    Vec2 _start;
    double _age = 0.0;
};

}  // namespace zk
