/*
 * Draws a box as a filled polygon and then a closed stroke over its rim. draw first caps the
 * radius and the border so that both fit the rectangle, and rounded_outline supplies the points
 * for each shape.
 */
#include "engine/ui/StyleBox.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Stroker.h"
#include "engine/scene/CanvasItem.h"

#include <algorithm>
#include <vector>

namespace zk {
namespace {

// Clockwise on screen from the top-left corner's arc; reused between calls.
const std::vector<Vec2>& rounded_outline(const Rect2& r, double radius) {
    // The next call on the same thread overwrites the points, so each outline has to be used
    // before another is requested.
    thread_local std::vector<Vec2> points;
    points.clear();
    const Vec2 p = r.position;
    const Vec2 e = r.end();
    if (radius <= 0.0) {
        points.insert(points.end(), {p, {e.x, p.y}, e, {p.x, e.y}});
        return points;
    }
    const Vec2 centres[] = {{p.x + radius, p.y + radius}, {e.x - radius, p.y + radius},
                            {e.x - radius, e.y - radius}, {p.x + radius, e.y - radius}};
    const int n = std::max(2, Stroker::arc_segments(radius, PI * 0.5));
    for (int corner = 0; corner < 4; ++corner) {
        const double start = PI + corner * PI * 0.5;
        // Both ends of each arc are included, and the straight sides come from joining one arc's
        // last point to the next one's first. With n = 2 the outline has 12 points.
        for (int i = 0; i <= n; ++i) points.push_back(centres[corner] + Vec2::from_angle(start + PI * 0.5 * i / n) * radius);
    }
    return points;
}

}  // namespace

StyleBox StyleBox::flat(const Color& fill, double corner_radius, Margins margins) {
    StyleBox box;
    box.fill = fill;
    box.corner_radius = corner_radius;
    box.margins = margins;
    return box;
}

void StyleBox::draw(CanvasItem& item, const Rect2& rect) const {
    const double shorter = std::min(rect.size.x, rect.size.y);
    if (shorter <= 0.0) return;
    const double radius = clampd(corner_radius, 0.0, shorter * 0.5);
    const bool has_border = border_width > 0.0 && border_color.a > 0.0;
    const double width = has_border ? std::min(border_width, shorter * 0.5) : 0.0;
    // The fill reaches the border's centre line, so no seam opens between the two.
    const Rect2 line_rect = rect.grown(-width * 0.5);
    // The stroke is centred on line_rect, which puts its outer edge on rect. A border of 4 with
    // radius 10 runs 2 px inside with radius 8, and its outer edge has the full 10.
    const double line_radius = std::max(radius - width * 0.5, 0.0);
    if (fill.a > 0.0) {
        PolygonStyle style;
        style.antialiased = antialiased;
        item.draw_polygon(rounded_outline(has_border ? line_rect : rect, has_border ? line_radius : radius), fill, style);
    }
    if (has_border) {
        StrokeStyle style;
        style.width = width;
        style.closed = true;
        style.antialiased = antialiased;
        item.draw_polyline(rounded_outline(line_rect, line_radius), border_color, style);
    }
}

}  // namespace zk
