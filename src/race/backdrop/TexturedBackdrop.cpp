#include "race/backdrop/TexturedBackdrop.h"

#include "core/Log.h"
#include "data/TrackData.h"
#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"
#include "engine/render/Texture.h"
#include "engine/scene/CanvasItem.h"
#include "race/backdrop/HiddenRows.h"
#include "race/backdrop/VerticalVeil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <array>
#include <map>
#include <string>

namespace zk {

namespace {

constexpr Color WHITE = Color::WHITE;

// biome, far, near, far_h, near_h, far_base, near_base, tint.
constexpr std::array<TexturedBackdrop::Row, 20> ROWS = {{
    {"valle", "valle_far", "valle_near", 0.46, 0.36, 0.8, 0.86, WHITE},
    {"parque", "valle_far", "valle_near", 0.46, 0.36, 0.8, 0.86, WHITE},
    {"estadio", "valle_far", "valle_near", 0.46, 0.36, 0.8, 0.86, {0.82, 0.88, 1.0}},
    {"otono", "valle_far", "", 0.44, 0.0, 0.82, 0.0, {1.0, 0.7, 0.38}},
    {"desierto", "desierto_far", "desierto_near", 0.34, 0.42, 0.8, 0.87, WHITE},
    {"playa", "desierto_far", "desierto_near", 0.34, 0.42, 0.8, 0.87, {0.75, 1.0, 1.0}},
    {"piramide", "desierto_far", "desierto_near", 0.34, 0.42, 0.8, 0.87, {1.0, 0.85, 0.65}},
    {"sabana", "desierto_far", "", 0.3, 0.0, 0.82, 0.0, {1.0, 0.95, 0.55}},
    {"oceano", "desierto_far", "", 0.4, 0.0, 0.86, 0.0, {0.3, 0.85, 1.0}},
    {"nieve", "nieve_far", "nieve_near", 0.42, 0.4, 0.8, 0.87, WHITE},
    {"navidad", "nieve_far", "nieve_near", 0.42, 0.4, 0.8, 0.87, WHITE},
    {"cielo", "nieve_far", "", 0.4, 0.0, 0.84, 0.0, {0.85, 0.9, 1.0}},
    {"sakura", "nieve_far", "", 0.42, 0.0, 0.82, 0.0, {1.0, 0.8, 0.94}},
    {"noche", "noche_far", "noche_near", 0.44, 0.38, 0.8, 0.87, WHITE},
    {"halloween", "noche_far", "noche_near", 0.44, 0.38, 0.8, 0.87, WHITE},
    {"ciudad", "noche_far", "noche_near", 0.44, 0.38, 0.8, 0.87, {1.0, 0.62, 0.95}},
    {"selva", "noche_far", "", 0.44, 0.0, 0.8, 0.0, {0.55, 1.0, 0.6}},
    {"cavernas", "noche_far", "", 0.48, 0.0, 0.82, 0.0, {0.5, 0.85, 1.0}},
    {"fabrica", "noche_far", "", 0.44, 0.0, 0.8, 0.0, {1.0, 0.65, 0.4}},
    {"volcan", "noche_far", "", 0.46, 0.0, 0.82, 0.0, {1.0, 0.42, 0.28}},
}};

// The mist starts this far (share of the screen) above the far layer's base and is opaque
// MIST_FADE below that.
constexpr double MIST_RISE = 0.13;
constexpr double MIST_FADE = 0.14;
constexpr double MIST_ALPHA = 0.95;
constexpr double MIST_DARKEN = 0.35;

const TexturedBackdrop::Row& row_or_valle(const TrackData& track) {
    const TexturedBackdrop::Row* found = TexturedBackdrop::row(track.biome);
    return found != nullptr ? *found : ROWS[0];
}

// An image, and for each of its vertical strips the share of its height at the top that is clear
// across the strip: a layer's quads leave that out, as they would draw nothing there.
constexpr int STRIPS = TexturedBackdrop::STRIPS;
constexpr int FILTER_ROWS = 2;  // kept above the first drawn row, which the filtering reaches

struct Entry {
    std::shared_ptr<const Texture> texture;
    std::array<double, STRIPS> clear_top{};
    // For each strip, the share of its height from which it is opaque to the bottom edge (1:
    // nowhere): a layer drawn over another hides it there.
    std::array<double, STRIPS> opaque_from{};
};

bool opaque_rows(const Image& image, int x0, int x1, int y) {
    for (int x = x0; x < x1; ++x) {
        if (image.pixel(x, y).a < 1.0) return false;
    }
    return true;
}

std::array<double, STRIPS> opaque_froms(const Image& image) {
    std::array<int, STRIPS> first{};
    for (int s = 0; s < STRIPS; ++s) {
        const int x0 = image.width() * s / STRIPS, x1 = image.width() * (s + 1) / STRIPS;
        first[s] = image.height();
        while (first[s] > 0 && opaque_rows(image, x0, x1, first[s] - 1)) --first[s];
    }
    // Two strips either side count too, across the seam where the image repeats: the filtering
    // of a reduced mipmap level reaches that far.
    std::array<double, STRIPS> froms{};
    for (int s = 0; s < STRIPS; ++s) {
        int lowest = 0;
        for (int k = s - 2; k <= s + 2; ++k) lowest = std::max(lowest, first[(k + STRIPS) % STRIPS]);
        froms[s] = static_cast<double>(lowest) / image.height();
    }
    return froms;
}

// Rows of the image's own height below the first opaque row that a layer drawn at that scale
// counts as translucent still: the filtering reaches one texel of the mipmap level sampled,
// which holds 2^level rows, and the level is rounded to the nearest.
double filter_reach(double image_h, double drawn_h) {
    const double level = std::ceil(std::log2(std::max(image_h / std::max(drawn_h, 1.0), 1.0)));
    return 2.0 * std::exp2(level) + FILTER_ROWS;
}

std::array<double, STRIPS> clear_tops(const Image& image) {
    std::array<double, STRIPS> tops{};
    for (int s = 0; s < STRIPS; ++s) {
        // A column either side too, where the filtering reaches across the strip's edges.
        const int x0 = std::max(image.width() * s / STRIPS - 1, 0);
        const int x1 = std::min(image.width() * (s + 1) / STRIPS + 1, image.width());
        int first = image.height();
        for (int y = 0; y < first; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (image.pixel(x, y).a > 0.0) {
                    first = y;
                    break;
                }
            }
        }
        tops[s] = static_cast<double>(std::max(first - FILTER_ROWS, 0)) / image.height();
    }
    return tops;
}

std::map<std::string, Entry, std::less<>>& cache() {
    static std::map<std::string, Entry, std::less<>> images;
    return images;
}

const Entry& entry(std::string_view name) {
    auto& images = cache();
    if (const auto found = images.find(name); found != images.end()) return found->second;
    const std::string path = OS::resource_path(std::string(TexturedBackdrop::ART_DIR) + std::string(name) + ".png");
    std::string error;
    // Each layer is drawn at one scale across the screen, so the nearest mipmap level serves it.
    const TextureOptions options{.filter = TextureFilter::LINEAR,
                                 .mipmaps = true,
                                 .repeat = true,
                                 .repeat_across_only = true,
                                 .blend_mip_levels = false};
    Entry loaded{Texture::load_png(path, options, &error), {}};
    // Missing once, missing for the run: the layer is skipped and nobody asks again.
    if (!loaded.texture) Log::warn(Log::fmt("backdrop image %s missing: %s", path.c_str(), error.c_str()), "Backdrop");
    if (loaded.texture) {
        loaded.clear_top = clear_tops(loaded.texture->image());
        loaded.opaque_from = opaque_froms(loaded.texture->image());
    }
    return images.emplace(std::string(name), std::move(loaded)).first->second;
}

}  // namespace

const TexturedBackdrop::Row* TexturedBackdrop::row(std::string_view biome) {
    for (const Row& r : ROWS) {
        if (r.biome == biome) return &r;
    }
    return nullptr;
}

bool TexturedBackdrop::has_layers(const TrackData& track) { return row(track.biome) != nullptr; }

void TexturedBackdrop::paint(CanvasItem& surface, Vec2 size, Vec2 camera, const TrackData& track) {
    paint_layers(surface, size, camera, track);
    VerticalVeil veil;
    add_mist(veil, size, track);
    veil.draw(surface, size.x, size.y);
}

void TexturedBackdrop::paint_layers(CanvasItem& surface, Vec2 size, Vec2 camera, const TrackData& track,
                                    const HiddenRows* hidden) {
    const Row& r = row_or_valle(track);
    // The images come with mipmaps and linear filtering, repeating along x (see tex): they are
    // drawn scaled and tiled. The far layer stops where the near one, drawn next, hides it.
    const Cover near = r.near.empty() ? Cover{} : _cover(size, camera, r.near, r.near_par, r.near_h, r.near_base, r.tint);
    _layer(surface, size, camera, r.far, r.far_par, r.far_h, r.far_base, r.tint.with_alpha(r.tint.a * FAR_ALPHA),
           near, hidden);
    if (!r.near.empty()) _layer(surface, size, camera, r.near, r.near_par, r.near_h, r.near_base, r.tint, {}, hidden);
}

TexturedBackdrop::Cover TexturedBackdrop::_cover(Vec2 size, Vec2 camera, std::string_view image, double p, double f,
                                                 double b, const Color& modulate) {
    Cover cover;
    const Entry& e = entry(image);
    if (!e.texture || e.texture->height() == 0 || modulate.a < 1.0) return cover;
    cover.at = place(e.texture->size(), size, camera, p, f, b);
    if (cover.at.tile.x <= 0.0) return cover;
    const double reach = filter_reach(e.texture->height(), cover.at.tile.y) / e.texture->height();
    for (int s = 0; s < STRIPS; ++s) cover.from[s] = std::min(e.opaque_from[s] + reach, 1.0);
    cover.valid = true;
    return cover;
}

double TexturedBackdrop::Cover::top_over(double x0, double x1) const {
    if (!valid) return std::numeric_limits<double>::infinity();
    const double strip = at.tile.x / STRIPS;
    // The strips of the covering layer's tiles that overlap x0..x1: the lowest of their
    // opaque tops is where everything below lies hidden.
    double top = at.y;
    const double first = std::floor((x0 - at.x) / strip);
    for (double k = first; at.x + k * strip < x1; k += 1.0) {
        const int s = static_cast<int>(posmod(k, static_cast<double>(STRIPS)));
        top = std::max(top, at.y + from[s] * at.tile.y);
    }
    return top;
}

void TexturedBackdrop::add_mist(VerticalVeil& veil, Vec2 size, const TrackData& track) {
    // Placed by the far layer's base line alone; it covers the feet of both layers.
    const Color c = track.sky_bottom.lerp(track.far_color, 0.5).darkened(MIST_DARKEN);
    const double top = size.y * (row_or_valle(track).far_base - MIST_RISE);
    const double mid = top + MIST_FADE * size.y;
    veil.add(top, mid, c, 0.0, MIST_ALPHA);
    veil.add(mid, mid + size.y, c, MIST_ALPHA, MIST_ALPHA);
}

TexturedBackdrop::Placement TexturedBackdrop::place(Vec2 image_size, Vec2 surface_size, Vec2 camera, double p,
                                                    double f, double b) {
    Placement out;
    const double height = f * surface_size.y;
    out.tile = {image_size.x * height / image_size.y, height};
    out.y = b * surface_size.y - height - clampd(HEIGHT_SHIFT * p * camera.y, -MAX_HEIGHT_SHIFT, MAX_HEIGHT_SHIFT);
    out.x = -posmod(p * camera.x, out.tile.x);
    return out;
}

void TexturedBackdrop::_layer(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view image, double p,
                              double f, double b, const Color& modulate, const Cover& over,
                              const HiddenRows* hidden) {
    const Entry& e = entry(image);
    const std::shared_ptr<const Texture>& texture = e.texture;
    if (!texture || texture->height() == 0) return;
    const Placement at = place(texture->size(), size, camera, p, f, b);
    if (at.tile.x <= 0.0) return;
    // Tiles from the first one's left edge while they start left of the surface's right edge,
    // each as strips that leave out their clear tops; neighbours meet exactly, without a seam.
    const double strip = at.tile.x / STRIPS, bottom = at.y + at.tile.y;
    for (double tile_x = at.x; tile_x < size.x; tile_x += at.tile.x) {
        for (int s = 0; s < STRIPS; ++s) {
            const double x0 = tile_x + strip * s, x1 = x0 + strip;
            if (x1 <= 0.0 || x0 >= size.x) continue;
            const double v0 = e.clear_top[s], top = at.y + v0 * at.tile.y;
            // Whole rows only, so that the strip's pixels are the ones it would draw uncut.
            const double covered = std::ceil(over.top_over(x0, x1));
            const double below_near = covered < bottom && bottom <= over.at.y + over.at.tile.y ? covered : bottom;
            const double end = hidden != nullptr ? std::min(below_near, hidden->from_over(x0, x1)) : below_near;
            if (end <= top) continue;
            const double v1 = (end - at.y) / at.tile.y;
            const double u0 = static_cast<double>(s) / STRIPS, u1 = static_cast<double>(s + 1) / STRIPS;
            const std::array<Vec2, 4> quad = {Vec2{x0, top}, Vec2{x1, top}, Vec2{x1, end}, Vec2{x0, end}};
            const std::array<Vec2, 4> uvs = {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
            surface.draw_polygon(quad, modulate, PolygonStyle{.uvs = uvs, .texture = texture});
        }
    }
}

std::shared_ptr<const Texture> TexturedBackdrop::tex(std::string_view name) { return entry(name).texture; }

void TexturedBackdrop::clear_cache() { cache().clear(); }

}  // namespace zk
