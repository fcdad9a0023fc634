/*
 * Converts points from the prop's frame with a single transform and passes them to the canvas,
 * BikeArt or TrackArt. capsule and blob hand over the transform together with local points; the
 * other shapes convert their points here first.
 */
#include "tracks/PropPen.h"

#include "engine/scene/CanvasItem.h"
#include "tracks/TrackArt.h"
#include "vehicles/BikeArt.h"

namespace zk {

PropPen::PropPen(CanvasItem& canvas, Vec2 foot, double scale)
    : _c(canvas), _cx(Transform2D::from(0.0, foot, {scale, scale})), _s(scale) {}

void PropPen::capsule(Vec2 a, Vec2 b, double width, const Color& color) const {
    BikeArt::_capsule(_c, _cx, a, b, width, color);
}

void PropPen::blob(std::span<const Vec2> pts, const Color& base, double light, double dark, bool gloss) const {
    BikeArt::_blob(_c, _cx, pts, base, light, dark, gloss);
}

void PropPen::line(Vec2 a, Vec2 b, const Color& color, double width) const {
    _c.draw_line(at(a), at(b), color, width, true);
}

void PropPen::polyline(std::span<const Vec2> pts, const Color& color, double width, bool closed) {
    _c.draw_polyline(_placed(pts), color,
                     {.width = width, .joint = LineJoint::ROUND, .closed = closed, .antialiased = true});
}

void PropPen::polygon(std::span<const Vec2> pts, const Color& color) {
    _c.draw_polygon(_placed(pts), color, {.antialiased = true});
}

void PropPen::disc(Vec2 centre, double radius, const Color& color) const {
    _c.draw_circle(at(centre), radius, color, true);
}

void PropPen::glow(Vec2 centre, double radius, const Color& color) const {
    TrackArt::glow(_c, at(centre), radius, color);
}

std::span<const Vec2> PropPen::_placed(std::span<const Vec2> pts) {
    // The returned span looks into _scratch, so it holds only until the next call. For the same
    // reason pts must not be a view of _scratch: its points would be dropped before they are read.
    _scratch.clear();
    for (const Vec2& p : pts) _scratch.push_back(at(p));
    return _scratch;
}

}  // namespace zk
