/*
 * Paints the backdrop's moving decorations straight from the clock. sky_life and front_life read
 * the time once per call, look up the biome's row and call the painter it names, so all of a call
 * shows the same instant. A typical painter loops over an index i that spreads the start positions
 * and offsets the phases, adds a drift in t, subtracts a small share of the camera's x and wraps
 * the result with posmod. In front_life the order of drawing matters: waiting bands, underwater
 * scene, fog, then particles.
 */
#include "race/backdrop/BackdropLife.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/CanvasItem.h"
#include "race/backdrop/Backdrop.h"
#include "race/backdrop/Biome.h"
#include "race/backdrop/Shape.h"
#include "race/backdrop/UnderwaterScene.h"
#include "race/backdrop/VerticalVeil.h"

#include <array>
#include <cmath>

namespace zk {

namespace {

using Particles = Biome::Particles;

// Bird flocks: a pass of PASS s every 38 s and 55 s, fading in and out at either end.
constexpr double PASS = 15.0;
// A share of the pass, not seconds: 0.12 of 15 s gives a fade of 1.8 s at each end.
constexpr double FLOCK_FADE = 0.12;
constexpr Color BIRD{0.2, 0.2, 0.3};
constexpr Color BEAK{0.95, 0.7, 0.2};
constexpr double BIRD_DARK_WING = 0.25;
constexpr double BIRD_BELLY = 0.18;

constexpr Color BAT{0.04, 0.02, 0.08, 0.95};
constexpr Color PLANE{0.9, 0.9, 1.0, 0.9};
constexpr Color PLANE_LIGHT{1.0, 0.4, 0.4};
constexpr Color PLANE_TRAIL{1.0, 0.5, 0.6, 0.18};

constexpr int FOG_BANDS = 4;

constexpr Color EMBER_ASH{0.55, 0.5, 0.5, 0.45};
constexpr Color SPARK{1.0, 0.7, 0.2, 0.7};
constexpr Color PETAL{1.0, 0.7, 0.82, 0.9};
constexpr Color DUST{1.0, 0.9, 0.6};
constexpr Color NIGHT_FLY_OUTER{0.9, 1.0, 0.5};
constexpr Color NIGHT_FLY_INNER{0.95, 1.0, 0.6};
constexpr double FIREFLY_OUTER = 5.0;  // px
constexpr double FIREFLY_INNER = 1.8;
constexpr double FIREFLY_HALO = 0.12;

// A triangle whose corners lie at distances r0, r1, r2 from p at angles rho + a0, a1, a2.
void spun_triangle(CanvasItem& surface, Vec2 p, double rho, const std::array<double, 3>& radii,
                   const std::array<double, 3>& angles, const Color& color) {
    Shape::triangle(surface, p + Vec2::from_angle(rho + angles[0]) * radii[0], p + Vec2::from_angle(rho + angles[1]) * radii[1],
             p + Vec2::from_angle(rho + angles[2]) * radii[2], color);
}

void firefly(CanvasItem& surface, Vec2 p, double pulse, const Color& outer, const Color& inner) {
    surface.draw_circle(p, FIREFLY_OUTER, outer.with_alpha(FIREFLY_HALO * pulse));
    surface.draw_circle(p, FIREFLY_INNER, inner.with_alpha(pulse));
}

void embers_and_ash(CanvasItem& s, Vec2 size, Vec2 cam, double t) {
    for (int i = 0; i < 50; ++i) {
        // The speed depends on i alone: the place is t times the speed, so a speed that changed
        // with time would make the ember jump. Ember 8 climbs at 40 + 56 = 96 px/s, ember 9 at 40
        // + 3 = 43.
        const double rise = posmod(t * (40.0 + posmod(7.0 * i, 60.0)) + 47.0 * i, size.y);
        const Vec2 p{posmod(83.0 * i + 26.0 * std::sin(0.7 * t + i) - 0.14 * cam.x, size.x), size.y - rise};
        // Alpha falls from 0.9 at the bottom to 0 at the top, so an ember has faded out by the
        // time its rise wraps to 0.
        s.draw_circle(p, 1.6 + posmod(i, 3.0), {1.0, 0.55 + 0.3 * frac(0.3 * i), 0.15, 0.9 * (1.0 - rise / size.y)});
    }
    for (int i = 0; i < 30; ++i) {
        // Ash drifts left, so the sum turns negative as t grows; posmod still brings it into 0 to
        // size.x, where a plain remainder would stay negative and leave the screen.
        const Vec2 p{posmod(127.0 * i - t * (14.0 + posmod(i, 9.0)) - 0.1 * cam.x, size.x),
                     posmod(61.0 * i + t * (24.0 + posmod(i, 11.0)), size.y)};
        s.draw_circle(p, 1.4, EMBER_ASH);
    }
}

void leaves(CanvasItem& s, Vec2 size, Vec2 cam, double t) {
    for (int i = 0; i < 28; ++i) {
        const Vec2 p{posmod(91.0 * i + 40.0 * std::sin(0.9 * t + i) + 18.0 * t - 0.2 * cam.x, size.x),
                     posmod(53.0 * i + t * (36.0 + posmod(3.0 * i, 24.0)), size.y)};
        spun_triangle(s, p, 1.4 * t + i, {7.0, 4.0, 4.0}, {0.0, 2.2, 4.2}, {0.9, 0.38 + 0.3 * frac(0.37 * i), 0.08, 0.9});
    }
}

void petals(CanvasItem& s, Vec2 size, Vec2 cam, double t) {
    for (int i = 0; i < 40; ++i) {
        const Vec2 p{posmod(77.0 * i + 50.0 * std::sin(0.8 * t + i) + 22.0 * t - 0.2 * cam.x, size.x),
                     posmod(49.0 * i + t * (28.0 + posmod(2.0 * i, 20.0)), size.y)};
        spun_triangle(s, p, 1.1 * t + i, {6.0, 3.5, 3.5}, {0.0, 2.4, 4.0}, PETAL);
    }
}

void dust(CanvasItem& s, Vec2 size, Vec2 cam, double t) {
    for (int i = 0; i < 26; ++i) {
        // Dust is wrapped sideways only. Its height stays in a belt from 0.5 to 0.9 of the screen,
        // give or take a 10 px bob.
        const Vec2 p{posmod(139.0 * i + t * (10.0 + posmod(i, 8.0)) - 0.14 * cam.x, size.x),
                     size.y * (0.5 + 0.4 * frac(0.31 * i)) + 10.0 * std::sin(0.8 * t + i)};
        s.draw_circle(p, 1.5, DUST.with_alpha(0.35 + 0.25 * std::sin(t + i)));
    }
}

void fireflies(CanvasItem& s, Vec2 size, Vec2 cam, double t, const Color& glow) {
    for (int i = 0; i < 30; ++i) {
        const Vec2 p{posmod(131.0 * i + 50.0 * std::sin(0.5 * t + i) - 0.1 * cam.x, size.x),
                     size.y * (0.35 + 0.45 * frac(0.33 * i)) + 22.0 * std::cos(0.7 * t + i)};
        firefly(s, p, BackdropLife::firefly_pulse(i, t), glow, glow);
    }
}

void night_fireflies(CanvasItem& s, Vec2 size, Vec2 cam, double t) {
    for (int i = 0; i < 26; ++i) {
        const Vec2 p{posmod(137.0 * i + 50.0 * std::sin(0.5 * t + i) - 0.1 * cam.x, size.x),
                     size.y * (0.45 + 0.35 * frac(0.31 * i)) + 20.0 * std::cos(0.7 * t + i)};
        firefly(s, p, BackdropLife::firefly_pulse(i, t), NIGHT_FLY_OUTER, NIGHT_FLY_INNER);
    }
}

void sparks(CanvasItem& s, Vec2 size, Vec2 cam, double t) {
    for (int i = 0; i < 24; ++i) {
        const Vec2 p{posmod(151.0 * i - 0.1 * cam.x, size.x), size.y - posmod(83.0 * i + t * (40.0 + posmod(5.0 * i, 50.0)), size.y)};
        s.draw_circle(p, 1.6, SPARK);
    }
}

void snow(CanvasItem& s, Vec2 size, Vec2 cam, double t) {
    for (int i = 0; i < 110; ++i) {
        // The field is 40 px wider and 20 px taller than the screen and shifted by half of that.
        // Flakes have a radius below 3.3 px, so they wrap from one edge to the other out of sight.
        const Vec2 p{posmod(53.7 * i + 24.0 * std::sin(0.8 * t + i) - 0.15 * cam.x, size.x + 40.0) - 20.0,
                     posmod(91.1 * i + t * (40.0 + posmod(7.3 * i, 60.0)), size.y + 20.0) - 10.0};
        s.draw_circle(p, 1.3 + posmod(0.37 * i, 2.0), Color::WHITE.with_alpha(0.55 + 0.4 * frac(0.19 * i)));
    }
}

}  // namespace

void BackdropLife::sky_life(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view biome) {
    const double t = Backdrop::now();
    switch (Biome::of(biome).sky_life) {
        case Biome::SkyLife::BIRDS: _birds(surface, size, camera, t); break;
        case Biome::SkyLife::BATS: _bats(surface, size, camera, t); break;
        case Biome::SkyLife::AIRCRAFT: _aircraft(surface, size, camera, t); break;
        case Biome::SkyLife::SHOOTING_STAR: _shooting_star(surface, size, t); break;
        case Biome::SkyLife::NONE: break;
    }
}

void BackdropLife::front_life(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view biome, VerticalVeil* under,
                              const HiddenRows* hidden) {
    const double t = Backdrop::now();
    const Biome& b = Biome::of(biome);
    VerticalVeil own;
    // With no bands handed in, an empty veil stands in, and the code below treats both cases
    // alike.
    VerticalVeil& veil = under != nullptr ? *under : own;
    // Under the sea the scene comes first and the sea's fog lies over it.
    if (b.particles == Particles::UNDERWATER) {
        // Mist that was waiting belongs beneath the scene, so it is drawn now. Without the clear,
        // the draw further down would lay the same bands over the scene a second time.
        veil.draw(surface, size.x, size.y, hidden);
        veil.clear();
        UnderwaterScene::paint(surface, size, camera, t);
    }
    if (b.has_fog()) add_fog(veil, size, b.fog_color, b.fog_strength);
    // Outside the sea this one draw covers the caller's bands and the fog together. It comes
    // before the particles, which therefore stay unveiled.
    veil.draw(surface, size.x, size.y, hidden);
    switch (b.particles) {
        case Particles::EMBERS_AND_ASH: embers_and_ash(surface, size, camera, t); break;
        case Particles::LEAVES: leaves(surface, size, camera, t); break;
        case Particles::PETALS: petals(surface, size, camera, t); break;
        case Particles::DUST: dust(surface, size, camera, t); break;
        case Particles::FIREFLIES: fireflies(surface, size, camera, t, b.glow); break;
        case Particles::SPARKS: sparks(surface, size, camera, t); break;
        case Particles::SNOW: snow(surface, size, camera, t); break;
        case Particles::NIGHT_FIREFLIES: night_fireflies(surface, size, camera, t); break;
        case Particles::UNDERWATER:
        case Particles::NONE: break;
    }
}

void BackdropLife::add_fog(VerticalVeil& veil, Vec2 size, const Color& c, double strength) {
    // Each band spans -0.2 w to 1.2 w and sways by at most 0.08 w: its ends never reach the
    // screen, so the sway does not show and the bands are full-width rows.
    for (int i = 0; i < FOG_BANDS; ++i) {
        // Tops lie at 0.52, 0.60, 0.68 and 0.76 of the height and a band is 0.16 tall, so the
        // fading half of one overlaps the growing half of the next. The last ends at 0.92.
        const double top = size.y * (0.52 + 0.08 * i);
        const double half = 0.08 * size.y;
        const double a = strength * (0.5 + 0.12 * i);
        veil.add(top, top + half, c, 0.0, a);
        veil.add(top + half, top + 2.0 * half, c, a, 0.0);
    }
}

BackdropLife::FlockPass BackdropLife::flock_pass(int flock, double t) {
    const double period = 38.0 + 17.0 * flock;
    // The offset staggers the flocks: at t = 40 flock 0 is 40 - 38 = 2 s into its pass, and flock
    // 1 is at 61 - 55 = 6 s.
    const double tau = posmod(t + 21.0 * flock, period);
    FlockPass pass;
    if (tau > PASS) return pass;
    pass.shown = true;
    pass.progress = tau / PASS;
    // The first factor opens the pass and the second closes it; in between both are 1. Progress
    // 0.06 gives 0.5, 0.5 gives 1 and 0.94 gives 0.5 again.
    pass.fade = smoothstep(0.0, FLOCK_FADE, pass.progress) * (1.0 - smoothstep(1.0 - FLOCK_FADE, 1.0, pass.progress));
    return pass;
}

// The sine is first brought to 0..1, then squeezed into 0.3..1, so a firefly dims but does not go
// out. The 1.7 per index keeps neighbours out of step.
double BackdropLife::firefly_pulse(int i, double t) { return 0.3 + 0.7 * (0.5 + 0.5 * std::sin(2.0 * t + 1.7 * i)); }

void BackdropLife::_birds(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    for (int f = 0; f < 2; ++f) {
        const FlockPass pass = flock_pass(f, t);
        if (!pass.shown) continue;
        const double u = pass.progress;
        // Camera shift aside, the leader goes from 0.08 of the width left of the screen to 0.08
        // right of it, climbing by 0.03 of the height.
        const Vec2 leader{size.x * (-0.08 + 1.16 * u) - 0.01 * camera.x,
                          size.y * (0.07 + 0.07 * f) + 4.0 * std::sin(0.5 * t + f) - 0.03 * size.y * u};
        const int birds = f == 0 ? 5 : 3;
        for (int k = 0; k < birds; ++k) {
            const double side = k % 2 == 0 ? 1.0 : -1.0;
            // Bird 0 leads at rank 0, where side has no effect; birds 1 and 2 share rank 1 above
            // and below it, 3 and 4 rank 2. That gives the V.
            const int rank = (k + 1) / 2;
            const Vec2 p{leader.x - 20.0 * rank, leader.y + 8.0 * rank * side + 1.2 * std::sin(1.1 * t + k)};
            bird(surface, p, 8.5 - 0.8 * rank, t * (4.6 + 0.3 * k) + 1.3 * k, BIRD.with_alpha(0.7 * pass.fade));
        }
    }
}

// Paints from back to front: far wing, tail, body, belly, head, beak, eye, near wing. Moving a
// step changes what covers what. Beak and eye take their alpha from color, or they would stay
// solid while a flock fades.
void BackdropLife::bird(CanvasItem& surface, Vec2 p, double s, double wing_phase, const Color& color) {
    const double flap = std::sin(wing_phase);
    wing(surface, Shape::at(p, s, 0.05, -0.02), s, 0.85 * flap + 0.1, color.darkened(BIRD_DARK_WING));
    const std::array<Vec2, 4> tail = {Shape::at(p, s, -0.5, -0.06), Shape::at(p, s, -1.05, -0.2), Shape::at(p, s, -0.95, 0.07),
                                      Shape::at(p, s, -0.5, 0.08)};
    surface.draw_polygon(tail, color);
    const std::array<Vec2, 6> body = {Shape::at(p, s, -0.6, 0.0),  Shape::at(p, s, -0.3, -0.16), Shape::at(p, s, 0.3, -0.185),
                                      Shape::at(p, s, 0.52, -0.05), Shape::at(p, s, 0.35, 0.185), Shape::at(p, s, -0.3, 0.14)};
    surface.draw_polygon(body, color);
    const std::array<Vec2, 4> belly = {Shape::at(p, s, -0.28, 0.06), Shape::at(p, s, 0.3, 0.05), Shape::at(p, s, 0.3, 0.16),
                                       Shape::at(p, s, -0.22, 0.12)};
    surface.draw_polygon(belly, color.lightened(BIRD_BELLY));
    surface.draw_circle(Shape::at(p, s, 0.5, -0.1), 0.17 * s, color);
    Shape::triangle(surface, Shape::at(p, s, 0.62, -0.15), Shape::at(p, s, 0.86, -0.08), Shape::at(p, s, 0.62, -0.03), BEAK.with_alpha(color.a));
    // The floor of 0.8 px keeps the eye visible: at size 8.5 the scaled radius would be about 0.3
    // px.
    surface.draw_circle(Shape::at(p, s, 0.55, -0.13), std::max(0.035 * s, 0.8), Color::WHITE.with_alpha(color.a));
    wing(surface, Shape::at(p, s, 0.1, -0.05), s, flap, color);
}

void BackdropLife::wing(CanvasItem& surface, Vec2 q, double s, double flap, const Color& color) {
    // Pulls the tip in as the wing leaves the horizontal, up or down alike: its reach back shrinks
    // from 0.75 at flap 0 to 0.5625 at flap 1 or -1.
    const double beat = std::fabs(flap);
    const std::array<Vec2, 7> fan = {
        Shape::at(q, s, 0.12, 0.0),                                  // base, ahead of the root
        Shape::at(q, s, -0.1, -0.55 * flap),                         // leading edge
        Shape::at(q, s, -0.75 * (1.0 - 0.25 * beat), -1.15 * flap),  // tip
        Shape::at(q, s, -0.7 * (1.0 - 0.2 * beat), -0.92 * flap + 0.07),
        Shape::at(q, s, -0.62, -0.68 * flap + 0.08),  // two feather points
        Shape::at(q, s, -0.5, -0.42 * flap),          // trailing edge
        Shape::at(q, s, -0.3, 0.1),                   // back point
    };
    // Seven points make five triangles around the base, from (0, 1, 2) to (0, 5, 6). The points
    // must stay in outline order, or triangles would cross.
    for (std::size_t k = 1; k + 1 < fan.size(); ++k) Shape::triangle(surface, fan[0], fan[k], fan[k + 1], color);
}

void BackdropLife::_bats(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    for (int i = 0; i < 7; ++i) {
        // Bats fly left. They wrap 150 px beyond either edge, while a wing at size 14 reaches 18.2
        // px, so the jump is not seen.
        const Vec2 p{posmod(283.0 * i - t * (40.0 + 7.0 * i) - 0.04 * camera.x, size.x + 300.0) - 150.0,
                     size.y * (0.1 + 0.28 * frac(0.43 * i)) + 22.0 * std::sin(2.1 * t + 2.0 * i)};
        bat(surface, p, 14.0, 11.0 * t + i);
    }
}

void BackdropLife::bat(CanvasItem& surface, Vec2 p, double s, double wing_phase) {
    const double a = 0.55 * s * std::sin(wing_phase);
    for (const double side : {-1.0, 1.0}) {
        const Vec2 tip = p + Vec2{1.3 * s * side, -a};
        const Vec2 low = p + Vec2{0.9 * s * side, 0.3 * s};
        const Vec2 inner = p + Vec2{0.4 * s * side, 0.0};
        Shape::triangle(surface, p, tip, low, BAT);
        Shape::triangle(surface, p, low, inner, BAT);
    }
    surface.draw_circle(p, 0.28 * s, BAT);
}

void BackdropLife::_aircraft(CanvasItem& surface, Vec2 size, Vec2 camera, double t) {
    for (int i = 0; i < 5; ++i) {
        // The trail ends 70 px behind x, so the 200 px margin lets the whole plane leave before it
        // wraps and comes in from the left.
        const double x = posmod(397.0 * i + t * (60.0 + 15.0 * i) - 0.02 * camera.x, size.x + 400.0) - 200.0;
        const double y = size.y * (0.12 + 0.25 * frac(0.41 * i));
        surface.draw_rect(Rect2({x - 14.0, y - 3.0}, {28.0, 6.0}), PLANE);
        surface.draw_circle({x - 16.0, y}, 3.0, PLANE_LIGHT.with_alpha(0.5 + 0.5 * std::sin(4.0 * t + i)));
        surface.draw_line({x - 16.0, y}, {x - 70.0, y}, PLANE_TRAIL, 3.0);
    }
}

void BackdropLife::_shooting_star(CanvasItem& surface, Vec2 size, double t) {
    const double u = frac(0.25 * t);
    // A cycle lasts 4 s and the star shows for the first 0.2 of it, 0.8 s, falling from (0.9,
    // 0.08) to (0.2, 0.44) of the screen.
    if (u >= 0.2) return;
    const Vec2 p{size.x * (0.9 - 3.5 * u), size.y * (0.08 + 1.8 * u)};
    // The factor 5 matches the 0.2 above: alpha reaches 0 just as the star is cut off. The line's
    // other end trails behind, up and to the right.
    surface.draw_line(p, p + Vec2{60.0, -34.0}, Color::WHITE.with_alpha(0.8 * (1.0 - 5.0 * u)), 2.0);
}

}  // namespace zk
