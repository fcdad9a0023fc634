// The textured look of the backdrop: one or two painted image layers of scenery per biome, tiled
// along x and scrolled with parallax, tinted per biome, and a mist that fades their feet into a
// band of solid colour. Eight images in assets/art/fondos serve every biome with a row.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace zk {

class CanvasItem;
class HiddenRows;
class Texture;
class VerticalVeil;
struct TrackData;

class TexturedBackdrop {
public:
    static constexpr std::string_view ART_DIR = "assets/art/fondos/";
    // Horizontal parallax of every row's layers.
    static constexpr double FAR_PARALLAX = 0.05;
    static constexpr double NEAR_PARALLAX = 0.4;
    // The camera's height moves a layer by 1 % of its parallax, at most this far (px).
    static constexpr double HEIGHT_SHIFT = 0.01;
    static constexpr double MAX_HEIGHT_SHIFT = 10.0;
    static constexpr double FAR_ALPHA = 0.95;  // the far hills let 5 % of the sky through
    static constexpr int STRIPS = 16;  // each tile is drawn as strips, which leave out its clear top

    struct Row {
        std::string_view biome;
        std::string_view far;
        std::string_view near;  // empty: a single layer
        double far_h = 0.0;     // layer heights as a share of the screen height
        double near_h = 0.0;
        double far_base = 0.0;  // bottom edges as a share of the screen height from the top
        double near_base = 0.0;
        Color tint;             // multiplies the images
        double far_par = FAR_PARALLAX;
        double near_par = NEAR_PARALLAX;
    };

    // Where one layer's tiles go on a surface h px tall: the first tile's left edge, the top
    // edge, and the tile's size.
    struct Placement {
        double x = 0.0;
        double y = 0.0;
        Vec2 tile;
    };

    TexturedBackdrop() = delete;

    // The biome's row; nothing for `luna` and ids without one.
    static const Row* row(std::string_view biome);
    static bool has_layers(const TrackData& track);
    // The far layer, the near layer where the row has one, and the mist. A biome without a row
    // is drawn with the `valle` row.
    static void paint(CanvasItem& surface, Vec2 size, Vec2 camera, const TrackData& track);
    // paint in two steps, for a caller that lays more full-width bands over the mist in the
    // same pass: the image layers, leaving out what hidden marks, then the mist's bands added to
    // the veil.
    static void paint_layers(CanvasItem& surface, Vec2 size, Vec2 camera, const TrackData& track,
                             const HiddenRows* hidden = nullptr);
    static void add_mist(VerticalVeil& veil, Vec2 size, const TrackData& track);
    // One layer of an image of that size, with parallax p, height share f and base share b.
    static Placement place(Vec2 image_size, Vec2 surface_size, Vec2 camera, double p, double f, double b);
    // The image from the cache, loaded from ART_DIR/<name>.png on the first request; null when
    // it could not be loaded, which is remembered for the rest of the run.
    static std::shared_ptr<const Texture> tex(std::string_view name);
    // Drops the cache (tests that remove an image).
    static void clear_cache();

private:
    // Where a layer hides what lies beneath it: placed at `at`, each strip opaque from its
    // share `from` of the tile's height down to the tile's bottom edge.
    struct Cover {
        bool valid = false;
        Placement at;
        std::array<double, STRIPS> from{};
        // The row from which everything between x0 and x1 down to the bottom edge is hidden
        // (infinity when nothing is).
        double top_over(double x0, double x1) const;
    };

    static Cover _cover(Vec2 size, Vec2 camera, std::string_view image, double p, double f, double b,
                        const Color& modulate);
    static void _layer(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view image, double p, double f,
                       double b, const Color& modulate, const Cover& over, const HiddenRows* hidden);
};

}  // namespace zk
