// A member's bike, small, in a room screen's player row: the bike standing at rest in the look
// the server holds for that member; nothing without a bike.
#pragma once

#include "engine/ui/Control.h"

#include <memory>

namespace zk {

struct VehicleData;

class MiniBike : public Control {
public:
    static constexpr double SCALE = 0.62;
    static constexpr double WHEEL_ROTATION = 0.3;  // rad
    static constexpr Vec2 ORIGIN{0.5, 0.42};      // of the size
    static constexpr Vec2 SIZE{150.0, 116.0};     // room for the rider above the bike

    explicit MiniBike(std::shared_ptr<const VehicleData> v);

    std::shared_ptr<const VehicleData> vehicle;

protected:
    void draw() override;
};

}  // namespace zk
