/*
 * Draws a toggle as a tick box or a sliding switch beside a caption, using Button for the toggle
 * state and the caption text. One helper derives the indicator's size from the theme for both the
 * minimum size and the drawing, so the room asked for matches what is painted. The look is the one
 * piece of state kept here; toggle, focus and disabled state are read afresh at each draw.
 */
#include "engine/ui/CheckBox.h"

#include "engine/ui/Theme.h"

#include <algorithm>

namespace zk {
namespace {

// The switch's track is twice as long as it is high; the knob sits inset in it.
constexpr double SWITCH_LENGTH = 2.0;
constexpr double KNOB_INSET = 3.0;

}  // namespace

CheckBox::CheckBox(std::string text, Look look, std::string name) : Button(std::move(text), std::move(name)), _look(look) {
    set_toggle_mode(true);
}

void CheckBox::set_look(Look look) {
    _look = look;
    // The two looks differ in width, so the minimum size changes along with the picture.
    queue_layout();
    queue_redraw();
}

Vec2 CheckBox::_indicator_size() const {
    const double side = theme().check.indicator_size;
    return {_look == Look::SWITCH ? side * SWITCH_LENGTH : side, side};
}

Vec2 CheckBox::content_minimum_size() const {
    const Vec2 indicator = _indicator_size();
    const Vec2 caption = text_size();
    // Without a caption the separation is dropped too, leaving just the indicator.
    if (caption.x <= 0.0) return indicator;
    return {indicator.x + theme().check.separation + caption.x, std::max(indicator.y, caption.y)};
}

void CheckBox::draw() {
    const Theme& t = theme();
    const CheckTheme& ct = t.check;
    const Vec2 box = size();
    const Vec2 indicator = _indicator_size();
    const Rect2 mark({0, (box.y - indicator.y) * 0.5}, indicator);
    const bool on = is_toggled_on();
    if (_look == Look::SWITCH) {
        const StyleBox& track = on ? ct.box_on : ct.box;
        track.draw(*this, mark);
        const double r = indicator.y * 0.5 - KNOB_INSET;
        // The knob's centre stays half a track height from either end: with a side of 20 the track
        // is 40 long, the radius 7, and x is 10 when off and 30 when on.
        const double x = on ? mark.end().x - indicator.y * 0.5 : mark.position.x + indicator.y * 0.5;
        draw_circle({x, mark.center().y}, r, ct.check_color, true);
    } else {
        ct.box.draw(*this, mark);
        if (on) {
            const double s = indicator.y;
            const Vec2 o = mark.position;
            const Vec2 tick[] = {o + Vec2(s * 0.22, s * 0.52), o + Vec2(s * 0.42, s * 0.72), o + Vec2(s * 0.78, s * 0.3)};
            StrokeStyle style;
            style.width = s * 0.14;
            style.joint = LineJoint::ROUND;
            style.antialiased = true;
            draw_polyline(tick, ct.check_color, style);
        }
    }
    if (has_focus()) t.button.focus.draw(*this, mark.grown(KNOB_INSET));
    const Color color = is_disabled() ? t.button.font_disabled_color : t.font_color;
    const double x = indicator.x + ct.separation;
    draw_text(Rect2(x, 0, box.x - x, box.y), color, HorizontalAlignment::LEFT);
}

}  // namespace zk
