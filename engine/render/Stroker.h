// Turns a polyline into triangles of a given width, with joints between segments and caps at
// the ends; colours may change per point.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"

#include <span>

namespace zk {

enum class LineJoint { MITER, BEVEL, ROUND };
enum class LineCap { BUTT, SQUARE, ROUND };

struct StrokeStyle {
    double width = 1.0;  // 0 or less draws one pixel wide
    LineJoint joint = LineJoint::MITER;
    LineCap begin_cap = LineCap::BUTT;
    LineCap end_cap = LineCap::BUTT;
    bool closed = false;  // joins the last point to the first, no caps
    // Kept on the drawing's record; strokes smooth their own edges in any context.
    bool antialiased = false;
    // A miter reaching further than this many half widths from its point is bevelled instead.
    double miter_limit = 4.0;
};

class Stroker {
public:
    Stroker() = delete;

    // Points closer than a hair are merged. colors has one entry (all points) or one per point.
    // margin > 0: the strip grows by this (drawing units) on each side and past butt and square
    // ends, and its vertices say where they lie across and along the line, so the fragment stage
    // smooths its edges (EdgeKind::STROKE); 0 makes plain triangles. Adds to the open command.
    static void stroke(DrawList& list, std::span<const Vec2> points, std::span<const Color> colors,
                       const StrokeStyle& style, double margin = 0.0);

    // Segments for an arc of that radius and angle whose chords stay within a quarter pixel.
    static int arc_segments(double radius, double angle);
};

}  // namespace zk
