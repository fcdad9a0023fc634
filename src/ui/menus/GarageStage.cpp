/*
 * Draws a bike on a lit platform from a clock, a slide offset and an opacity. show_vehicle picks
 * the bike and starts a tween that writes _slide and _alpha; process advances the clock, turns the
 * opacity into a tint and asks for a redraw; draw only reads that state. The platform, the lights
 * and the bike are sized by scale_k, so they keep their proportions when the control is resized.
 */
#include "ui/menus/GarageStage.h"

#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "ui/UITheme.h"
#include "vehicles/BikeArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk {
namespace {

constexpr int ELLIPSE_STEPS = 48;
constexpr double PLATFORM_DROP = 118.0;  // px × k below the centre
constexpr Vec2 PLATFORM_R{330.0, 36.0};
constexpr Vec2 LIGHTS_R{300.0, 32.0};
constexpr double LIGHT_SPIN = 0.6;  // rad/s
constexpr double WHEEL_SPIN = 3.2;  // rad/s
constexpr double BOB_RATE = 1.8;    // rad/s
constexpr double BOB_PX = 1.5;      // × k
constexpr double BIKE_LIFT = 8.0;   // px × k above the centre

// The points start at the right end and follow in equal steps of angle. The first is not repeated
// at the end, so an outline must be drawn closed.
std::array<Vec2, ELLIPSE_STEPS> ellipse(Vec2 c, Vec2 r) {
    std::array<Vec2, ELLIPSE_STEPS> pts;
    for (int i = 0; i < ELLIPSE_STEPS; ++i) {
        const double a = TAU * i / ELLIPSE_STEPS;
        pts[static_cast<std::size_t>(i)] = c + Vec2{std::cos(a) * r.x, std::sin(a) * r.y};
    }
    return pts;
}

}  // namespace

GarageStage::GarageStage() : Control("GarageStage") {
    set_mouse_filter(MouseFilter::IGNORE);
    set_clip_contents(true);
}

double GarageStage::scale_k() const { return std::min(size().x / REF_W, size().y / REF_H); }

void GarageStage::show_vehicle(std::shared_ptr<const VehicleData> v, bool is_locked, int dir) {
    vehicle = std::move(v);
    locked = is_locked;
    // The old tween must stop first, or two of them would write _slide and _alpha at once when
    // bikes change quickly.
    if (_slide_tween) _slide_tween->kill();
    _slide_tween.reset();
    if (dir != 0 && is_inside_tree()) {
        _slide = SLIDE_PX * dir;
        _alpha = 0.0;
        _slide_tween = tree()->create_tween(this);
        _slide_tween->set_parallel(true);
        _slide_tween->tween_property(&_slide, _slide, 0.0, SLIDE_TIME, Ease::EASE_OUT);
        _slide_tween->tween_property(&_alpha, 0.0, 1.0, FADE_TIME);
    } else {
        _slide = 0.0;
        _alpha = 1.0;
    }
    // Applied at once, so a bike that fades in is not drawn at the old opacity before the next
    // process.
    _apply_tint();
    queue_redraw();
}

void GarageStage::process(double delta) {
    if (!is_visible_in_tree()) return;
    _t += delta;
    _apply_tint();
    queue_redraw();
}

void GarageStage::_apply_tint() {
    set_self_modulate((locked ? LOCKED_TINT : Color{1.0, 1.0, 1.0}).with_alpha(_alpha));
}

void GarageStage::draw() {
    const double k = scale_k();
    if (k <= 0.0) return;
    const Vec2 c{size().x * 0.5, size().y * 0.58};
    const Vec2 base = c + Vec2{0.0, PLATFORM_DROP * k};
    const auto platform = ellipse(base, PLATFORM_R * k);
    draw_polygon(platform, Color{0.1, 0.1, 0.12, 0.95});
    draw_polyline(platform, Color{1.0, 1.0, 1.0, 0.35}, {.width = 2.0, .closed = true, .antialiased = true});
    for (int i = 0; i < LIGHTS; ++i) {
        const double a = LIGHT_SPIN * _t + TAU * i / LIGHTS;
        const double s = std::sin(a);
        // y grows downwards, so a negative sine is the far side of the ring, where the lights are
        // left out. At s = 1, the nearest point, the radius is 3.4 × k and the opacity 0.85; at s
        // = 0 they are 2 × k and 0.35.
        if (s <= -0.2) continue;
        const Vec2 at = base + Vec2{std::cos(a) * LIGHTS_R.x, s * LIGHTS_R.y} * k;
        draw_circle(at, (2.0 + 1.4 * s) * k, UITheme::ACCENT.with_alpha(0.35 + 0.5 * std::max(s, 0.0)), true);
    }
    if (!vehicle) return;
    const double bob = std::sin(BOB_RATE * _t) * BOB_PX * k;
    const Vec2 origin{c.x + _slide, c.y + bob - BIKE_LIFT * k};
    BikeArt::draw_static(*this, *vehicle, origin, BIKE_SCALE * k, locked ? LOCKED_WHEEL_ROT : WHEEL_SPIN * _t, true);
}

}  // namespace zk
