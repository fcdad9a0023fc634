// The look of the 34 roadside prop kinds: a soft ground shadow, then the kind's figure built
// from the shared outlined shapes, plain polygons, lines and discs and, for rocks, the rock
// images. Figures stand upright whatever the slope. Static operations only.
#pragma once

#include "engine/math/Color.h"
#include "tracks/SceneryCell.h"

#include <span>
#include <string_view>

namespace zk {

class CanvasItem;

class SceneryArt {
public:
    static constexpr Color SHADOW{0.1, 0.03, 0.0, 0.2};
    static constexpr double ROCK_WIDTH = 62.0;  // px at size factor 1 and scale 1
    static constexpr double BOULDER = 1.8;      // the boulder's size factor
    static constexpr double ROCK_SNAP = 0.06;   // rock colours snap to this grid

    SceneryArt() = delete;

    // The prop's shadow and figure; a kind that is none of kinds() draws its shadow only.
    static void draw(CanvasItem& canvas, const SceneryCell::Prop& prop);
    // Every kind id, in the order the drawing lists them.
    static std::span<const std::string_view> kinds();
    // The rock colour for a variation value, snapped so that near values share one image.
    static Color rock_tint(double v);
};

}  // namespace zk
