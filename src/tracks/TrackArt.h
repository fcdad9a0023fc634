// Drawing helpers shared by the track's ground, tunnels and decks.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <memory>
#include <span>

namespace zk {

class CanvasItem;
class Texture;

class TrackArt {
public:
    TrackArt() = delete;

    // The fill between an upper and a lower line of as many points, one quad per step, so that
    // each column shades from its upper to its lower colour whatever the lines' shape. Colours
    // are one for the whole line or one per point. A texture, when given, is sampled at world
    // coordinates (one texel per px, repeating).
    static void draw_band(CanvasItem& canvas, std::span<const Vec2> upper, std::span<const Vec2> lower,
                          std::span<const Color> upper_colors, std::span<const Color> lower_colors,
                          const std::shared_ptr<const Texture>& texture = nullptr);
    static void draw_band(CanvasItem& canvas, std::span<const Vec2> upper, std::span<const Vec2> lower,
                          const Color& upper_color, const Color& lower_color,
                          const std::shared_ptr<const Texture>& texture = nullptr);

    // Each point's colour along a stroke whose colour stops sit at shares of its x extent.
    static Color along(const Color& start, const Color& middle, const Color& end, double fade, double share);
};

}  // namespace zk
