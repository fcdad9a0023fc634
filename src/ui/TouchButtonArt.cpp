/*
 * Paints one drive button in three layers: the body, the icon and the label on top. The public
 * draw first shrinks the rectangle by the press, then hands the result to each layer, so all of
 * them shrink together. The same press value also blends colours and opacities between the resting
 * and the held look. Nothing is kept between calls.
 */
#include "ui/TouchButtonArt.h"

#include "engine/scene/CanvasItem.h"
#include "engine/text/Font.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zk {
namespace {


// Three points of a chevron, relative to the icon's centre.
using Chevron = std::array<Vec2, 3>;

void stroke(CanvasItem& canvas, Vec2 centre, const Chevron& points, Vec2 offset, const Color& color, double width) {
    const Vec2 o = centre + offset;
    const std::array<Vec2, 3> at = {o + points[0], o + points[1], o + points[2]};
    canvas.draw_polyline(at, color, {.width = width, .joint = LineJoint::ROUND, .begin_cap = LineCap::ROUND,
                                     .end_cap = LineCap::ROUND, .antialiased = true});
}

void draw_body(CanvasItem& canvas, const Rect2& r, double p) {
    std::vector<Vec2> outline = UITheme::chamfer(r.size, TouchButtonArt::BODY_CUT);
    // The outline is made from the size alone and starts at the origin, so it is moved to the
    // button's place.
    for (Vec2& v : outline) v += r.position;
    const Color fill = TouchButtonArt::BODY.lerp(UITheme::ACCENT.with_alpha(TouchButtonArt::PRESSED_BODY_ALPHA), p);
    canvas.draw_polygon(outline, fill, {.antialiased = true});
    const Color edge = Color::WHITE.with_alpha(0.5).lerp(UITheme::ACCENT.lightened(0.25), p);
    // A wide faint line under a narrow strong one gives the edge its glow. The alphas set here
    // replace the blended one: from rest to full press the glow goes from 0.06 to 0.26 and the
    // line from 0.55 to 0.95.
    canvas.draw_polyline(outline, edge.with_alpha(0.06 + 0.2 * p), {.width = 9.0, .closed = true, .antialiased = true});
    canvas.draw_polyline(outline, edge.with_alpha(0.55 + 0.4 * p), {.width = 2.5, .closed = true, .antialiased = true});
    const double y = r.position.y + 3.0;
    canvas.draw_line({r.position.x + 24.0, y}, {r.end().x - 6.0, y}, Color::WHITE.with_alpha(0.12), 2.0, true);
}

void draw_icon(CanvasItem& canvas, const Rect2& r, TouchIcon icon, double p) {
    // The icon sits a tenth of the height above the middle, which leaves room for the label below.
    const Vec2 c = r.center() - Vec2{0.0, 0.1 * r.size.y};
    // All icon measures are multiples of k, taken from the shorter side: a button of 100 x 100 px
    // has k = 24 and strokes 6.72 px wide.
    const double k = 0.24 * std::min(r.size.x, r.size.y);
    const Color color = Color::WHITE.with_alpha(0.7 + 0.3 * p);
    const double width = std::max(4.0, 0.28 * k);
    switch (icon) {
        case TouchIcon::LEFT:
        case TouchIcon::RIGHT: {
            // The sign mirrors one shape: with 1 the tip lies at -0.4k, to the left, with -1 at
            // 0.4k, to the right.
            const double side = icon == TouchIcon::LEFT ? 1.0 : -1.0;
            const Chevron chevron = {Vec2{0.5 * k * side, -k}, Vec2{-0.4 * k * side, 0.0}, Vec2{0.5 * k * side, k}};
            for (double dx : {-0.45 * k, 0.45 * k}) stroke(canvas, c, chevron, {dx, 0.0}, color, width);
            break;
        }
        case TouchIcon::UP: {
            const Chevron chevron = {Vec2{-k, 0.35 * k}, Vec2{0.0, -0.45 * k}, Vec2{k, 0.35 * k}};
            // Brighter toward the bottom, like a trail rising from the thumb.
            constexpr std::array<double, 3> FADE = {0.45, 0.72, 0.99};
            for (std::size_t i = 0; i < FADE.size(); ++i) {
                // Places the three chevrons at -0.75k, 0 and 0.75k, top to bottom.
                const double dy = (static_cast<double>(i) - 1.0) * 0.75 * k;
                stroke(canvas, c, chevron, {0.0, dy}, color.with_alpha(color.a * FADE[i]), width * 1.1);
            }
            break;
        }
        case TouchIcon::SQUARE:
            // Each bar is 0.55k wide, so they span -0.75k to -0.2k and 0.2k to 0.75k, even about
            // the centre.
            for (double left : {-0.75 * k, 0.2 * k}) {
                canvas.draw_rect(Rect2(c.x + left, c.y - 0.8 * k, 0.55 * k, 1.6 * k), color, true, 1.0, true);
            }
            break;
    }
}

void draw_label(CanvasItem& canvas, const Rect2& r, const char* label, double p) {
    const auto font = UITheme::heading_font();
    if (!font) return;
    // The text scales with the button's height but stays readable on small ones: 150 px gives 21,
    // 50 px would give 7 and gets 12.
    const int px = std::max(12, static_cast<int>(0.14 * r.size.y));
    const double baseline = r.end().y - 0.1 * r.size.y;
    canvas.draw_string(*font, {r.position.x, baseline}, label, px, Color::WHITE.with_alpha(0.55 + 0.4 * p),
                       {.align = HorizontalAlignment::CENTER, .width = r.size.x});
}

}  // namespace

void TouchButtonArt::draw(CanvasItem& canvas, const Rect2& rect, TouchIcon icon, const char* label, double press) {
    // Moves the corner in by the share taken from each side, so the centre stays put. At full
    // press a 200 px wide button starts 10 px further in and is 180 px wide.
    const Rect2 r(rect.position + rect.size * (SHRINK * press), rect.size * (1.0 - 2.0 * SHRINK * press));
    draw_body(canvas, r, press);
    draw_icon(canvas, r, icon, press);
    draw_label(canvas, r, label, press);
}

}  // namespace zk
