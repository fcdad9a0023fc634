// Drawing in the local frame of one roadside prop that shares its canvas with its neighbours:
// points are moved to the prop's foot and scaled by its size, while widths and radii stay as
// given (the figures multiply by the scale those that grow with it).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"

#include <span>
#include <vector>

namespace zk {

class CanvasItem;

class PropPen {
public:
    PropPen(CanvasItem& canvas, Vec2 foot, double scale);

    Vec2 at(Vec2 local) const { return _cx.xform(local); }
    double scale() const { return _s; }
    CanvasItem& canvas() const { return _c; }

    // The shared outlined shapes; their widths grow with the prop.
    void capsule(Vec2 a, Vec2 b, double width, const Color& color) const;
    void blob(std::span<const Vec2> pts, const Color& base, double light, double dark, bool gloss) const;

    void line(Vec2 a, Vec2 b, const Color& color, double width) const;
    void polyline(std::span<const Vec2> pts, const Color& color, double width, bool closed = false);
    void polygon(std::span<const Vec2> pts, const Color& color);
    void disc(Vec2 centre, double radius, const Color& color) const;
    // A soft-rimmed disc of light.
    void glow(Vec2 centre, double radius, const Color& color) const;

private:
    std::span<const Vec2> _placed(std::span<const Vec2> pts);

    CanvasItem& _c;
    Transform2D _cx;
    double _s;
    std::vector<Vec2> _scratch;
};

}  // namespace zk
