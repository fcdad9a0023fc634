/*
 * Paints two kinds of gate: a start gate that is scenery only, and a finish gate that reports the
 * first accepted chassis and tears its ribbon. build() picks the form and, with it, whether
 * anything is detected. _burst drives the finish: below zero the ribbon is whole, from zero up it
 * holds the seconds since the crossing. _claim() starts it, _animate() advances it along with the
 * general clock, and reset() sets it back. The drawing is computed anew from these two times, with
 * no stored particles or cloth.
 */
#include "tracks/FinishLine.h"

#include "core/PhysLayers.h"
#include "engine/math/MathUtil.h"
#include "engine/text/Font.h"
#include "ui/look/GameLook.h"

#include <array>
#include <cmath>

namespace zk {

namespace {

// Local px around the ground point. It holds the finish flags, whose free edges reach x = -308 and
// 308, and the board's top at y = -554.
constexpr Rect2 WATCHED{-340.0, -620.0, 680.0, 660.0};

// The start and finish gates share a dark a shade lighter than the checkpoint gantry's.
constexpr Color GATE_DARK{0.09, 0.1, 0.13};
constexpr Color FLAG_DARK{0.07, 0.07, 0.09};

// Start form.
constexpr double START_HALF = 200.0;
constexpr double START_TOP = -340.0;
constexpr Color START_STEEL{0.46, 0.5, 0.58};
constexpr Color START_ORANGE{1.0, 0.5, 0.12};  // a shade redder than the gantry's
constexpr Color SIGN_BOTTOM{1.0, 0.78, 0.2};
constexpr Color LAMP_RED{1.0, 0.2, 0.15};
constexpr Color START_LAMP_GREEN{0.2, 1.0, 0.4};
constexpr Rect2 SIGN{-180.0, -448.0, 360.0, 70.0};
constexpr int SIGN_BANDS = 14;
constexpr std::array<double, 5> LAMP_X = {-68.0, -34.0, 0.0, 34.0, 68.0};
// Seven steps at this rate make one lamp cycle last 5 s.
constexpr double LAMP_RATE = 1.4;  // lamp steps per second
constexpr int LAMP_STEPS = 7;      // dark, five red, green

// Finish form.
constexpr double FINISH_HALF = 210.0;
constexpr double FINISH_TOP = -430.0;
constexpr Color FINISH_STEEL{0.5, 0.54, 0.62};
constexpr Color DARK_GOLD{0.85, 0.55, 0.1};
constexpr Color BOARD_FILL{0.12, 0.13, 0.18};
constexpr Rect2 BOARD{-186.0, -554.0, 372.0, 76.0};
constexpr int BOARD_CELLS = 22;
constexpr double RIBBON_Y = -120.0;
constexpr int RIBBON_POINTS = 21;
constexpr int HALF_RIBBON_POINTS = 11;
// Leaves a gap of 189 px between the two torn ends.
constexpr double TORN_END_X = 94.5;
constexpr int CONFETTI = 36;

// Colour of a hue (0..1 around the wheel) at a saturation and value.
Color from_hsv(double h, double s, double v, double a) {
    // Position on the wheel in sixths; posmod lets any hue in, negative ones included.
    const double k = posmod(h, 1.0) * 6.0;
    const auto channel = [&](double n) {
        const double t = posmod(n + k, 6.0);
        // Each channel is the same trapezoid shifted by n. For hue 0, red gets t = 5, clamps to 0
        // and stays at v, while green (t = 3) and blue (t = 1) clamp to 1 and drop to v * (1 - s).
        return v - v * s * clampd(std::min(t, 4.0 - t), 0.0, 1.0);
    };
    return {channel(5.0), channel(3.0), channel(1.0), a};
}

// Each side moves in by the given amount, so both dimensions lose twice that: the 360 x 70 sign
// inset by 5 becomes 350 x 60.
Rect2 inset(const Rect2& r, double by) {
    return {r.position + Vec2{by, by}, r.size - Vec2{2.0 * by, 2.0 * by}};
}

}  // namespace

FinishLine::FinishLine(std::string name) : TrackTrigger(std::move(name), WATCHED) {
    set_z_index(Z_INDEX);
}

// Both branches set the mask and monitoring, so a gate rebuilt in the other form doesn't keep the
// earlier form's values.
void FinishLine::build(Vec2 ground_point, bool is_start) {
    _is_start = is_start;
    set_position(ground_point);
    if (is_start) {
        set_collision_mask(0);
        set_monitoring(false);
        clear_shapes();
    } else {
        set_collision_mask(PhysLayers::VEHICLES);
        set_monitoring(true);
        // The centre offset puts the top edge REACH_ABOVE px above the ground point and leaves the
        // rest of HEIGHT below it.
        _set_trigger(Shape2D::rect({WIDTH, HEIGHT}, {0.0, HEIGHT * 0.5 - REACH_ABOVE}));
    }
    queue_redraw();
}

// An empty label brings back the built-in START or FINISH.
void FinishLine::set_label(std::string label) {
    _label = std::move(label);
    queue_redraw();
}

void FinishLine::reset() {
    TrackTrigger::reset();
    // Any negative value means an untouched ribbon. The general clock is left running, so flags
    // and lamps carry on smoothly.
    _burst = -1.0;
    queue_redraw();
}

int FinishLine::start_lamps_lit(double clock) {
    // Gives steps 0 to 6, then wraps: at 3.0 s the value is 4.2, so four lamps are lit; at 4.5 s
    // it is 6.3, step 6, the green one.
    return static_cast<int>(std::floor(posmod(LAMP_RATE * clock, LAMP_STEPS)));
}

bool FinishLine::_claim(Chassis& chassis) {
    // A refusal leaves the ribbon whole and emits nothing; without a referee the crossing counts
    // at once.
    if (_referee && !_referee(chassis)) {
        return false;
    }
    // Set before the signal goes out, so a listener already finds the ribbon torn.
    _burst = 0.0;
    queue_redraw();
    crossed.emit(&chassis);
    return true;
}

void FinishLine::_animate(double delta) {
    _clock += delta;
    // Without this test the value would climb from -1 to zero and tear the ribbon after one second
    // with nobody through the gate.
    if (_burst >= 0.0) {
        _burst += delta;
    }
    queue_redraw();
}

void FinishLine::draw() {
    if (_is_start) {
        _draw_start();
    } else {
        _draw_finish();
    }
}

void FinishLine::_draw_start() {
    for (const double side : {-1.0, 1.0}) {
        const double x = side * START_HALF;
        // START_TOP is negative, up being negative y, so -START_TOP is the post's height down to
        // the ground.
        draw_rect(Rect2(x - 12.0, START_TOP, 24.0, -START_TOP), GATE_DARK);
        draw_line({x - 7.0, START_TOP}, {x - 7.0, 0.0}, START_STEEL, 3.0);
        draw_rect(Rect2(x - 26.0, -14.0, 52.0, 14.0), GATE_DARK);
        draw_rect(Rect2(x - 26.0, -14.0, 52.0, 4.0), START_ORANGE);
    }
    // The ends at -212 and 212 match the posts' outer edges, and the truss's underside rests on
    // their tops.
    _draw_truss(-212.0, 212.0, START_TOP - 36.0, 36.0, GATE_DARK, START_STEEL);

    // The sign: banded fill, slanted stripes, the label.
    draw_rect(SIGN, GATE_DARK);
    const Rect2 fill = inset(SIGN, 5.0);
    const double band = fill.size.y / SIGN_BANDS;
    for (int i = 0; i < SIGN_BANDS; ++i) {
        const double t = static_cast<double>(i) / (SIGN_BANDS - 1);
        // The extra 0.5 px makes neighbouring bands overlap, which hides seams between them. The
        // last band has t = 1 and so gets exactly SIGN_BOTTOM.
        draw_rect(Rect2(fill.position.x, fill.position.y + i * band, fill.size.x, band + 0.5), START_ORANGE.lerp(SIGN_BOTTOM, t));
    }
    // Six stripes are what the fill can take: the last starts at x = 145 and its slant ends at
    // 171, with the fill's edge at 175.
    for (int i = 0; i < 6; ++i) {
        const double x = fill.position.x + 20.0 + i * 60.0;
        const double bottom = fill.end().y;
        const std::array<Vec2, 4> stripe = {Vec2{x, bottom}, Vec2{x + 10.0, bottom - 12.0},
                                            Vec2{x + 26.0, bottom - 12.0}, Vec2{x + 16.0, bottom}};
        draw_polygon(stripe, Color::WHITE.with_alpha(0.35));
    }
    _draw_label("START", SIGN.center(), 48, GATE_DARK);

    // Start lamps on the truss.
    const int lit = start_lamps_lit(_clock);
    const double lamp_y = START_TOP - 18.0;
    for (std::size_t i = 0; i < LAMP_X.size(); ++i) {
        const bool green = lit == LAMP_STEPS - 1;
        // Steps 1 to 5 light that many red lamps from the left, step 0 none, and step 6 all five
        // in green.
        const bool shining = green || (static_cast<int>(i) < lit && lit <= 5);
        const Color lamp = green ? START_LAMP_GREEN : LAMP_RED;
        const Vec2 at{LAMP_X[i], lamp_y};
        if (shining) {
            draw_circle(at, 18.0, lamp.with_alpha(0.18), true);
        }
        // The black housing covers the middle of the halo, so the halo shows only as a ring around
        // it. An unlit lamp keeps a dark tint of its colour.
        draw_circle(at, 12.0, Color{0.0, 0.0, 0.0}, true);
        draw_circle(at, 9.0, shining ? lamp : lamp.darkened(0.8), true);
    }

    // Flag poles and flags.
    for (const double side : {-1.0, 1.0}) {
        const double x = side * 230.0;
        draw_line({x, 0.0}, {x, -370.0}, START_STEEL, 5.0);
        // side makes each flag fly outward, and the different phases keep the two from waving in
        // step.
        _draw_flag({x, -370.0}, side, {56.0, 40.0}, side > 0.0 ? 0.0 : 1.7);
    }

    // Ground marks.
    draw_rect(Rect2(-START_HALF, -5.5, 2.0 * START_HALF, 5.0), Color::WHITE.with_alpha(0.85));
    for (const double x : {-150.0, -80.0, -10.0}) {
        draw_rect(Rect2(x - 52.0, -11.0, 52.0, 3.0), Color::WHITE.with_alpha(0.55));
        draw_rect(Rect2(x, -13.0, 5.0, 7.0), Color::WHITE);
    }
}

void FinishLine::_draw_finish() {
    for (const double side : {-1.0, 1.0}) {
        const double x = side * FINISH_HALF;
        draw_rect(Rect2(x - 13.0, FINISH_TOP, 26.0, -FINISH_TOP), GATE_DARK);
        draw_line({x - 8.0, FINISH_TOP}, {x - 8.0, 0.0}, FINISH_STEEL, 3.0);
        draw_rect(Rect2(x - 30.0, -16.0, 60.0, 16.0), GATE_DARK);
        draw_rect(Rect2(x - 30.0, -16.0, 60.0, 5.0), GameLook::GOLD);
    }
    _draw_truss(-223.0, 223.0, FINISH_TOP - 40.0, 40.0, GATE_DARK, FINISH_STEEL);
    for (const double side : {-1.0, 1.0}) {
        draw_circle({side * FINISH_HALF, FINISH_TOP}, 15.0, GameLook::GOLD, true);
        draw_circle({side * FINISH_HALF, FINISH_TOP}, 9.0, GATE_DARK, true);
    }

    // The board: gold and dark frames, chequer rows, the glowing label.
    draw_rect(BOARD, GameLook::GOLD);
    // Measured from the board's edge, the insets of 7 and 10 px leave a gold frame 7 px wide and a
    // dark one of 3 px.
    draw_rect(inset(BOARD, 7.0), GATE_DARK);
    const Rect2 fill = inset(BOARD, 10.0);
    draw_rect(fill, BOARD_FILL);
    // The fill is 352 px wide, so the 22 cells are 16 px each.
    const double cell = fill.size.x / BOARD_CELLS;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const double x = fill.position.x + i * cell;
        const bool light = i % 2 == 0;
        draw_rect(Rect2(x, fill.position.y, cell, 9.0), light ? GameLook::NEAR_WHITE : FLAG_DARK);
        // The bottom row swaps the colours of the top one.
        draw_rect(Rect2(x, fill.end().y - 9.0, cell, 9.0), light ? FLAG_DARK : GameLook::NEAR_WHITE);
    }
    _draw_label("FINISH", BOARD.center(), 50, GameLook::GOLD);
    // A second, pale copy over the first makes the label glow: its opacity moves between 0 and
    // 0.25 about every 2.1 s.
    _draw_label("FINISH", BOARD.center(), 50, Color{1.0, 1.0, 0.8, 0.25 * (0.5 + 0.5 * std::sin(3.0 * _clock))});

    for (const double side : {-1.0, 1.0}) {
        const double x = side * 244.0;
        draw_line({x, 0.0}, {x, -490.0}, FINISH_STEEL, 5.0);
        draw_circle({x, -490.0}, 6.0, GameLook::GOLD, true);
        _draw_flag({x, -490.0}, side, {64.0, 44.0}, side > 0.0 ? 0.0 : 2.1);
    }

    // Once the confetti time is over only the torn halves are drawn, until reset() makes _burst
    // negative again.
    if (_burst < 0.0) {
        _draw_ribbon();
    } else {
        _draw_torn_ribbon();
        if (_burst < CONFETTI_TIME) {
            _draw_confetti();
        }
    }

    draw_rect(Rect2(-24.0, -6.0, 24.0, 10.0), Color::WHITE);
    draw_rect(Rect2(0.0, -6.0, 24.0, 10.0), FLAG_DARK);
}

void FinishLine::_draw_ribbon() {
    std::array<Vec2, RIBBON_POINTS> tape;
    for (int i = 0; i < RIBBON_POINTS; ++i) {
        const double u = static_cast<double>(i) / (RIBBON_POINTS - 1);
        // A travelling wave of 5 px plus a sag of 8 px at the middle that vanishes at both ends.
        tape[static_cast<std::size_t>(i)] = {lerp(-FINISH_HALF, FINISH_HALF, u),
                                             RIBBON_Y + 5.0 * std::sin(2.2 * _clock + 6.0 * u) + 8.0 * std::sin(PI * u)};
    }
    // Three strokes along the same points, widest first: 17 under 12 leaves a dark rim of 2.5 px
    // on each side, and the thin white one is the sheen.
    draw_polyline(tape, DARK_GOLD, {.width = 17.0, .joint = LineJoint::ROUND, .antialiased = true});
    draw_polyline(tape, GameLook::GOLD, {.width = 12.0, .joint = LineJoint::ROUND, .antialiased = true});
    draw_polyline(tape, Color::WHITE.with_alpha(0.5), {.width = 3.0, .joint = LineJoint::ROUND, .antialiased = true});
    if (const std::shared_ptr<const Font> font = GameLook::heading_font()) {
        // The odd number of points puts one exactly in the middle, at x = 0, so the word rides the
        // wave with the tape.
        const Vec2 mid = tape[RIBBON_POINTS / 2];
        draw_string(*font, {mid.x, mid.y + 0.5 * (font->ascent(14) - font->descent(14))}, "CHAMPION", 14,
                    DARK_GOLD.darkened(0.5), {.align = HorizontalAlignment::CENTER});
    }
    for (const double side : {-1.0, 1.0}) {
        // The left end's height serves both knobs: the wave's phase differs by 6 rad across the
        // tape, nearly a full turn, so the ends stay within about 1.5 px of each other.
        draw_circle({side * FINISH_HALF, tape.front().y}, 12.0, DARK_GOLD, true);
        draw_circle({side * FINISH_HALF, tape.front().y}, 8.0, GameLook::GOLD, true);
    }
}

void FinishLine::_draw_torn_ribbon() {
    const double b = _burst;
    for (const double side : {-1.0, 1.0}) {
        std::array<Vec2, HALF_RIBBON_POINTS> half;
        for (int i = 0; i < HALF_RIBBON_POINTS; ++i) {
            const double u = static_cast<double>(i) / (HALF_RIBBON_POINTS - 1);
            // u is 0 at the post and 1 at the torn end, so the post end stays put but for a 3 px
            // flutter. The torn end hangs 30 px lower at once, 95 px after half a second and 290
            // px after one.
            half[static_cast<std::size_t>(i)] = {side * lerp(FINISH_HALF, TORN_END_X, u),
                                                 RIBBON_Y + u * (30.0 + 260.0 * b * b) + 3.0 * std::sin(6.0 * _clock + 4.0 * u)};
        }
        draw_polyline(half, DARK_GOLD, {.width = 17.0, .joint = LineJoint::ROUND, .antialiased = true});
        draw_polyline(half, GameLook::GOLD, {.width = 12.0, .joint = LineJoint::ROUND, .antialiased = true});
        draw_circle(half.front(), 12.0, DARK_GOLD, true);
        draw_circle(half.front(), 8.0, GameLook::GOLD, true);
    }
}

void FinishLine::_draw_confetti() {
    const double b = _burst;
    // Reaches 0 just as draw() stops calling this, so the pieces fade out rather than vanish.
    const double alpha = clampd(1.0 - b / CONFETTI_TIME, 0.0, 1.0);
    for (int i = 0; i < CONFETTI; ++i) {
        // Everything about a piece follows from its number and the burst time, so each crossing
        // shows the same shower and nothing has to be stored or reset.
        const double a = 2.399 * i;
        // The sideways spread widens with time, its first term from 60 px at the start to 180 px
        // after a second. Downwards, each piece has its own speed plus a shared acceleration,
        // while its starting offset of up to 60 px dies away.
        const Vec2 at{150.0 * std::sin(a) * (0.4 + 0.8 * b) + 40.0 * std::cos(1.7 * a),
                      -240.0 + 140.0 * b * (0.4 + posmod(a, 1.0)) + 120.0 * b * b -
                          60.0 * std::sin(3.1 * a) * (1.0 - b / CONFETTI_TIME)};
        // The piece is drawn around the origin, so it spins about its own centre. Each push needs
        // its pop, or the next piece would inherit this one's transform.
        draw_push_transform(Transform2D::from(a + 4.0 * b, at));
        // The hue moves on by 0.13 per piece and wraps: piece 8 has 1.04, which becomes 0.04.
        draw_rect(Rect2(-3.0, -2.0, 6.0, 4.0), from_hsv(posmod(0.13 * i, 1.0), 0.75, 1.0, alpha));
        draw_pop_transform();
    }
}

// Fills the box, draws two chords 4 px inside it, then a zigzag between them. height must be above
// zero, since it is also the zigzag's step and the loop would never end.
void FinishLine::_draw_truss(double x0, double x1, double top, double height, const Color& fill, const Color& steel) {
    const double bottom = top + height;
    draw_rect(Rect2(x0, top, x1 - x0, height), fill);
    const double upper = top + 4.0;
    const double lower = bottom - 4.0;
    draw_line({x0, upper}, {x1, upper}, steel, 4.0);
    draw_line({x0, lower}, {x1, lower}, steel, 4.0);
    bool rising = true;
    for (double x = x0; x < x1; x += height) {
        // Cuts the last diagonal at the truss's end: the 424 px start truss takes 11 steps of 36
        // px and a last one of 28.
        const double end = std::min(x + height, x1);
        draw_line({x, rising ? lower : upper}, {end, rising ? upper : lower}, steel, 2.5, true);
        rising = !rising;
    }
}

void FinishLine::_draw_flag(Vec2 root, double side, Vec2 size, double phase) {
    constexpr int COLUMNS = 8;
    constexpr int ROWS = 4;
    const double cell_h = size.y / ROWS;
    // Depends only on u and the clock, so a column's right edge moves exactly like the next one's
    // left edge and no gaps open.
    const auto wave = [&](double u) { return std::sin(4.0 * _clock + 5.0 * u + phase); };
    for (int c = 0; c < COLUMNS; ++c) {
        const double u0 = static_cast<double>(c) / COLUMNS;
        const double u1 = static_cast<double>(c + 1) / COLUMNS;
        const double x0 = root.x + side * u0 * size.x;
        const double x1 = root.x + side * u1 * size.x;
        // The factor u0 pins the cloth at the pole and lets the sway grow to 7 px at the free
        // edge.
        const double drop0 = 7.0 * u0 * wave(u0);
        const double drop1 = 7.0 * u1 * wave(u1);
        // The same wave darkens the cloth by up to 0.12, so the shading moves with the folds.
        const double shade = 0.12 * (0.5 + 0.5 * wave(u0));
        for (int r = 0; r < ROWS; ++r) {
            const double y0 = root.y + r * cell_h;
            const double y1 = y0 + cell_h;
            const std::array<Vec2, 4> quad = {Vec2{x0, y0 + drop0}, Vec2{x1, y0 + drop1}, Vec2{x1, y1 + drop1},
                                              Vec2{x0, y1 + drop0}};
            draw_polygon(quad, ((c + r) % 2 == 0 ? FLAG_DARK : GameLook::NEAR_WHITE).darkened(shade));
        }
    }
}

void FinishLine::_draw_label(const std::string& fallback, Vec2 centre, int size, const Color& color) {
    const std::shared_ptr<const Font> font = GameLook::heading_font();
    // Without a font the gate is still drawn, just without its words.
    if (!font) {
        return;
    }
    // Centres the text vertically on the given point rather than setting its baseline there.
    const double baseline = centre.y + 0.5 * (font->ascent(size) - font->descent(size));
    draw_string(*font, {centre.x, baseline}, _label.empty() ? fallback : _label, size, color,
                {.align = HorizontalAlignment::CENTER});
}

}  // namespace zk
