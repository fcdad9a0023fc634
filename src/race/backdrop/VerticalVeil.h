// Full-width bands whose colour and opacity change only down the screen (the mist under the
// hills, the drifting fog): composited row by row into one strip, so that bands lying over one
// another cost one pass of the screen instead of one each.
#pragma once

#include "engine/math/Color.h"

#include <vector>

namespace zk {

class CanvasItem;
class HiddenRows;

class VerticalVeil {
public:
    // Rows are at most this tall (px); within a row the composite is interpolated.
    static constexpr double ROW = 8.0;

    // A band from y0 down to y1 in colour c (its alpha ignored), its alpha running from a0 at
    // the top to a1 at the bottom; later bands lie over earlier ones.
    void add(double y0, double y1, const Color& c, double a0, double a1);
    void clear() { _bands.clear(); }
    bool empty() const { return _bands.empty(); }

    // The bands over [0, width] and down to bottom as one strip, what lies beneath showing
    // through as they let it; what hidden says the world covers is left out.
    void draw(CanvasItem& surface, double width, double bottom, const HiddenRows* hidden = nullptr) const;
    // Rows y0 to y1 over [0, width] whose colour runs from c0 to c1 down them, left out where
    // hidden (null: nowhere).
    static void shade(CanvasItem& surface, double width, double y0, double y1, const Color& c0, const Color& c1,
                      const HiddenRows* hidden);
    // The composite at y: colour and alpha of one layer that covers what lies beneath as all the
    // bands together do.
    Color at(double y) const;

private:
    struct Band {
        double y0, y1;
        Color color;
        double a0, a1;
    };
    std::vector<Band> _bands;
    mutable std::vector<double> _edges;  // kept, so that a veil drawn every frame allocates nothing
};

}  // namespace zk
