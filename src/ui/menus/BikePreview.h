// A simple reusable bike preview: the bike standing on a strip of ground, bobbing by a pixel and
// turning its wheels, fitted to the control's size. No screen places one yet; a scene may.
#pragma once

#include "data/VehicleData.h"
#include "engine/ui/Control.h"
#include "vehicles/VehicleStats.h"

#include <memory>

namespace zk {

class BikePreview : public Control {
public:
    static constexpr Vec2 MIN_SIZE{420.0, 240.0};
    static constexpr double REF_W = 300.0;  // px of the drawing at scale 1
    static constexpr double REF_H = 190.0;
    static constexpr double GROUND_AT = 0.82;  // share of the height

    BikePreview();

    void set_vehicle(std::shared_ptr<const VehicleData> v);

    // How far below the bike's origin its wheel centres stand at rest, at scale 1 (px): what
    // the standing pose of the bike art uses, so a caller can stand the wheels on a line.
    static double rest_drop(const VehicleStats& stats);

    std::shared_ptr<const VehicleData> data;

protected:
    void process(double delta) override;
    void draw() override;

private:
    double _bob = 0.0;
};

}  // namespace zk
