/*
 * Builds a track's card as one opaque image, painted back to front: sky gradient, far ridge, near
 * ridge, ground, then posts and flag. The ridges and the ground fill their columns down to the
 * bottom edge, so each layer hides what lies behind it and the order of the calls matters. The
 * ground, the posts and the flag take their place from one GroundMap, which keeps them lined up.
 */
#include "TrackCardPainter.h"

#include "core/StableHash.h"
#include "data/TrackData.h"
#include "engine/math/MathUtil.h"
#include "tracks/TrackProfile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

constexpr double W = TrackCardPainter::WIDTH;
constexpr double H = TrackCardPainter::HEIGHT;
constexpr double FINISH_AT = 0.88;      // of the width: where the finish stands, the flag right of it
constexpr double GROUND_TOP = 0.6;      // of the height: the highest ground
constexpr double GROUND_BOTTOM = 0.86;  // the lowest
// Caps the vertical scale at three times the horizontal one, so a nearly flat lap isn't stretched
// into hills.
constexpr double MAX_EXAGGERATION = 3.0;
constexpr double EDGE = 5.0;            // px of the lit ground edge
constexpr double SOIL_DARKEN = 0.45;
constexpr Color POST{0.95, 0.95, 0.95, 0.55};
constexpr Color FALLBACK_TERRAIN{0.8, 0.37, 0.22};

// The colour of a terrain id, or that of dirt when the catalogue lacks it.
Color terrain_colour(const GameData::Catalogue<TerrainData>& terrains, std::string_view id) {
    const auto found = terrains.find(std::string(id));
    return found != terrains.end() ? found->second->color_top : FALLBACK_TERRAIN;
}

// A ridge line across the card: a few waves whose phases follow the track's id.
double ridge(double x, double base, double amplitude, double salt) {
    double y = 0.0;
    for (int k = 1; k <= 3; ++k) {
        const double phase = TAU * StableHash::sine(k, salt);
        // The waves run 1.5, 2.5 and 3.5 times across the card and weaken as 1, 1/2, 1/3, so a
        // ridge strays at most 11/6 of the amplitude from its base.
        y += std::sin(x / W * TAU * (k + 0.5) + phase) / k;
    }
    return H * base - amplitude * y;
}

class Card {
public:
    Card() : _image(TrackCardPainter::WIDTH, TrackCardPainter::HEIGHT) {}

    void over(int x, int y, const Color& c) {
        // Pixels off the card are dropped here, so callers needn't clip.
        if (x < 0 || y < 0 || x >= _image.width() || y >= _image.height() || c.a <= 0.0) return;
        const Color under = _image.pixel(x, y);
        _image.set_pixel(x, y, under.lerp(c.with_alpha(1.0), clampd(c.a, 0.0, 1.0)).with_alpha(1.0));
    }
    // Every pixel of column x from the crest down, the crest's pixel covered in proportion.
    void column(int x, double crest, const Color& c) {
        const int first = std::max(0, static_cast<int>(std::floor(crest)));
        for (int y = first; y < _image.height(); ++y) {
            // A crest at 100.25 covers three quarters of pixel 100 and all of those below, which
            // smooths the slope.
            const double cover = clampd(y + 1.0 - crest, 0.0, 1.0);
            over(x, y, c.with_alpha(c.a * cover));
        }
    }
    void vertical(double x, double top, double bottom, double width, const Color& c) {
        for (int px = static_cast<int>(std::floor(x - width / 2.0)); px <= static_cast<int>(x + width / 2.0); ++px) {
            for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) over(px, y, c);
        }
    }
    Image& image() { return _image; }

private:
    Image _image;
};

void paint_sky(Card& card, const TrackData& t) {
    for (int y = 0; y < TrackCardPainter::HEIGHT; ++y) {
        const Color c = t.sky_top.lerp(t.sky_bottom, (y + 0.5) / H);
        for (int x = 0; x < TrackCardPainter::WIDTH; ++x) card.image().set_pixel(x, y, c.with_alpha(1.0));
    }
    // The salt depends on the id alone, so a track keeps its ridges; the near ridge adds 1 to get
    // phases of its own.
    const double salt = StableHash::of_text(t.id) % 997;
    for (int x = 0; x < TrackCardPainter::WIDTH; ++x) {
        card.column(x, ridge(x, 0.42, 26.0, salt), t.far_color.with_alpha(1.0));
        card.column(x, ridge(x, 0.54, 18.0, salt + 1.0), t.near_color.with_alpha(1.0));
    }
}

// The lap's ground mapped onto the card, as the tracks page's profile maps it.
struct GroundMap {
    double x0 = 0.0;
    double sx = 1.0;
    double sy = 1.0;
    double mid = 0.0;
    double screen_x(double x) const { return (x - x0) * sx; }
    double screen_y(double y) const { return H * (GROUND_TOP + GROUND_BOTTOM) / 2.0 + (y - mid) * sy; }
};

// Needs at least one point; paint_ground returns earlier when there are fewer than two.
GroundMap map_ground(const TrackData& t, const std::vector<Vec2>& points) {
    GroundMap m;
    m.x0 = points.front().x;
    m.sx = W * FINISH_AT / std::max(t.finish_x() - m.x0, 1.0);
    const auto [lo, hi] = std::ranges::minmax(points, {}, &Vec2::y);
    // The band is 93.6 px high. A lap 5632 long has sx 0.1, so relief of 100 would fit at 0.936,
    // but the cap gives 0.3 and the ground spans 30 px about the band's middle.
    m.sy = std::min(H * (GROUND_BOTTOM - GROUND_TOP) / std::max(hi.y - lo.y, 1.0), MAX_EXAGGERATION * m.sx);
    m.mid = (lo.y + hi.y) / 2.0;
    return m;
}

void paint_ground(Card& card, const TrackData& t, const GameData::Catalogue<TerrainData>& terrains) {
    const std::vector<Vec2> points = TrackProfile::build(t, terrains);
    if (points.size() < 2) return;
    const GroundMap m = map_ground(t, points);
    for (int px = 0; px < TrackCardPainter::WIDTH; ++px) {
        // Inverts screen_x at the pixel's centre; columns right of the finish sample beyond it.
        const double x = m.x0 + (px + 0.5) / m.sx;
        const double crest = m.screen_y(TrackProfile::height_at(points, x));
        const Color top = terrain_colour(terrains, TrackProfile::terrain_id_at(t, x));
        card.column(px, crest, top.darkened(SOIL_DARKEN));
        // Lays the full terrain colour over the darkened soil just painted, so it must come
        // second.
        for (int y = static_cast<int>(std::floor(crest)); y < crest + EDGE; ++y) {
            card.over(px, y, top.with_alpha(clampd(y + 1.0 - crest, 0.0, 1.0)));
        }
    }
    const double spacing = t.checkpoint_spacing;
    const double top = H * GROUND_TOP - 40.0;
    // Needs a positive spacing to end. The last 0.4 of a spacing stays free so no post crowds the
    // finish: with start 100, spacing 1000 and finish 4400, posts stand at 1100, 2100 and 3100,
    // and 4100 is dropped.
    for (double x = t.start_length + spacing; x < t.finish_x() - 0.4 * spacing; x += spacing) {
        card.vertical(m.screen_x(x), top, m.screen_y(TrackProfile::height_at(points, x)), 2.0, POST);
    }
    const double finish = m.screen_x(t.finish_x());
    card.vertical(finish, top - 10.0, m.screen_y(TrackProfile::height_at(points, t.finish_x())), 3.0, Color::WHITE);
    // A chequered flag at the top of the finish post.
    constexpr int SQUARE = 6;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 4; ++i) {
            const Color c = (i + j) % 2 == 0 ? Color::WHITE : Color{0.05, 0.05, 0.06};
            for (int y = 0; y < SQUARE; ++y) {
                for (int x = 0; x < SQUARE; ++x) {
                    // With the finish at 563.2 its post fills columns 561 to 564, and the flag
                    // starts right beside it at 565.
                    card.over(static_cast<int>(finish) + 2 + i * SQUARE + x, static_cast<int>(top) - 10 + j * SQUARE + y, c);
                }
            }
        }
    }
}

}  // namespace

Image TrackCardPainter::paint(const TrackData& track, const GameData::Catalogue<TerrainData>& terrains) {
    Card card;
    paint_sky(card, track);
    paint_ground(card, track, terrains);
    return std::move(card.image());
}

}  // namespace zk
