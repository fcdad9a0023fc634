// Ear clipping of polygon outlines into triangles, and the simplicity test that goes with it.
#pragma once

#include "engine/math/Vec2.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zk {

enum class PolygonResult {
    DRAWN,       // simple polygon, filled
    NOT_SIMPLE,  // the outline crosses or touches itself
    DEGENERATE,  // fewer than three distinct points, or no area
};

class Triangulator {
public:
    Triangulator() = delete;

    // Triangles of a simple polygon (convex or concave, either winding, closing point optional),
    // as index triples into points, appended to out. A polygon that is not simple gets no
    // triangles unless fill_folds is set: then it is clipped anyway, best effort, so a caller
    // can still show a plausible flat fill, and the result still says NOT_SIMPLE.
    static PolygonResult triangulate(std::span<const Vec2> points, std::vector<std::uint32_t>& out,
                                     bool fill_folds = false);

    // No two edges meet except neighbours at their shared corner.
    static bool is_simple(std::span<const Vec2> points);
};

}  // namespace zk
