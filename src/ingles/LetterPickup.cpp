/*
 * Paints the letter tiles and runs the pickup that wears them. A biome name is looked up in one
 * table for a style name, and the style name in a second table for a painter function and a letter
 * colour; both lookups fall back to the coin look. Tile drawing is static and takes its time as an
 * argument, so another canvas item can use it without a pickup. The pickup's own clock, started in
 * build and advanced until the letter is taken, drives both the bob and the animated painters.
 */
#include "ingles/LetterPickup.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/Shape2D.h"
#include "engine/text/Font.h"
#include "ui/look/GameLook.h"

#include <array>
#include <cmath>

namespace zk {
namespace {

constexpr double R = LetterPickup::RADIUS;
// WATCHED below takes its reach from this value alone: 26 + 14 gives 40 px to each side, and the
// bob adds 4 px above and below, so the box is 80 by 88 px. A painter that draws further out, or a
// HALO larger than this, would leave the watched box.
constexpr double GLOW = 14.0;  // px a glow reaches beyond the tile
constexpr double HALO = 12.0;  // px a halo reaches beyond the tile
constexpr double OUTLINE = 3.0;
// What the on-screen watcher covers: the widest glow and the bob.
constexpr Rect2 WATCHED{-R - GLOW, -R - GLOW - LetterPickup::BOB, 2.0 * (R + GLOW), 2.0 * (R + GLOW + LetterPickup::BOB)};

constexpr Rect2 SQUARE{-R, -R, 2.0 * R, 2.0 * R};

using Painter = void (*)(CanvasItem& c, double t);

// The painter draws the tile's body only; draw_tile then sets the letter over it in the `letter`
// colour, which therefore has to stand out against that body.
struct TileStyle {
    std::string_view name;
    Painter paint;
    Color letter;
};

void circle(CanvasItem& c, Vec2 at, double radius, const Color& color) { c.draw_circle(at, radius, color, true); }
void disc(CanvasItem& c, double radius, const Color& color) { circle(c, {}, radius, color); }
void square(CanvasItem& c, const Color& fill, const Color& outline, double width = OUTLINE) {
    c.draw_rect(SQUARE, fill);
    c.draw_rect(SQUARE, outline, false, width, true);
}
template <std::size_t N>
void shape(CanvasItem& c, const std::array<Vec2, N>& points, const Color& fill) {
    c.draw_polygon(points, fill, {.antialiased = true});
}
template <std::size_t N>
void outline(CanvasItem& c, const std::array<Vec2, N>& points, const Color& color) {
    c.draw_polyline(points, color, {.width = OUTLINE, .closed = true, .antialiased = true});
}
// n circles at distance d from the centre, the first at angle a0, evenly round.
void ring_of(CanvasItem& c, int n, double d, double a0, double radius, const Color& color) {
    for (int k = 0; k < n; ++k) {
        // Since y grows downwards, the angle grows clockwise on screen: n = 5 with a0 at -90
        // degrees gives -90, -18, 54, 126 and 198 degrees.
        const double a = 2.0 * PI * k / n + a0;
        circle(c, {d * std::cos(a), d * std::sin(a)}, radius, color);
    }
}

void piedra(CanvasItem& c, double) {
    // In the painters later calls cover earlier ones, so halos and glows come first and lie behind
    // the tile.
    disc(c, R + HALO, {0.5, 0.9, 0.5, 0.12});
    c.draw_rect(SQUARE, {0.45, 0.45, 0.42});
    c.draw_rect({-R + 4.0, -R + 4.0, 2.0 * R - 8.0, 2.0 * R - 8.0}, {0.6, 0.6, 0.55});
    c.draw_rect(SQUARE, {0.08, 0.1, 0.06}, false, OUTLINE, true);
    c.draw_rect({-R, R - 8.0, 2.0 * R, 8.0}, {0.25, 0.5, 0.2});
}

void cristal(CanvasItem& c, double t) {
    // The glow's alpha swings between 0.12 and 0.24, about once every 1.6 s.
    disc(c, R + GLOW, {0.6, 0.8, 1.0, 0.18 + 0.06 * std::sin(4.0 * t)});
    // The tip stands 6 px above the square tile. The lighter facet below repeats two of these
    // corners, so they have to be moved together.
    const std::array<Vec2, 5> gem = {{{0, -R - 6}, {R, -4}, {0.6 * R, R}, {-0.6 * R, R}, {-R, -4}}};
    shape(c, gem, {0.55, 0.8, 1.0});
    shape(c, std::array<Vec2, 3>{{{0, -R - 6}, {R, -4}, {0, 2}}}, {0.85, 0.95, 1.0});
    outline(c, gem, {0.05, 0.1, 0.25});
}

void nube(CanvasItem& c, double) {
    const Color white{1.0, 1.0, 1.0};
    circle(c, {-14, 4}, 17, white);
    circle(c, {0, -6}, 21, white);
    circle(c, {15, 5}, 16, white);
    circle(c, {0, 8}, 19, white);
    // The translucent circle comes last so that it tints the white puffs; it also reaches the
    // lowest, 32 px below the centre.
    circle(c, {0, 6}, 26, {0.85, 0.92, 1.0, 0.35});
}

void jeroglifo(CanvasItem& c, double) {
    const Rect2 tablet{-R, -R - 4.0, 2.0 * R, 2.0 * R + 8.0};
    c.draw_rect(tablet, {0.82, 0.65, 0.38});
    c.draw_rect(tablet, {0.3, 0.18, 0.05}, false, OUTLINE, true);
    c.draw_rect({-R + 4.0, -R, 2.0 * R - 8.0, 2.0 * R}, {0.95, 0.8, 0.3}, false, 2.0, true);
}

void engranaje(CanvasItem& c, double t) {
    // The cogs reach 29 + 5.5 = 34.5 px from the centre. The disc of radius R drawn next hides
    // their inner parts, so just the outer 8.5 px show.
    ring_of(c, 10, R + 3.0, 0.6 * t, 5.5, {0.65, 0.42, 0.18});  // the gear turns at 0.6 rad/s
    disc(c, R, {0.78, 0.52, 0.22});
    disc(c, R - 5.0, {0.9, 0.68, 0.32});
    c.draw_ring({}, R, {0.2, 0.1, 0.03}, 2.5, true);
}

void perla(CanvasItem& c, double) {
    disc(c, R + HALO, {0.6, 1.0, 1.0, 0.16});
    disc(c, R, {0.92, 0.95, 1.0});
    circle(c, {-8, -9}, 9, {1.0, 1.0, 1.0, 0.8});
    c.draw_ring({}, R, {0.3, 0.6, 0.75}, OUTLINE, true);
}

void hielo(CanvasItem& c, double) {
    square(c, {0.75, 0.92, 1.0, 0.95}, {0.2, 0.45, 0.7});
    c.draw_line({-R + 5.0, -R + 5.0}, {-R + 16.0, -R + 5.0}, {1.0, 1.0, 1.0}, 3.0, true);
}

void fantasma(CanvasItem& c, double) {
    disc(c, R + GLOW, {0.6, 0.35, 1.0, 0.18});
    disc(c, R, {0.35, 0.18, 0.55});
    disc(c, R - 4.0, {0.55, 0.3, 0.85});
}

void placa(CanvasItem& c, double) {
    square(c, {0.7, 0.72, 0.78}, {0.15, 0.17, 0.25});
    const double d = R - 5.0;
    for (const Vec2 at : {Vec2{-d, -d}, Vec2{d, -d}, Vec2{d, d}, Vec2{-d, d}}) circle(c, at, 2.5, {0.2, 0.22, 0.3});
}

void lava(CanvasItem& c, double t) {
    // The alpha stays between 0.12 and 0.28.
    disc(c, R + GLOW, {1.0, 0.4, 0.1, 0.2 + 0.08 * std::sin(5.0 * t)});
    square(c, {0.12, 0.1, 0.11}, {1.0, 0.45, 0.1});
    c.draw_line({-R + 4.0, R - 8.0}, {-4.0, R - 14.0}, {1.0, 0.6, 0.15}, 3.0, true);
}

void hoja(CanvasItem& c, double) {
    const std::array<Vec2, 6> leaf = {{{0, -R - 6}, {R, -4}, {0.7 * R, 0.8 * R}, {0, R}, {-0.7 * R, 0.8 * R}, {-R, -4}}};
    shape(c, leaf, {0.92, 0.45, 0.1});
    outline(c, leaf, {0.45, 0.2, 0.05});
    c.draw_line({0, -R}, {0, R}, {0.6, 0.28, 0.06}, 2.0, true);
}

void flor(CanvasItem& c, double) {
    // Petals of radius 14.3 px sit about 19 px apart, so neighbours overlap, and the disc drawn
    // next covers where they meet.
    ring_of(c, 5, 0.62 * R, -0.5 * PI, 0.55 * R, {1.0, 0.72, 0.84});  // the first petal straight up
    disc(c, 0.7 * R, {1.0, 0.88, 0.93});
}

void madera(CanvasItem& c, double) {
    square(c, {0.72, 0.5, 0.26}, {0.3, 0.18, 0.08});
    for (const double y : {-R + 12.0, -R + 28.0, -R + 44.0}) {
        c.draw_line({-R + 4.0, y}, {R - 4.0, y}, {0.45, 0.3, 0.14, 0.6}, 1.5, true);
    }
}

void neon(CanvasItem& c, double) {
    disc(c, R + GLOW, {1.0, 0.3, 0.85, 0.2});
    square(c, {0.1, 0.05, 0.2}, {1.0, 0.35, 0.85}, 3.5);
}

void moneda(CanvasItem& c, double) {
    disc(c, R + HALO, {1.0, 0.82, 0.25, 0.16});
    // The gold disc on top is 3 px smaller, which leaves this dark one visible as a rim.
    disc(c, R, {0.48, 0.35, 0.06});
    disc(c, R - 3.0, GameLook::GOLD);
    c.draw_ring({}, R - 8.0, {1.0, 0.94, 0.67}, 2.0, true);
}

// A constant of its own, so that tile_style can return a reference to it when its search fails;
// STYLES holds a copy.
constexpr TileStyle MONEDA{"moneda", moneda, {0.23, 0.16, 0.02}};

constexpr std::array<TileStyle, 15> STYLES = {{
    {"piedra", piedra, {0.12, 0.2, 0.1}},
    {"cristal", cristal, {0.05, 0.12, 0.3}},
    {"nube", nube, {0.2, 0.35, 0.6}},
    {"jeroglifo", jeroglifo, {0.3, 0.16, 0.04}},
    {"engranaje", engranaje, {0.25, 0.12, 0.03}},
    {"perla", perla, {0.1, 0.35, 0.5}},
    {"hielo", hielo, {0.1, 0.3, 0.55}},
    {"fantasma", fantasma, {1.0, 0.9, 0.5}},
    {"placa", placa, {0.1, 0.12, 0.2}},
    {"lava", lava, {1.0, 0.75, 0.3}},
    {"hoja", hoja, {0.3, 0.12, 0.02}},
    {"flor", flor, {0.7, 0.2, 0.4}},
    {"madera", madera, {0.25, 0.14, 0.05}},
    {"neon", neon, {0.4, 1.0, 1.0}},
    MONEDA,
}};

struct BiomeStyle {
    std::string_view biome;
    std::string_view style;
};

// Each style has to match a name in STYLES exactly: a misspelt one raises no error and is drawn as
// the coin. Several biomes may share a style.
constexpr std::array<BiomeStyle, 16> BIOME_STYLES = {{
    {"selva", "piedra"},     {"cavernas", "cristal"}, {"cielo", "nube"},     {"piramide", "jeroglifo"},
    {"fabrica", "engranaje"}, {"oceano", "perla"},    {"nieve", "hielo"},     {"navidad", "hielo"},
    {"noche", "fantasma"},   {"halloween", "fantasma"}, {"luna", "placa"},   {"ciudad", "neon"},
    {"volcan", "lava"},      {"otono", "hoja"},       {"sakura", "flor"},     {"sabana", "madera"},
}};

const TileStyle& tile_style(std::string_view kind) {
    for (const TileStyle& s : STYLES) {
        if (s.name == kind) return s;
    }
    return MONEDA;
}

}  // namespace

LetterPickup::LetterPickup(std::string name) : TrackTrigger(std::move(name), WATCHED) { set_z_index(Z_INDEX); }

void LetterPickup::build(int p_index, std::string p_letter, Vec2 world_pos) {
    index = p_index;
    letter = std::move(p_letter);
    // Neighbouring letters start 1 s apart, which at BOB_SPEED is 3 rad, nearly half a bob: while
    // one rises the next sinks.
    _time = p_index;
    set_position(world_pos);
    // The radius is 26 + 12 = 38 px. A tile's corner lies about 36.8 px from its centre, so the
    // circle holds the whole square.
    _set_trigger(Shape2D::circle(RADIUS + TRIGGER_MARGIN));
    queue_redraw();
}

// The returned view points at a string literal, so it stays valid and can be kept.
std::string_view LetterPickup::style_for(std::string_view biome) {
    for (const BiomeStyle& b : BIOME_STYLES) {
        if (b.biome == biome) return b.style;
    }
    return DEFAULT_STYLE;
}

void LetterPickup::draw_tile(CanvasItem& c, std::string_view kind, std::string_view p_letter, double t) {
    const TileStyle& s = tile_style(kind);
    s.paint(c, t);
    // Without a font the tile is still painted, just with no letter on it.
    const std::shared_ptr<const Font> font = GameLook::heading_font();
    if (!font || p_letter.empty()) return;
    // Measured at the size it is drawn in, so that half the width to the left centres the letter
    // whatever its shape.
    const double width = font->string_width(p_letter, LETTER_SIZE);
    c.draw_string(*font, {-0.5 * width, LETTER_BASELINE}, p_letter, LETTER_SIZE, s.letter);
}

bool LetterPickup::_claim(Chassis& /*chassis*/) {
    // Hidden and no longer monitoring before the signal goes out, so whoever handles `picked`
    // finds the pickup already out of play.
    hide();
    set_monitoring(false);
    picked.emit(index);
    return true;
}

void LetterPickup::_animate(double delta) {
    // A taken letter stops its clock and asks for no more redraws.
    if (taken()) return;
    _time += delta;
    queue_redraw();
}

void LetterPickup::draw() {
    // Moves the drawing alone, by up to 4 px either way; the node and its trigger circle stay
    // where build put them.
    draw_set_transform({0.0, BOB * std::sin(BOB_SPEED * _time)});
    draw_tile(*this, style, letter, _time);
}

}  // namespace zk
