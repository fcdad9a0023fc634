/*
 * Draws the held vehicle data as a still bike whose origin follows the control's size: at 150 by
 * 116 it sits at (75, 48.72).
 */
#include "ui/menus/MiniBike.h"

#include "vehicles/BikeArt.h"

namespace zk {

MiniBike::MiniBike(std::shared_ptr<const VehicleData> v) : Control("MiniBike"), vehicle(std::move(v)) {
    set_custom_minimum_size(SIZE);
    set_mouse_filter(MouseFilter::IGNORE);
}

void MiniBike::draw() {
    if (!vehicle) return;
    const Vec2 s = size();
    BikeArt::draw_static(*this, *vehicle, {s.x * ORIGIN.x, s.y * ORIGIN.y}, SCALE, WHEEL_ROTATION, false);
}

}  // namespace zk
