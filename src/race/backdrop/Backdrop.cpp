/*
 * Paints the scenery from back to front: sky, sun or night sky, clouds, sky life, then the
 * textured layers or the procedural ridges. paint() is static and works out positions from the
 * camera point, the surface size and now(), so nothing is stepped from frame to frame.
 * paint_surface() is the race's way in and adds the rows the world hides. The clock pointer, the
 * scratch buffers, the veil and the cloud texture are shared by all callers, so painting belongs
 * on one thread.
 */
#include "race/backdrop/Backdrop.h"

#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/Viewport.h"
#include "engine/scene/CanvasItem.h"
#include "race/backdrop/BackdropLife.h"
#include "race/backdrop/Biome.h"
#include "race/backdrop/TexturedBackdrop.h"
#include "race/backdrop/VerticalVeil.h"
#include "vehicles/SpriteArt.h"

#include <array>
#include <cmath>
#include <vector>

namespace zk {

namespace {

// Null means the platform's clock; now() checks it on each call.
double (*g_clock)() = nullptr;

// The sky's two bands meet at this mix of its top and bottom colours, half way down.
constexpr double SKY_MID_MIX = 0.55;

constexpr Vec2 SUN_AT{0.78, 0.2};  // shares of the surface
constexpr double SUN_RADIUS = 0.062;  // share of the height
constexpr Color SUN_HALO{1.0, 0.9, 0.62};
constexpr Color SUN{1.0, 0.95, 0.75};

constexpr int STARS = 90;
constexpr Color STAR{0.9, 0.95, 1.0};
constexpr int AURORA_POINTS = 25;
constexpr Color AURORA_GREEN{0.25, 0.95, 0.6, 0.16};
constexpr Color AURORA_VIOLET{0.6, 0.4, 0.95, 0.14};

constexpr double HALLOWEEN_MOON_RADIUS = 0.09;
constexpr Color MOON_HALO{0.7, 0.8, 1.0};
constexpr Color HALLOWEEN_HALO{1.0, 0.6, 0.2};
constexpr Color MOON{0.93, 0.95, 1.0};
constexpr Color HALLOWEEN_MOON{1.0, 0.62, 0.22};
constexpr Color CRATER{0.74, 0.78, 0.9, 0.7};
// Offsets from the moon's centre as shares of the surface height, so they scale with the disc and
// stay inside it.
constexpr std::array<Vec2, 3> CRATERS = {{{-0.02, -0.01}, {0.025, 0.012}, {-0.005, 0.03}}};

constexpr Vec2 EARTH_AT{0.74, 0.24};
constexpr Color EARTH_HALO{0.4, 0.6, 1.0, 0.1};
constexpr Color EARTH_OCEAN{0.12, 0.3, 0.7};
constexpr Color EARTH_LAND{0.25, 0.55, 0.3};
constexpr std::array<Vec2, 3> LANDS = {{{-0.05, -0.03}, {0.04, 0.02}, {-0.01, 0.07}}};
constexpr Color EARTH_CLOUD{1.0, 1.0, 1.0, 0.55};

// The cloud texture: a union of discs with a soft rim, white on top and blue-grey below.
struct Disc {
    double x, y, r;
};
// In texture pixels. Together the discs span x 10 to 206 and y 10 to 102, which keeps the outline
// clear of the edges of the 220 by 110 image.
constexpr std::array<Disc, 5> CLOUD_DISCS = {{{56, 68, 34}, {100, 54, 44}, {150, 66, 34}, {184, 76, 22}, {30, 80, 20}}};
constexpr double CLOUD_RIM = 4.0;
constexpr double CLOUD_ALPHA = 0.88;
constexpr int CLOUDS = 6;

// Ridge bodies reach this far below the surface; their crests are lightened, their feet darkened.
constexpr double RIDGE_FOOT = 300.0;
constexpr double CREST_LIGHTEN = 0.1;
constexpr double FOOT_DARKEN = 0.14;
constexpr double HAZE_DEPTH = 0.9;  // of the amplitude
constexpr double HAZE_CREST_SHARE = 0.35;

// Reused every frame, so that drawing allocates nothing once warm.
struct Scratch {
    std::vector<Vec2> points;
    std::vector<Color> colors;
};
// One pair of buffers serves the aurora and the ridges, so a user must finish drawing before the
// next one fills them.
Scratch& scratch() {
    static Scratch s;
    return s;
}

}  // namespace

Backdrop::Backdrop() : PaintedLayer("Backdrop", LAYER) {}

void Backdrop::paint_surface(CanvasItem& surface) {
    const Camera2D* view = camera.get();
    // The camera reference may have gone empty, so it is looked up anew each frame.
    if (view == nullptr || !track) return;
    const Vec2 size = Viewport::size();
    if (!hidden_by_world) {
        paint(surface, size, view->screen_center(), *track, true);
        return;
    }
    // The rows are reset to the surface's width before the world marks them, so this frame's marks
    // do not build on the last one's.
    _hidden.reset(size.x);
    hidden_by_world(size, _hidden);
    paint(surface, size, view->screen_center(), *track, true, &_hidden);
}

double Backdrop::now() {
    if (g_clock != nullptr) return g_clock();
    return static_cast<double>(OS::ticks_msec()) / 1000.0;
}

void Backdrop::set_clock(double (*clock)()) { g_clock = clock; }

// The order of the calls is the depth order, since later drawing covers earlier. hidden may be
// null, and then nothing is left out.
void Backdrop::paint(CanvasItem& surface, Vec2 size, Vec2 camera, const TrackData& track, bool with_sun,
                     const HiddenRows* hidden) {
    const Biome& biome = Biome::of(track.biome);
    const double t = now();
    _sky(surface, size, track, hidden);
    if (with_sun && biome.sky == Biome::Sky::NIGHT) {
        _night_sky(surface, size, camera, track.biome, t);
    } else if (with_sun && biome.sky == Biome::Sky::SUN) {
        _sun(surface, size);
    }
    if (biome.has_clouds()) _clouds(surface, size, camera, t);
    BackdropLife::sky_life(surface, size, camera, track.biome);
    if (SpriteArt::enabled() && TexturedBackdrop::has_layers(track)) {
        // The mist and the fog over it are drawn together, in one pass down the screen; the
        // veil is kept from frame to frame so that painting allocates nothing.
        static VerticalVeil veil;
        // The veil is static and still holds the last frame's bands, so it is emptied before new
        // ones are added.
        veil.clear();
        TexturedBackdrop::paint_layers(surface, size, camera, track, hidden);
        TexturedBackdrop::add_mist(veil, size, track);
        BackdropLife::front_life(surface, size, camera, track.biome, &veil, hidden);
        return;
    }
    // RIDGES runs from far to near, so each ridge covers the foot of the one behind; the
    // horizontal parallax grows along with it from 0.025 to 0.2.
    for (int i = 0; i < static_cast<int>(std::size(RIDGES)); ++i) {
        const Color color = ridge_color(i, track);
        _ridge(surface, size, camera, RIDGES[i], color, track.sky_bottom);
    }
}

void Backdrop::_sky(CanvasItem& surface, Vec2 size, const TrackData& track, const HiddenRows* hidden) {
    const Color mid = track.sky_top.lerp(track.sky_bottom, SKY_MID_MIX);
    const double half = size.y * 0.5;
    // Both bands use the same mid colour at half height, so no seam shows where they meet.
    VerticalVeil::shade(surface, size.x, 0.0, half, track.sky_top, mid, hidden);
    VerticalVeil::shade(surface, size.x, half, size.y, mid, track.sky_bottom, hidden);
}

void Backdrop::_sun(CanvasItem& surface, Vec2 size) {
    const Vec2 centre{SUN_AT.x * size.x, SUN_AT.y * size.y};
    // Five discs shrink from 0.22 to 0.10 of the height while their alpha rises from 0.05 to 0.11.
    // They overlap, so the glow builds up towards the sun.
    for (int i = 0; i < 5; ++i) {
        surface.draw_circle(centre, size.y * (0.22 - 0.03 * i), SUN_HALO.with_alpha(0.05 + 0.015 * i));
    }
    surface.draw_circle(centre, SUN_RADIUS * size.y, SUN);
}

void Backdrop::_night_sky(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view biome, double t) {
    for (int i = 0; i < STARS; ++i) {
        // Multiples of fixed steps, wrapped, scatter the stars the same way each frame without
        // stored positions. They keep to the top 58% of the surface and shift by a hundredth of
        // the camera's x.
        const Vec2 p{posmod(97.3 * i - 0.01 * camera.x, size.x), posmod(53.7 * i, 0.58 * size.y)};
        // Ranges from -0.1 to 1, which makes the star's alpha 0.19 to 0.85. Rate and phase depend
        // on i, so the stars do not blink in step.
        const double twinkle = 0.45 + 0.55 * std::sin(t * (0.8 + posmod(0.37 * i, 1.4)) + i);
        surface.draw_circle(p, 1.0 + posmod(0.13 * i, 1.3), STAR.with_alpha(0.25 + 0.6 * twinkle));
    }
    const Biome::Night night = Biome::of(biome).night;
    // The earth takes the moon's place, hence the return before _moon.
    if (night == Biome::Night::EARTH) {
        _earth(surface, size);
        return;
    }
    if (night == Biome::Night::AURORA) {
        std::vector<Vec2>& points = scratch().points;
        for (int b = 0; b < 3; ++b) {
            points.clear();
            for (int k = 0; k < AURORA_POINTS; ++k) {
                const double u = static_cast<double>(k) / (AURORA_POINTS - 1);
                // The bands lie at 0.16, 0.23 and 0.30 of the height, and a stroke 0.09 thick
                // makes neighbours overlap. Adding b shifts the wave of each band against the
                // next.
                points.push_back({u * size.x, size.y * (0.16 + 0.07 * b) + 0.05 * size.y * std::sin(5.0 * u + 0.4 * t + b)});
            }
            surface.draw_polyline(points, b == 1 ? AURORA_VIOLET : AURORA_GREEN, StrokeStyle{.width = 0.09 * size.y});
        }
    }
    _moon(surface, size, night == Biome::Night::ORANGE_MOON);
}

void Backdrop::_moon(CanvasItem& surface, Vec2 size, bool halloween) {
    const Vec2 centre{SUN_AT.x * size.x, SUN_AT.y * size.y};
    // A share of the height like SUN_RADIUS; halo, disc and crater offsets are all scaled by
    // size.y, so the moon stays round on any aspect ratio.
    const double r = halloween ? HALLOWEEN_MOON_RADIUS : SUN_RADIUS;
    const Color halo = halloween ? HALLOWEEN_HALO : MOON_HALO;
    for (int j = 0; j < 3; ++j) surface.draw_circle(centre, size.y * (1.9 * r - 0.03 * j), halo.with_alpha(0.05 + 0.03 * j));
    surface.draw_circle(centre, r * size.y, halloween ? HALLOWEEN_MOON : MOON);
    for (const Vec2& at : CRATERS) surface.draw_circle(centre + at * size.y, 0.011 * size.y, CRATER);
}

void Backdrop::_earth(CanvasItem& surface, Vec2 size) {
    const Vec2 centre{EARTH_AT.x * size.x, EARTH_AT.y * size.y};
    surface.draw_circle(centre, 0.2 * size.y, EARTH_HALO);
    surface.draw_circle(centre, 0.15 * size.y, EARTH_OCEAN);
    // The farthest land reaches about 0.116 of the height from the centre, inside the ocean's
    // 0.15, so no land sticks out over the rim.
    for (const Vec2& at : LANDS) surface.draw_circle(centre + at * size.y, 0.045 * size.y, EARTH_LAND);
    surface.draw_circle(centre + Vec2{0.03, -0.06} * size.y, 0.03 * size.y, EARTH_CLOUD);
}

std::shared_ptr<const Texture> Backdrop::cloud_texture() {
    // The initialiser of a static local runs once, so the pixel loops cost time at the first call
    // and later calls return the same texture.
    static const std::shared_ptr<const Texture> texture = [] {
        Image image(CLOUD_W, CLOUD_H);
        for (int y = 0; y < CLOUD_H; ++y) {
            // 0 down to row 40, 1 from row 100: row 70 gets half of the blue-grey tint.
            const double shade = clampd((y - 40.0) / 60.0, 0.0, 1.0);
            for (int x = 0; x < CLOUD_W; ++x) {
                double coverage = 0.0;
                for (const Disc& d : CLOUD_DISCS) {
                    const double distance = std::hypot(x - d.x, y - d.y);
                    // The largest coverage wins instead of a sum, so overlapping discs merge
                    // without a visible edge. A pixel 2 px inside a disc's rim gets 2 / 4 = 0.5.
                    coverage = std::max(coverage, clampd((d.r - distance) / CLOUD_RIM, 0.0, 1.0));
                }
                image.set_pixel(x, y, {1.0 - 0.18 * shade, 1.0 - 0.14 * shade, 1.0 - 0.06 * shade, CLOUD_ALPHA * coverage});
            }
        }
        return std::shared_ptr<const Texture>(Texture::create(std::move(image)));
    }();
    return texture;
}

void Backdrop::_clouds(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    const std::shared_ptr<const Texture> texture = cloud_texture();
    for (int i = 0; i < CLOUDS; ++i) {
        const double s = 0.8 + 0.6 * frac(0.37 * i);
        // The clouds drift right at 6 px/s for the first up to 13.5 px/s for the sixth, and wrap
        // over 1.6 surface widths, so some of them are out of view at times.
        const double x = posmod(410.0 * i - 0.02 * camera.x + t * (6.0 + 1.5 * i), 1.6 * size.x) - 160.0;
        const double y = size.y * (0.04 + 0.09 * frac(0.61 * i)) - 0.01 * camera.y;
        surface.draw_texture_rect(texture, Rect2({x, y}, {CLOUD_W * s, CLOUD_H * s}));
    }
}

// A pure function of u, so a crest point keeps its height while the camera moves. The result is a
// factor for the ridge's amplitude.
double Backdrop::ridge_height(double u, double f, double phase, int shape) {
    switch (shape) {
        case 0: {
            // One minus the absolute sine gives a sharp tip wherever the sine crosses zero; the
            // second, faster wave breaks up the regular spacing.
            const double a = 1.0 - std::fabs(std::sin(u * f + phase));
            const double b = 1.0 - std::fabs(std::sin(2.3 * u * f + 1.7 * phase));
            return clampd(0.62 * a + 0.28 * b + 0.1, 0.0, 1.0);
        }
        case 1: {
            const double v = 0.6 * std::sin(u * f + phase) + 0.4 * std::sin(2.9 * u * f + 2.0 * phase);
            // Waves beyond 0.25 either way are flattened into tops and floors with steep sides
            // between. The sum stays within 0.06 to 0.92, so it needs no clamp.
            return 0.82 * smoothstep(-0.25, 0.25, v) + 0.08 + 0.02 * std::sin(0.05 * u);
        }
        case 2: {
            // The broad wave alone can run from -0.17 to 1.27, so the clamp below really cuts some
            // crests and hollows.
            const double v = 0.5 * std::sin(u * f + phase) + 0.22 * std::sin(2.4 * u * f + 1.3 * phase) + 0.55;
            const double canopy = 0.07 * std::fabs(std::sin(0.11 * u + phase)) + 0.04 * std::fabs(std::sin(0.23 * u));
            return clampd(0.8 * v + canopy, 0.0, 1.0);
        }
        default: {
            const double v = 0.4 * std::sin(u * f + phase) + 0.5;
            // A triangle wave with one tree per 52 ridge px: 0 at u = 0, 1 at u = 26, 0 again at u
            // = 52. The next line varies the tree's height from 0.2 to 1 of its share.
            const double tri = 1.0 - std::fabs(posmod(u, 52.0) / 26.0 - 1.0);
            return clampd(0.6 * v + 0.4 * tri * (0.6 + 0.4 * std::sin(0.013 * u)), 0.0, 1.0);
        }
    }
}

// The first three ridges start from the colour at the horizon and move 75 to 85% of the way to
// their own, so some of the sky shows in them. The last one mixes a fixed dark green with the
// track's near colour and takes nothing from the sky.
Color Backdrop::ridge_color(int index, const TrackData& track) {
    switch (index) {
        case 0: return track.sky_bottom.lerp({0.38, 0.44, 0.7}, 0.75);
        case 1: return track.sky_bottom.lerp(track.far_color.darkened(0.18), 0.85);
        case 2: return track.sky_bottom.lerp({0.24, 0.34, 0.3}, 0.78);
        default: return Color{0.17, 0.25, 0.2}.lerp(track.near_color.darkened(0.35), 0.35);
    }
}

void Backdrop::ridge_crest(const Ridge& ridge, Vec2 size, Vec2 camera, std::vector<Vec2>& out) {
    out.clear();
    const double origin = camera.x * ridge.parallax_x;
    const double base_y = size.y * ridge.base - camera.y * ridge.parallax_y;
    // Samples on whole multiples of the step: the silhouette slides without changing shape.
    const double first = std::floor(origin / ridge.step) * ridge.step;
    // The first point can lie almost one step left of the surface, so extra points are needed to
    // reach the right edge. At 1280 px and step 36 that is 35 + 3 = 38 points, the last at 1296 px
    // or beyond.
    const int n = static_cast<int>(std::floor(size.x / ridge.step)) + 3;
    for (int k = 0; k < n; ++k) {
        const double u = first + k * ridge.step;
        // Screen y grows downwards, so the height is subtracted from the base line.
        out.push_back({u - origin, base_y - ridge_height(u, ridge.frequency, ridge.phase, ridge.shape) * ridge.amplitude});
    }
}

void Backdrop::_ridge(CanvasItem& surface, Vec2 size, Vec2 camera, const Ridge& ridge, const Color& color,
                      const Color& haze) {
    Scratch& s = scratch();
    ridge_crest(ridge, size, camera, s.points);
    const std::size_t n = s.points.size();
    const Color crest = color.lightened(CREST_LIGHTEN), foot = color.darkened(FOOT_DARKEN);
    s.colors.assign(n, crest);
    // The right foot comes before the left one, so the outline runs along the crest and back below
    // it without crossing itself. The colours must be added in the same order, one for each point.
    s.points.push_back({s.points[n - 1].x, size.y + RIDGE_FOOT});
    s.points.push_back({s.points[0].x, size.y + RIDGE_FOOT});
    s.colors.push_back(foot);
    s.colors.push_back(foot);
    surface.draw_polygon(s.points, s.colors);

    // The haze under the crest: the crest, then the crest lowered, back to front.
    s.points.resize(n);
    s.colors.assign(n, haze.with_alpha(HAZE_CREST_SHARE * ridge.haze));
    // Goes backwards to close the band without a crossing. The test comes before the decrement
    // takes effect, so the unsigned k ends after index 0 without wrapping into the body.
    for (std::size_t k = n; k-- > 0;) {
        // For the mountains the lower edge hangs 0.9 * 300 = 270 px under the crest, with alpha
        // 0.4 there against 0.35 * 0.4 = 0.14 at the crest.
        s.points.push_back(s.points[k] + Vec2{0.0, HAZE_DEPTH * ridge.amplitude});
        s.colors.push_back(haze.with_alpha(ridge.haze));
    }
    surface.draw_polygon(s.points, s.colors);
}

}  // namespace zk
