/*
 * Draws the row of silhouettes as a function of the camera's x and the clock. paint_surface
 * collects the live values and hands them to the static paint, which works from its arguments
 * alone. There first_index and element_x turn the scroll into a run of indices and their screen
 * places, and hash gives an index its fixed height and offset, so an element keeps its proportions
 * as it crosses the screen.
 */
#include "race/backdrop/Foreground.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Viewport.h"
#include "engine/scene/CanvasItem.h"
#include "race/backdrop/Backdrop.h"
#include "race/backdrop/Biome.h"
#include "race/backdrop/Shape.h"

#include <array>
#include <cmath>

namespace zk {

namespace {

// Hash salts: position jitter, the heights of grass, kelp and stalagmites, a stalagmite's lean.
constexpr int JITTER_SALT = 1;
constexpr int GRASS_SALT = 2;
constexpr int KELP_SALT = 3;
constexpr int STALAGMITE_SALT = 4;
constexpr int LEAN_SALT = 5;

constexpr double SILHOUETTE_DARKEN = 0.88;
constexpr double SILHOUETTE_ALPHA = 0.96;
constexpr int KELP_POINTS = 8;
constexpr double KELP_WIDTH = 9.0;

}  // namespace

Foreground::Foreground() : PaintedLayer("Foreground", LAYER) {}

void Foreground::paint_surface(CanvasItem& surface) {
    if (!track) return;
    // The camera's own place: a screen shake leaves the silhouettes still.
    const Camera2D* view = camera.get();
    paint(surface, Viewport::size(), view != nullptr ? view->global_position().x : 0.0, *track, Backdrop::now());
}

double Foreground::hash(int i, int salt) { return frac(std::sin(12.9898 * i + 78.233 * salt) * 43758.5453); }

// Starts one index early, for an element partly off the left edge. The floor matters for negative
// x: -10 gives -0.29, then -1, then -2, where a bare cast would end at -1.
int Foreground::first_index(double camera_x) { return static_cast<int>(std::floor(PARALLAX * camera_x / STEP)) - 1; }

double Foreground::element_x(int i, double camera_x) {
    return STEP * i - PARALLAX * camera_x + JITTER * (hash(i, JITTER_SALT) - 0.5);
}

Color Foreground::silhouette_color(const TrackData& track) {
    return track.sky_bottom.lerp(track.far_color, 0.5).darkened(SILHOUETTE_DARKEN).with_alpha(SILHOUETTE_ALPHA);
}

void Foreground::paint(CanvasItem& surface, Vec2 size, double camera_x, const TrackData& track, double t) {
    const Color c = silhouette_color(track);
    const double base = size.y + BASE_DROP;
    surface.draw_rect(Rect2({0.0, size.y - BAND_SHOWN}, {size.x, BAND_HEIGHT}), c);
    const Biome::Silhouette kind = Biome::of(track.biome).foreground;
    const int first = first_index(camera_x);
    const int count = static_cast<int>(std::floor(size.x / STEP)) + 3;
    for (int k = 0; k < count; ++k) {
        // The painters need the lasting index i, not k: k restarts at the left edge, so shapes
        // would hop along as the row scrolls.
        const int i = first + k;
        const double x = element_x(i, camera_x);
        switch (kind) {
            case Biome::Silhouette::KELP: _kelp(surface, x, base, i, t, c); break;
            case Biome::Silhouette::STALAGMITES: _stalagmite(surface, x, base, i, c); break;
            case Biome::Silhouette::GRASS: _grass(surface, x, base, i, t, c); break;
        }
    }
}

void Foreground::_grass(CanvasItem& surface, double x, double base, int i, double t, const Color& c) {
    const double height = 26.0 + 46.0 * hash(i, GRASS_SALT);
    const double sway = 5.0 * std::sin(1.6 * t + 0.7 * i);
    for (int b = 0; b < 3; ++b) {
        const double bx = x + 9.0 * b - 9.0;
        // The right blade is the tallest and sways most: factors run 0.7, 0.85, 1.0 for height and
        // 0.6, 1.0, 1.4 for sway.
        const Vec2 tip{bx + 7.0 * (b - 1) + sway * (0.6 + 0.4 * b), base - height * (0.7 + 0.15 * b)};
        Shape::triangle(surface, {bx - 5.0, base}, {bx + 5.0, base}, tip, c);
    }
}

void Foreground::_kelp(CanvasItem& surface, double x, double base, int i, double t, const Color& c) {
    if (posmod(i, KELP_EVERY) != 0.0) return;
    const double height = 70.0 + 90.0 * hash(i, KELP_SALT);
    std::array<Vec2, KELP_POINTS> stalk{};
    for (int j = 0; j < KELP_POINTS; ++j) {
        const double u = static_cast<double>(j) / (KELP_POINTS - 1);
        // The factor u pins the foot and gives the tip the full 12 px; 3.0 * u shifts the phase
        // along the stalk, which bends it into a wave.
        stalk[j] = {x + 12.0 * u * std::sin(1.2 * t + 3.0 * u + i), base - height * u};
    }
    surface.draw_polyline(stalk, c, StrokeStyle{.width = KELP_WIDTH});
}

void Foreground::_stalagmite(CanvasItem& surface, double x, double base, int i, const Color& c) {
    if (posmod(i, STALAGMITE_EVERY) != 0.0) return;
    const double height = 24.0 + 60.0 * hash(i, STALAGMITE_SALT);
    // No term in t: the stone stands still, its tip up to 4 px off centre.
    Shape::triangle(surface, {x - 16.0, base}, {x + 16.0, base}, {x + 8.0 * (hash(i, LEAN_SALT) - 0.5), base - height}, c);
}

}  // namespace zk
