/*
 * Draws a bike idling on a strip of ground. process() advances one clock while the preview is
 * visible and has a vehicle, and draw() derives both the wheel spin and the bob from it.
 */
#include "ui/menus/BikePreview.h"

#include "vehicles/BikeArt.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr double WHEEL_SPIN = 3.2;  // rad/s
constexpr double BOB_RATE = 2.0;    // rad/s, 1 px up and down
constexpr double LIP_W = 6.0;

}  // namespace

BikePreview::BikePreview() : Control("BikePreview") { set_custom_minimum_size(MIN_SIZE); }

// In unscaled units, so draw() multiplies it by the scale: radius 20 and travel 10 give 20 + 14 -
// 3.8 = 30.2.
double BikePreview::rest_drop(const VehicleStats& stats) {
    return stats.wheel_radius + 14.0 - stats.susp_travel * 0.4 * 0.95;
}

void BikePreview::set_vehicle(std::shared_ptr<const VehicleData> v) {
    data = std::move(v);
    queue_redraw();
}

void BikePreview::process(double delta) {
    if (!data || !is_visible_in_tree()) return;
    _bob += delta;
    queue_redraw();
}

void BikePreview::draw() {
    const Vec2 sz = size();
    draw_rect(Rect2({}, sz), Color{0.0, 0.0, 0.0, 0.22});
    if (!data) return;
    const double ground_y = GROUND_AT * sz.y;
    draw_rect(Rect2({0.0, ground_y}, {sz.x, sz.y - ground_y}), Color{0.45, 0.2, 0.13, 0.9});
    draw_line({0.0, ground_y}, {sz.x, ground_y}, Color{0.8, 0.37, 0.22}, LIP_W);
    // The smaller ratio wins, so the reference area fits in both directions.
    const double s = std::min(sz.x / REF_W, sz.y / REF_H);
    const VehicleStats stats = VehicleStats::from_data(*data);
    const double drop = rest_drop(stats) * s;
    // The y axis points down, so the drop and a wheel radius are subtracted to lift the origin
    // above the ground.
    const Vec2 origin{sz.x * 0.5, ground_y - drop - stats.wheel_radius * s + std::sin(BOB_RATE * _bob)};
    BikeArt::draw_static(*this, *data, origin, s, WHEEL_SPIN * _bob, true);
}

}  // namespace zk
