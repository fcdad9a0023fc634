/*
 * Turns the first accepted chassis through the trigger into an activated signal and paints the
 * gantry above it. build() fixes the index, position and trigger area; _claim() decides whether an
 * entry counts; _animate() moves a clock on. draw() keeps no state of its own: it works out
 * colours, texts and motion afresh from reached() and the clock, so whatever changes either must
 * also queue a redraw.
 */
#include "tracks/Checkpoint.h"

#include "engine/math/MathUtil.h"
#include "engine/text/Font.h"
#include "ui/look/GameLook.h"

#include <array>
#include <string>

namespace zk {

namespace {

// Local px around the ground point, y pointing down. It encloses all that draw() paints; the
// widest parts are the beam's round ends, at x = -134 and 134.
constexpr Rect2 WATCHED{-150.0, -360.0, 300.0, 380.0};

// The gantry has an orange and a dark of its own, a shade apart from the start gate's.
constexpr Color GANTRY_ORANGE{1.0, 0.52, 0.12};
constexpr Color GREEN{0.3, 0.9, 0.5};
constexpr Color GANTRY_DARK{0.08, 0.09, 0.12};
constexpr Color GANTRY_STEEL{0.38, 0.41, 0.48};
constexpr Color PANEL_FILL{0.12, 0.14, 0.2};

constexpr double POST_X = 108.0;
constexpr double BEAM_TOP = -264.0;
constexpr double BEAM_HEIGHT = 24.0;
constexpr double BEAM_BOTTOM = BEAM_TOP + BEAM_HEIGHT;
constexpr double BEAM_HALF = 122.0;
constexpr Rect2 PANEL{-86.0, -220.0, 172.0, 62.0};
constexpr double FRAME = 4.0;
// Comes to (-52, -186). The 26 px disc then ends at y = -160, just above the panel's lower edge at
// -158.
constexpr Vec2 BADGE = PANEL.position + Vec2{34.0, 34.0};
constexpr int PENNANTS = 11;
constexpr double LAMP_X = 70.0;

}  // namespace

Checkpoint::Checkpoint(std::string name) : TrackTrigger(std::move(name), WATCHED) {
    set_z_index(Z_INDEX);
}

void Checkpoint::build(int index, Vec2 ground_point) {
    _index = index;
    set_position(ground_point);
    // The centre lies at 1600 - 2800 = -1200, so the trigger spans y = -2800 to 400 around the
    // ground point.
    _set_trigger(Shape2D::rect({WIDTH, HEIGHT}, {0.0, HEIGHT * 0.5 - REACH_ABOVE}));
    queue_redraw();
}

void Checkpoint::reset() {
    TrackTrigger::reset();
    queue_redraw();
}

bool Checkpoint::_claim(Chassis& chassis) {
    // An empty referee skips the question and accepts. A refusal returns before anything is
    // redrawn or emitted, so the gate can be asked again.
    if (_referee && !_referee(_index, chassis)) {
        return false;
    }
    queue_redraw();
    activated.emit(_index, &chassis);
    return true;
}

// The clock runs on through reset(), so the pennants don't jump when a race restarts.
void Checkpoint::_animate(double delta) {
    _clock += delta;
    queue_redraw();
}

void Checkpoint::draw() {
    const bool passed = reached();
    const Color state = passed ? GREEN : GANTRY_ORANGE;

    // Posts, their steel highlight, feet and braces.
    for (const double side : {-1.0, 1.0}) {
        const double x = side * POST_X;
        draw_line({x, 0.0}, {x, BEAM_BOTTOM}, GANTRY_DARK, 13.0);
        draw_line({x - 3.0, -2.0}, {x - 3.0, BEAM_BOTTOM}, GANTRY_STEEL, 3.5);
        draw_rect(Rect2(x - 20.0, -10.0, 40.0, 12.0), GANTRY_DARK);
        // Subtracting side * 38 leans both braces inward: the right one runs from (108, -70) to
        // (70, -240).
        draw_line({x, -70.0}, {x - side * 38.0, BEAM_BOTTOM}, GANTRY_DARK, 5.0, true);
    }

    // The beam.
    draw_rect(Rect2(-BEAM_HALF, BEAM_TOP, 2.0 * BEAM_HALF, BEAM_HEIGHT), GANTRY_DARK);
    draw_circle({-BEAM_HALF, BEAM_TOP + 0.5 * BEAM_HEIGHT}, 12.0, GANTRY_DARK, true);
    draw_circle({BEAM_HALF, BEAM_TOP + 0.5 * BEAM_HEIGHT}, 12.0, GANTRY_DARK, true);
    draw_rect(Rect2(-114.0, -256.0, 228.0, 8.0), state);
    draw_line({-118.0, -256.0}, {118.0, -256.0}, Color{1.0, 1.0, 1.0, 0.45}, 1.6);

    // Pennants swaying under the beam.
    for (int i = 0; i < PENNANTS; ++i) {
        // Dividing by PENNANTS - 1 puts the last pennant exactly at x = 100; neighbours are 20 px
        // apart.
        const double u = static_cast<double>(i) / (PENNANTS - 1);
        const double x = lerp(-100.0, 100.0, u);
        // The 7.0 * u term gives each pennant its own phase, so a wave runs along the row. Only
        // the tip uses it; the upper corners stay on the beam.
        const double sway = 3.0 * std::sin(3.2 * _clock + 7.0 * u);
        const std::array<Vec2, 3> flag = {Vec2{x - 8.0, BEAM_BOTTOM}, Vec2{x + 8.0, BEAM_BOTTOM},
                                          Vec2{x + sway, BEAM_BOTTOM + 22.0}};
        draw_polygon(flag, i % 2 == 0 ? state : GameLook::NEAR_WHITE, {.antialiased = true});
    }

    // The sign on its wires.
    for (const double x : {-60.0, 60.0}) {
        draw_line({x, BEAM_BOTTOM}, {x, PANEL.position.y}, GANTRY_DARK, 3.0);
    }
    draw_rect(PANEL, GANTRY_DARK);
    const Rect2 inner(PANEL.position + Vec2{FRAME, FRAME}, PANEL.size - Vec2{2.0 * FRAME, 2.0 * FRAME});
    draw_rect(inner, PANEL_FILL);
    draw_rect(Rect2(inner.position, {inner.size.x, 4.0}), state);

    // The badge: the number before, a check mark after.
    draw_circle(BADGE, 26.0, GANTRY_DARK, true);
    draw_circle(BADGE, 23.0, state, true);
    const std::shared_ptr<const Font> font = GameLook::heading_font();
    // The check mark needs no font, so a passed gate shows it even when the number and texts can't
    // be drawn.
    if (passed) {
        const std::array<Vec2, 3> check = {BADGE + Vec2{-11.0, 0.0}, BADGE + Vec2{-3.0, 9.0},
                                           BADGE + Vec2{12.0, -10.0}};
        draw_polyline(check, GANTRY_DARK, {.width = 6.0, .joint = LineJoint::ROUND, .begin_cap = LineCap::ROUND,
                                    .end_cap = LineCap::ROUND, .antialiased = true});
    } else if (font) {
        // Centres the digits on the badge: with an ascent of 28 and a descent of 8 the baseline
        // lies 10 px below the centre.
        const double baseline = BADGE.y + 0.5 * (font->ascent(30) - font->descent(30));
        // Indices count from 0, so the gate with index 0 shows "1".
        draw_string(*font, {BADGE.x, baseline}, std::to_string(_index + 1), 30, GANTRY_DARK,
                    {.align = HorizontalAlignment::CENTER});
    }

    // Two lines of text beside the badge.
    if (font) {
        const double x = BADGE.x + 34.0;
        draw_string(*font, {x, BADGE.y - 4.0}, passed ? "PASSED" : "CHECKPOINT", 15, Color{1.0, 1.0, 1.0, 0.95});
        draw_string(*font, {x, BADGE.y + 16.0}, passed ? "GOOD JOB!" : "KEEP GOING", 13, state.with_alpha(0.9));
    }

    // Lamps under the sign, blinking until passed.
    const double blink = passed ? 1.0 : 0.5 + 0.5 * std::sin(5.0 * _clock);
    for (const double x : {-LAMP_X, LAMP_X}) {
        // The opacity swings between 0.25 and 0.9 about every 1.26 s, and holds at 0.9 once
        // passed.
        draw_circle({x, PANEL.end().y + 10.0}, 5.0, state.with_alpha(0.25 + 0.65 * blink), true);
    }
}

}  // namespace zk
