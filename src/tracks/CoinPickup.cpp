/*
 * Paints a spinning coin pixel by pixel into a strip of frames, once per process, and then draws
 * one cell of it per coin. coin_pixel() colours a single pixel, build_atlas() runs it over every
 * cell, and frame_at() turns the animation phase into a cell. The trigger size, animation rate and
 * pickup effect are handed to the Pickup base as plain values.
 */
#include "tracks/CoinPickup.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "race/rewards/RewardCalculator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>

namespace zk {

namespace {

// The trigger radius comes to 26 px against a drawn edge of 17 px, so a near miss still takes the
// coin.
constexpr Pickup::Kind COIN{.trigger_radius = CoinPickup::RADIUS + 10.0,
                            .phase_step = 0.7,
                            .phase_speed = 3.4,
                            .watched = Rect2(-30.0, -30.0, 60.0, 60.0)};

constexpr double COIN_EDGE = 17.0;   // px from the centre, unsqueezed
constexpr double GLOW_REACH = 8.0;   // px beyond the edge
constexpr std::array<Vec2, 6> BOLT = {{{2, -9}, {-5, 1}, {-0.5, 1}, {-2, 9}, {5, -2}, {0.5, -2}}};

// Even-odd rule.
bool inside(std::span<const Vec2> poly, Vec2 p) {
    bool in = false;
    // j trails i and starts at the last vertex, which closes the outline.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[j];
        // The first test is true only when the edge's ends lie on different sides of p.y, so
        // horizontal edges are skipped and the division never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            in = !in;
        }
    }
    return in;
}

// One pixel of frame f, offsets from the cell centre; w squeezes the coin to that share of its width.
Color coin_pixel(double gx, double dy, double w, double sweep) {
    // Undoes the squeeze, so the rings, glint and bolt below are laid out on a round coin. w must
    // not be 0.
    const double dx = gx / w;
    const double d = std::hypot(dx, dy);
    if (d > COIN_EDGE) {
        // Measured without the squeeze, so the glow stays round while the coin narrows. Beside a
        // thin coin it also grows stronger inward: 0.2 at 17 px, 0.4 at 9 px.
        const double dg = std::hypot(gx, dy);
        return dg < COIN_EDGE + GLOW_REACH ? Color{1.0, 0.85, 0.3, 0.2 * (1.0 - (dg - COIN_EDGE) / GLOW_REACH)}
                                           : Color{0.0, 0.0, 0.0, 0.0};
    }
    if (d > 15.5) {
        return {0.55, 0.36, 0.04};
    }
    if (d > 13.0) {
        return {0.86, 0.6, 0.08};
    }
    if (std::abs(d - 11.0) < 0.8) {
        return {1.0, 0.93, 0.55};
    }
    const Color face = Color{1.0, 0.9, 0.42}.lerp(Color{1.0, 0.7, 0.1}, clampd((dy + 16.0) / 32.0, 0.0, 1.0));
    // A slanted band 4 px wide in dx. It is tested before the bolt, so it passes over it.
    if (std::abs(dx + 0.45 * dy - sweep) < 2.0) {
        return face.lerp(Color::WHITE, 0.55);  // the glint
    }
    return inside(BOLT, {dx, dy}) ? Color{0.72, 0.46, 0.04} : face;
}

Image build_atlas() {
    constexpr int CELL = CoinPickup::CELL;
    constexpr int FRAMES = CoinPickup::FRAMES;
    Image strip(CELL * FRAMES, CELL);
    const double centre = 0.5 * CELL;
    for (int f = 0; f < FRAMES; ++f) {
        const double turn = PI * (f + 0.5) / FRAMES;
        // The half-frame offset makes frames f and 11 - f equally wide. Frames 5 and 6 would
        // shrink to 0.13; the floor of 0.16 keeps the edge-on coin visible and the division in
        // coin_pixel() finite.
        const double w = std::max(std::abs(std::cos(turn)), 0.16);
        const double sweep = (2.0 * f / FRAMES - 1.0) * 10.0;
        for (int y = 0; y < CELL; ++y) {
            for (int x = 0; x < CELL; ++x) {
                // Samples pixel centres: columns 0 and 43 lie at -21.5 and 21.5.
                strip.set_pixel(f * CELL + x, y, coin_pixel(x + 0.5 - centre, y + 0.5 - centre, w, sweep));
            }
        }
    }
    return strip;
}

}  // namespace

CoinPickup::CoinPickup(std::string name) : Pickup(std::move(name), COIN) {}

const std::shared_ptr<const Texture>& CoinPickup::atlas() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid between calls.
    static const std::shared_ptr<const Texture> strip = Texture::create(build_atlas());
    return strip;
}

int CoinPickup::frame_at(double phase) {
    // One turn of the phase covers 24 steps, the second 12 running backwards: a phase of 1.5 * PI
    // gives step 18, which folds to cell 5.
    const int frame = static_cast<int>(posmod(phase, TAU) / TAU * (2 * FRAMES));
    // Without the limit, step 24 would fold to cell -1.
    const int wrapped = std::min(frame, 2 * FRAMES - 1);  // a rounding hair below TAU
    return wrapped >= FRAMES ? 2 * FRAMES - 1 - wrapped : wrapped;
}

Pickup::Effect CoinPickup::_effect() const {
    char text[16];
    std::snprintf(text, sizeof text, "+%d", RewardCalculator::COIN_VALUE);
    return {.spark_count = 14,
            .spark_life = 0.55,
            .speed_min = 90.0,
            .speed_max = 220.0,
            .gravity = 260.0,
            .scale_min = 0.35,
            .scale_max = 0.8,
            .spark_color = {1.0, 0.85, 0.25},
            .spark_fade_to = {1.0, 0.7, 0.1, 0.0},
            .text = text,
            .text_offset = {-16.0, -34.0},
            .text_size = 26,
            .text_color = {1.0, 0.88, 0.3},
            .outline_color = {0.25, 0.12, 0.0},
            .outline_size = 6,
            .rise = 46.0,
            .rise_time = 0.7,
            .fade_delay = 0.25,
            .fade_time = 0.7};
}

void CoinPickup::draw() {
    const double half = 0.5 * CELL;
    const Rect2 cell(frame_at(phase()) * CELL, 0.0, CELL, CELL);
    draw_texture_rect_region(atlas(), Rect2(-half, -half, CELL, CELL), cell);
}

}  // namespace zk
