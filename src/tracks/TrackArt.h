// Drawing helpers shared by the track's ground, tunnels and decks.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zk {

class CanvasItem;
class Texture;
struct Rect2;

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

    // A band as wide as a stroke of that width along the points would be, but cut vertically
    // at its ends: one column a segment, like the earth under it, with colours per point (or one
    // for all). The points just outside the ends (where the line goes on into a neighbouring
    // piece) shape the ends as the neighbour shapes its own, so the two meet exactly: nothing
    // sticks out under the neighbour's earth, and nothing overlaps (translucent bands would show
    // it).
    static void draw_ribbon(CanvasItem& canvas, std::span<const Vec2> points, std::span<const Color> colors,
                            double width, std::optional<Vec2> before = std::nullopt,
                            std::optional<Vec2> after = std::nullopt);

    // A stroke that goes on into the next piece of a feature (the next chunk or slice) ends cut
    // the way that piece's stroke begins: with one more point a hair along the next piece's
    // first segment. So the two meet without a notch or an overlap at their shared point.
    static void continue_into(std::vector<Vec2>& line, Vec2 next);

    // A disc of light, smoke or glow with a soft rim, as one textured quad: the translucent discs
    // of lamps, torches, crystals and puffs, without the hard edge a plain circle would show.
    static void glow(CanvasItem& canvas, Vec2 centre, double radius, const Color& color);

    // Whether an item's local rectangle is on the screen the camera handed over; true while no
    // screen is known, so that a run without one still draws. Animated art redraws only then.
    static bool on_screen(const CanvasItem& item, const Rect2& local);

    // Each point's colour along a stroke whose colour stops sit at shares of its x extent.
    static Color along(const Color& start, const Color& middle, const Color& end, double fade, double share);
};

}  // namespace zk
