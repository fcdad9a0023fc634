// The painted pieces of the textured bike look: each image's size, how its design units (bike
// pixels at the size the game shows the piece) map to its pixels, and the code that paints it.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace zk {

class CanvasItem;

// Shapes in design units through cx, outlined like the rest of the game's bike art.
struct Pen {
    CanvasItem& ci;
    Transform2D cx;

    void blob(std::initializer_list<Vec2> pts, const Color& c, double light = 0.3, double dark = 0.32,
              bool gloss = true) const;
    void blob(std::span<const Vec2> pts, const Color& c, double light = 0.3, double dark = 0.32,
              bool gloss = true) const;
    // A smooth closed shape filled flat, no outline: decals and soft highlights.
    void patch(std::initializer_list<Vec2> pts, const Color& c) const;
    void bar(Vec2 a, Vec2 b, double width, const Color& c) const;
    void line(Vec2 a, Vec2 b, double width, const Color& c) const;
    // An open smooth curve through the points.
    void curve(std::initializer_list<Vec2> pts, double width, const Color& c) const;
    void disc(Vec2 centre, double r, const Color& c) const;
    void ring(Vec2 centre, double r, double width, const Color& c) const;
};

struct Piece {
    std::string_view name;
    int width;
    int height;
    Vec2 origin;  // image pixel of design point (0, 0)
    double unit;  // image pixels per design unit
    void (*paint)(const Pen&);
};

std::span<const Piece> bike_pieces();

}  // namespace zk
