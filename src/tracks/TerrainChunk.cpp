/*
 * Builds one stretch of ground from its profile points and draws it in layers. build stores the
 * points and terrain, sets the collision line and, with visuals, adds the crust and the decoration
 * cells as children; the draw methods read what it stored, so it has to run first. The chunk
 * itself paints earth, blend, shadow, strata and shade, while the crust is a child so that it can
 * have a higher layer. Decor derives its pieces from hashes of world x. The grain tile and the
 * underground style are shared by all chunks.
 */
#include "tracks/TerrainChunk.h"

#include "core/Log.h"
#include "core/PhysLayers.h"
#include "core/StableHash.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SimplexNoise.h"
#include "engine/render/Texture.h"
#include "tracks/ArtSection.h"
#include "tracks/TrackArt.h"
#include "tracks/Underground.h"
#include "vehicles/FXTextures.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr const char* CTX = "TerrainChunk";

constexpr double GRAIN_FREQUENCY = 0.035;  // per texel
constexpr int GRAIN_OCTAVES = 3;
constexpr double GRAIN_DARKEST = 0.72;  // grey of the darkest texel; the brightest is white

constexpr double SURFACE_LIGHTEN = 0.1;  // earth colour at the surface ...
constexpr double BOTTOM_DARKEN = 0.55;   // ... and at the bottom
constexpr double SHADOW_DEPTH = 90.0;
constexpr Color CRUST_SHADOW{0.1, 0.02, 0.0, 0.34};
constexpr Color BAND_SHADE{0.0, 0.0, 0.0, 0.22};
constexpr double SHADE_DEPTH = 16.0;
constexpr double STRATA_ALPHA = 0.75;

struct Stratum {
    double depth;
    double width;
    double dark;
};
// Depths are band centres: the three cover 34 to 54, 92 to 118 and 173 to 207 px under a flat
// surface, so they don't overlap.
constexpr Stratum STRATA[] = {{44.0, 20.0, 0.1}, {105.0, 26.0, 0.22}, {190.0, 34.0, 0.34}};

std::string g_underground_style = "stones";

std::vector<Vec2> moved(std::span<const Vec2> points, double dy) {
    std::vector<Vec2> out(points.begin(), points.end());
    for (Vec2& p : out) p.y += dy;
    return out;
}

// The crust's light: brightest where the ground faces up and to the right.
std::vector<Color> lit_gradient(std::span<const Vec2> points, const Color& base, double dark, double light,
                                double alpha, const TerrainData* blend) {
    const std::size_t n = points.size();
    std::vector<Color> out;
    out.reserve(n);
    const auto shaded = [&](const Color& c, double f) { return c.darkened(dark * (1.0 - f)).lightened(light * f); };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 d = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        const Vec2 normal = Vec2{d.y, -d.x}.normalized();
        // Flat ground gives about 0.92, a 45 degree drop to the right 0.99 and a 45 degree climb
        // 0.60.
        const double f = clampd(0.5 + 0.5 * normal.dot(TerrainChunk::LIGHT_DIR), 0.0, 1.0);
        Color c = shaded(base, f);
        if (blend) {
            // 1 at the first point, 0.5 after 130 px and 0 from 260 px on, so the crust starts in
            // the previous terrain's colour.
            const double bt = 1.0 - smoothstep(0.0, 1.0, (points[i].x - points[0].x) / TerrainChunk::BLEND_LENGTH);
            c = c.lerp(shaded(blend->color_top, f), bt);
        }
        out.push_back(c.with_alpha(alpha));
    }
    return out;
}

Image make_grain() {
    constexpr int SIZE = TerrainChunk::GRAIN_SIZE;
    const SimplexNoise noise(NoiseSettings{GRAIN_FREQUENCY, GRAIN_OCTAVES, 2.0, 0.5, 0});
    std::vector<double> values(static_cast<std::size_t>(SIZE) * SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Tileable, because grain_texture repeats the image and unmatched edges would show as
            // a grid.
            values[static_cast<std::size_t>(y) * SIZE + x] = noise.fractal_tileable(x, y, SIZE, SIZE);
        }
    }
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Stretches whatever range the noise reached to 0..1; the lower bound avoids a division by
    // zero if all values were equal.
    const double range = std::max(*hi - *lo, 1e-9);
    Image image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double v = (values[static_cast<std::size_t>(y) * SIZE + x] - *lo) / range;
            const double grey = GRAIN_DARKEST + (1.0 - GRAIN_DARKEST) * v;
            image.set_pixel(x, y, Color{grey, grey, grey, 1.0});
        }
    }
    return image;
}

}  // namespace

const std::shared_ptr<const Texture>& TerrainChunk::grain_texture() {
    // Nearest: the noise is smooth at one texel per px, and a CPU-rendered screen fills faster.
    static const std::shared_ptr<const Texture> grain =
        Texture::create(make_grain(), TextureOptions{.filter = TextureFilter::NEAREST, .repeat = true});
    return grain;
}

const std::string& TerrainChunk::underground_style() { return g_underground_style; }

void TerrainChunk::set_underground_style(std::string style) { g_underground_style = std::move(style); }

void TerrainChunk::build(std::span<const Vec2> points, std::shared_ptr<const TerrainData> terrain, bool with_visual,
                         double bottom_y, std::shared_ptr<const TerrainData> blend_from, bool fade_end,
                         Joins joins) {
    _points.assign(points.begin(), points.end());
    _joins = joins;
    _terrain = terrain ? std::move(terrain) : std::make_shared<const TerrainData>();
    _blend_from = std::move(blend_from);
    _fade_end = fade_end;
    _with_visual = with_visual;
    double lowest = -std::numeric_limits<double>::infinity();
    // y grows downward, so the largest y is the lowest point; one at 500 gives an own bottom of
    // 1400.
    for (const Vec2& p : _points) lowest = std::max(lowest, p.y);
    _bottom = std::isfinite(bottom_y) ? bottom_y : lowest + FILL_DEPTH;

    set_collision_layer(PhysLayers::TERRAIN);
    set_collision_mask(0);
    set_tag(_terrain->id);
    set_friction(1.0);
    if (!set_bounce(_terrain->bounce)) {
        Log::warn(
            Log::fmt("Terrain '%s' has bounce %g outside 0..1; none used", _terrain->id.c_str(), _terrain->bounce),
            CTX);
    }
    clear_shapes();
    if (_points.size() >= 2) add_shape(Shape2D::polyline(_points));

    set_z_index(BODY_LAYER);
    queue_redraw();
    if (!_with_visual || _points.size() < 2) return;
    // The callback holds a bare this and reads the points when it runs, so the chunk has to
    // outlive the section.
    auto* crust = make_child<ArtSection>("Crust", _points.front().x, _points.back().x,
                                         [this](CanvasItem& canvas, double, double) { _draw_crust(canvas); });
    crust->set_z_index(CRUST_LAYER);
    _add_cells();
}

void TerrainChunk::draw() {
    if (!_with_visual || _points.size() < 2) return;
    // Back to front: the blend has to cover the plain body but stay under the shadow and strata,
    // which are translucent and tint both.
    _draw_body();
    if (_blend_from) _draw_blend();
    const Color top = CRUST_SHADOW, bottom = CRUST_SHADOW.with_alpha(0.0);
    TrackArt::draw_band(*this, _points, moved(_points, SHADOW_DEPTH), top, bottom);
    _draw_strata();
    // Spans 9 to 23 px under the line, just clear of the crust, which reaches 7.5 px down.
    _draw_band_along(*this, SHADE_DEPTH, std::span<const Color>(&BAND_SHADE, 1), 14.0);
}

// The neighbours' points move by the same dy as the line; otherwise the band's ends would be
// shaped for a bend that isn't there. colors holds one colour for the whole band or one for each
// point.
void TerrainChunk::_draw_band_along(CanvasItem& canvas, double dy, std::span<const Color> colors, double width) const {
    const Vec2 down{0.0, dy};
    const auto shifted = [&](const std::optional<Vec2>& p) {
        return p ? std::optional<Vec2>(*p + down) : std::nullopt;
    };
    TrackArt::draw_ribbon(canvas, moved(_points, dy), colors, width, shifted(_joins.before), shifted(_joins.after));
}

void TerrainChunk::_draw_body() {
    std::vector<Vec2> floor(_points);
    for (Vec2& p : floor) p.y = _bottom;
    const Color& fill = _terrain->color_fill;
    TrackArt::draw_band(*this, _points, floor, fill.lightened(SURFACE_LIGHTEN), fill.darkened(BOTTOM_DARKEN),
                        grain_texture());
}

// The previous terrain's body laid over the first BLEND_LENGTH, fading out to the right.
void TerrainChunk::_draw_blend() {
    const double x_first = _points.front().x;
    const double end = x_first + BLEND_LENGTH;
    std::vector<Vec2> upper;
    // Takes the points inside the blend and cuts the segment that crosses its end. With the end at
    // 1260 and points at 1250 and 1290, the cut is 0.25 along. The first point always lies inside,
    // so i - 1 exists at the cut.
    for (std::size_t i = 0; i < _points.size(); ++i) {
        if (_points[i].x <= end) {
            upper.push_back(_points[i]);
            continue;
        }
        const Vec2 a = _points[i - 1], b = _points[i];
        upper.push_back(lerp(a, b, (end - a.x) / std::max(b.x - a.x, 0.001)));
        break;
    }
    if (upper.size() < 2) return;
    const Color& fill = _blend_from->color_fill;
    const auto fade = [&](double x) { return 1.0 - smoothstep(0.0, 1.0, (x - x_first) / BLEND_LENGTH); };
    const double last_alpha = fade(upper.back().x);
    const double width = std::max(upper.back().x - x_first, 0.001);
    std::vector<Vec2> lower;
    std::vector<Color> top_colors, bottom_colors;
    for (const Vec2& p : upper) {
        lower.emplace_back(p.x, _bottom);
        top_colors.push_back(fill.lightened(SURFACE_LIGHTEN).with_alpha(fade(p.x)));
        // The bottom fades in a straight line between the same end values as the top: a quarter
        // into a full blend the top is at 0.84 and the bottom at 0.75.
        const double bottom_alpha = lerp(1.0, last_alpha, (p.x - x_first) / width);
        bottom_colors.push_back(fill.darkened(BOTTOM_DARKEN).with_alpha(bottom_alpha));
    }
    TrackArt::draw_band(*this, upper, lower, top_colors, bottom_colors, grain_texture());
}

void TerrainChunk::_draw_strata() {
    const bool fades = _blend_from || _fade_end;
    const double x_first = _points.front().x;
    const double width = _points.back().x - x_first;
    // Share of the band given to a fade: 0.1 at 1300 px wide. A 200 px chunk would ask for 0.65;
    // the bound of 0.45 keeps some full colour between two fades.
    const double f = clampd(FADE_LENGTH / std::max(width, 1.0), 0.02, 0.45);
    std::vector<double> lengths(_points.size(), 0.0);
    // Distance along the line, not x, so that steep stretches take their proper share of the fade.
    for (std::size_t i = 1; i < _points.size(); ++i) {
        lengths[i] = lengths[i - 1] + _points[i].distance_to(_points[i - 1]);
    }
    const double total = std::max(lengths.back(), 1e-9);
    for (const Stratum& s : STRATA) {
        const Color c = _terrain->color_fill.darkened(s.dark).with_alpha(STRATA_ALPHA);
        if (!fades) {
            _draw_band_along(*this, s.depth, std::span<const Color>(&c, 1), s.width);
            continue;
        }
        // An end without a terrain change keeps the full colour, so the stratum doesn't fade out
        // there.
        const Color start = _blend_from ? c.with_alpha(0.0) : c;
        const Color end = _fade_end ? c.with_alpha(0.0) : c;
        std::vector<Color> colors;
        colors.reserve(lengths.size());
        for (const double l : lengths) colors.push_back(TrackArt::along(start, c, end, f, l / total));
        _draw_band_along(*this, s.depth, colors, s.width);
    }
}

void TerrainChunk::_draw_crust(CanvasItem& canvas) const {
    const Color& top = _terrain->color_top;
    std::vector<Vec2> crust = _points;
    // Opaque: it may run on under the next chunk's crust, cut as that one begins.
    if (_joins.after) TrackArt::continue_into(crust, *_joins.after);
    std::vector<Color> lit = lit_gradient(_points, top, 0.42, 0.18, 1.0, _blend_from.get());
    // The crust may now have more points than the chunk; the added ones repeat the last colour.
    // lit isn't empty, as build adds the crust only for two or more points.
    lit.resize(crust.size(), lit.back());
    canvas.draw_polyline(crust, lit, StrokeStyle{.width = 15.0, .joint = LineJoint::ROUND, .antialiased = true});
    // Translucent, so it can't run on under the neighbour like the crust: an overlap would show as
    // a stronger patch. It ends on the joins instead, 2 to 6 px above the line and inside the
    // crust.
    const std::vector<Color> light = lit_gradient(_points, top.lightened(0.35), 0.3, 0.1, 0.55, nullptr);
    _draw_band_along(canvas, -4.0, light, 4.0);
}

// Closes a cell at the first point at least CELL_WIDTH from its start: points 150 px apart close
// one after 450 px. The last point closes whatever is left, so the final cell can be narrower; it
// then gets surface decoration but nothing buried.
void TerrainChunk::_add_cells() {
    std::size_t first = 0;
    int cell = 0;
    for (std::size_t i = 1; i < _points.size(); ++i) {
        if (_points[i].x - _points[first].x < CELL_WIDTH && i + 1 < _points.size()) continue;
        auto* decor = make_child<Decor>("Decor" + std::to_string(cell));
        decor->set_z_index(DECOR_LAYER);
        const std::span<const Vec2> cell_points = std::span<const Vec2>(_points).subspan(first, i - first + 1);
        decor->generate(cell_points, *_terrain);
        // Buried under a cell wide enough for it: over the earth, under the crust.
        if (_points[i].x - _points[first].x >= CELL_WIDTH) {
            auto* buried = make_child<Underground>("Underground" + std::to_string(cell));
            buried->set_z_index(BODY_LAYER);
            buried->generate(cell_points, underground_style(), _terrain->color_fill);
        }
        // Neighbouring cells share the border point, so each segment belongs to exactly one cell.
        first = i;
        ++cell;
    }
}

// ---- Decor ----

void TerrainChunk::Decor::generate(std::span<const Vec2> points, const TerrainData& t) {
    _records.clear();
    const std::string& id = t.id;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1];
        // Hashed from world x, so a segment gets the same pieces however the chunk is cut into
        // cells.
        const double r1 = StableHash::sine(a.x, 1.0);
        const double r2 = StableHash::sine(a.x, 2.0);
        const double r3 = StableHash::sine(a.x, 3.0);
        const Vec2 anchor = lerp(a, b, r1);
        const auto add = [&](Kind k, double dy, double s, const Color& c) {
            _records.push_back({k, {anchor.x, anchor.y + dy}, s, c});
        };
        // Terrain ids other than the five tested here leave the cell bare.
        if (id == "dirt") {
            // The tests are independent and share one anchor: with r1 0.1, r2 0.5 and r3 0.2 a
            // segment gets a clod of size 4.2 lying 12.2 px down, a pebble of 3.5 and a tuft of
            // 13.
            if (r2 < 0.55) add(Kind::CLOD, 9.0 + 16.0 * r3, 3.0 + 6.0 * r3, t.color_fill.darkened(0.25 + 0.2 * r1));
            if (r3 < 0.22) add(Kind::PEBBLE, 1.0 + 9.0 * r1, 2.0 + 3.0 * r2, t.color_top.lightened(0.3));
            if (r1 < 0.14) add(Kind::TUFT, 2.0, 8.0 + 10.0 * r2, Color{0.78, 0.7, 0.35});
        } else if (id == "mud") {
            if (r2 < 0.5) add(Kind::CLOD, 3.0 + 14.0 * r3, 4.0 + 8.0 * r3, t.color_fill.darkened(0.3));
            if (r3 < 0.4) add(Kind::GLOSS, 3.0 + 4.0 * r1, 8.0 + 14.0 * r2, Color{1.0, 1.0, 1.0, 0.35});
        } else if (id == "sand") {
            if (r2 < 0.6) add(Kind::RIPPLE, 12.0 + 40.0 * r3, 20.0 + 40.0 * r1, t.color_top.lightened(0.18));
            if (r3 < 0.1) add(Kind::PEBBLE, 2.0 + 6.0 * r1, 2.0 + 2.0 * r2, t.color_fill.darkened(0.2));
        } else if (id == "rock") {
            if (r2 < 0.45) {
                const Color grey{0.5 + 0.2 * r1, 0.48 + 0.15 * r1, 0.5 + 0.15 * r1};
                add(Kind::STONE, 1.0 + 6.0 * r3, 6.0 + 16.0 * r3, grey);
            }
        } else if (id == "ice") {
            if (r2 < 0.5) add(Kind::GLOSS, 4.0 + 20.0 * r3, 14.0 + 30.0 * r1, Color{1.0, 1.0, 1.0, 0.4});
        }
    }
    queue_redraw();
}

Color TerrainChunk::Decor::_quantize(const Color& c) {
    const auto tenth = [](double v) { return std::round(v * 10.0) / 10.0; };
    return {tenth(c.r), tenth(c.g), tenth(c.b), 1.0};
}

void TerrainChunk::Decor::draw() {
    for (const Record& r : _records) {
        const Vec2 p = r.p;
        const double s = r.s;
        // Variants from the integer part of x; negative x gives negative remainders, which the
        // image cache folds into its range.
        const int whole = static_cast<int>(p.x);
        switch (r.k) {
            case Kind::CLOD: {
                const double z = 2.4 * s;
                draw_texture_rect(FXTextures::clod(whole % FXTextures::CLOD_VARIANTS, _quantize(r.c)),
                                  Rect2(p.x - 0.5 * z, p.y - 0.45 * z, z, 0.8 * z));
                break;
            }
            case Kind::PEBBLE: {
                const double z = 2.3 * s;
                draw_texture_rect(FXTextures::rock(whole % FXTextures::ROCK_VARIANTS, _quantize(r.c.lightened(0.1))),
                                  Rect2(p.x - 0.5 * z, p.y - 0.6 * z, z, 0.78 * z));
                break;
            }
            case Kind::STONE: {
                // Only 0.06 z of the image box lies below the anchor, so a stone of size 10, 30 px
                // wide, stands almost wholly above it.
                const double z = 3.0 * s;
                draw_texture_rect(FXTextures::rock(whole % FXTextures::ROCK_VARIANTS, _quantize(r.c)),
                                  Rect2(p.x - 0.5 * z, p.y - 0.72 * z, z, 0.78 * z));
                break;
            }
            case Kind::TUFT:
                // Three blades fan out, taller to the right: at size 10 the feet are at -2.5, 0
                // and 2.5, the tips at -4.5, 0 and 4.5, and the heights 6, 7.5 and 9 px.
                for (int k = 0; k < 3; ++k) {
                    const double dx = (k - 1) * 0.25 * s;
                    draw_line(p + Vec2{dx, 0.0}, p + Vec2{1.8 * dx, -s * (0.6 + 0.15 * k)}, r.c, 1.8);
                }
                break;
            case Kind::GLOSS:
                draw_line(p, p + Vec2{s, -1.5}, r.c, 3.0);
                break;
            case Kind::RIPPLE:
                draw_line(p, p + Vec2{s, -3.0}, r.c, 2.0);
                break;
        }
    }
}

}  // namespace zk
