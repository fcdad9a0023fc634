/*
 * Turns pointer positions and ui actions into values of the range and draws the value that
 * results. gui_input sends pointer positions through _value_at to set_value, which snaps, clamps
 * and emits; draw reads ratio() back, so the grabber sits at the stored value and not under the
 * pointer. _dragging is set by a left press and cleared by the release, and motion counts only in
 * between.
 */
#include "engine/ui/HSlider.h"

#include "engine/math/MathUtil.h"
#include "engine/ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// At its narrowest the slider is its grabber plus a track this many grabber radii long.
constexpr double MIN_TRACK_RADII = 4.0;

}  // namespace

HSlider::HSlider(std::string name) : Range(std::move(name)) {
    set_focus_mode(FocusMode::ALL);
    // The highlight depends on hover and focus, so a change of either needs a redraw even when the
    // value stays.
    for (Signal<>* s : {&mouse_entered, &mouse_exited, &focus_entered, &focus_exited}) {
        s->connect([this] { queue_redraw(); });
    }
}

double HSlider::_value_at(double x) const {
    const double r = theme().slider.grabber_radius;
    const double track = size().x - 2.0 * r;
    // The track is inset by a grabber radius at both ends: with radius 8 and width 116, x = 58
    // gives (58 - 8) / 100 = 0.5. Without any track the value is the minimum.
    const double t = track > 0.0 ? clampd((x - r) / track, 0.0, 1.0) : 0.0;
    return min_value() + (max_value() - min_value()) * t;
}

bool HSlider::_highlighted() const { return _dragging || has_focus() || is_hovered(); }

bool HSlider::gui_input(const GuiEvent& e) {
    if (e.is_left_press()) {
        _dragging = true;
        set_value(_value_at(e.event.position.x));
        queue_redraw();
        return true;
    }
    if (_dragging && e.is_motion()) {
        set_value(_value_at(e.event.position.x));
        return true;
    }
    if (_dragging && e.is_left_release()) {
        _dragging = false;
        queue_redraw();
        drag_ended.emit();
        return true;
    }
    const bool left = e.is_action_press(UiAction::LEFT);
    if (left || e.is_action_press(UiAction::RIGHT)) {
        const double stride = step() > 0.0 ? step() : (max_value() - min_value()) * KEY_FRACTION;
        set_value(value() + (left ? -stride : stride));
        return true;
    }
    return false;
}

Vec2 HSlider::content_minimum_size() const {
    const SliderTheme& st = theme().slider;
    const double r = st.grabber_radius;
    return {r * (2.0 + MIN_TRACK_RADII), std::max(2.0 * r, st.groove.minimum_size().y)};
}

void HSlider::draw() {
    const SliderTheme& st = theme().slider;
    const Vec2 box = size();
    const double r = st.grabber_radius;
    const double thickness = st.groove.minimum_size().y;
    const double top = (box.y - thickness) * 0.5;
    // The inverse of _value_at; the two must keep the same inset, or the grabber would drift from
    // the pointer.
    const double x = r + (box.x - 2.0 * r) * ratio();
    st.groove.draw(*this, Rect2(0, top, box.x, thickness));
    const StyleBox& fill = _highlighted() ? st.fill_highlight : st.fill;
    const double fill_thickness = std::max(fill.minimum_size().y, thickness);
    fill.draw(*this, Rect2(0, (box.y - fill_thickness) * 0.5, x, fill_thickness));
    draw_circle({x, box.y * 0.5}, r, _highlighted() ? st.grabber_highlight : st.grabber, true);
}

}  // namespace zk
