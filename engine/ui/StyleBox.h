// A flat box that controls draw behind their content: a fill, rounded corners, a border and the
// inner margins that keep the content off the edges.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect2.h"

namespace zk {

class CanvasItem;

struct Margins {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    constexpr Vec2 size() const { return {left + right, top + bottom}; }
    constexpr Rect2 inset(const Rect2& r) const {
        return {r.position + Vec2{left, top}, r.size - size()};
    }
    constexpr bool operator==(const Margins&) const = default;
};

struct StyleBox {
    Color fill{0.0, 0.0, 0.0, 0.0};
    Color border_color{0.0, 0.0, 0.0, 0.0};
    double border_width = 0.0;   // px, drawn inside the box
    double corner_radius = 0.0;  // px, capped at half the shorter side
    Margins margins;
    bool antialiased = true;

    static StyleBox flat(const Color& fill, double corner_radius = 0.0, Margins margins = {});

    // The content needs at least the margins.
    Vec2 minimum_size() const { return margins.size(); }
    Rect2 content_rect(const Rect2& rect) const { return margins.inset(rect); }
    // Draws into item; call from its draw hook.
    void draw(CanvasItem& item, const Rect2& rect) const;

    bool operator==(const StyleBox&) const = default;
};

}  // namespace zk
