/*
 * Gives the shared Pickup its nitro form: a table of trigger and phase settings passed to the base
 * constructor, the look of the effect, and the drawing. draw() takes its motion from the base's
 * phase(), so it keeps no state of its own.
 */
#include "tracks/NitroPickup.h"

#include <array>
#include <cmath>

namespace zk {

namespace {

// The trigger circle is 34 px, 14 more than RADIUS. The watched box has to hold the drawing: the
// widest halo, 36 px, with 3 px of bobbing reaches 39.
constexpr Pickup::Kind NITRO{.trigger_radius = NitroPickup::RADIUS + 14.0,
                             .phase_step = 1.3,
                             .phase_speed = 4.0,
                             .watched = Rect2(-50.0, -60.0, 100.0, 120.0)};

constexpr Color HALO{0.25, 0.7, 1.0};
constexpr Color CAN_BODY{0.13, 0.5, 0.9};
constexpr Color CAN_BAND{0.9, 0.95, 1.0};
constexpr Color CAN_OUTLINE{0.04, 0.12, 0.3};
constexpr Color CAP{0.7, 0.72, 0.78};
constexpr Color BOLT_COLOR{1.0, 0.85, 0.2};

constexpr std::array<Vec2, 8> CANISTER = {
    {{-11, -20}, {11, -20}, {13, -14}, {13, 16}, {9, 21}, {-9, 21}, {-13, 16}, {-13, -14}}};
constexpr std::array<Vec2, 6> BOLT = {{{2, -17}, {-6, -4}, {-1, -4}, {-3, 5}, {6, -8}, {1, -8}}};
constexpr std::array<double, 4> HALO_RADII = {36.0, 29.0, 22.0, 15.0};

}  // namespace

NitroPickup::NitroPickup(std::string name) : Pickup(std::move(name), NITRO) {}

Pickup::Effect NitroPickup::_effect() const {
    return {.spark_count = 20,
            .spark_life = 0.6,
            .speed_min = 110.0,
            .speed_max = 260.0,
            .gravity = 200.0,
            .scale_min = 0.4,
            .scale_max = 0.9,
            .spark_color = {0.4, 0.8, 1.0},
            .spark_fade_to = {0.2, 0.6, 1.0, 0.0},
            .text = "NITRO!",
            .text_offset = {-34.0, -46.0},
            .text_size = 28,
            .text_color = {0.55, 0.88, 1.0},
            .outline_color = {0.02, 0.1, 0.3},
            .outline_size = 7,
            .rise = 52.0,
            .rise_time = 0.8,
            .fade_delay = 0.3,
            .fade_time = 0.8};
}

void NitroPickup::draw() {
    const double bob = 3.0 * std::sin(phase());
    const double pulse = 0.5 + 0.5 * std::sin(1.7 * phase());
    // Set before the first shape, so halo, canister and bolt bob together.
    draw_set_transform({0.0, bob});

    // Goes from the widest disc to the narrowest while the alpha rises from 0.05 to 0.14, plus up
    // to 0.03 of pulse; the layers add up to a bright middle.
    for (std::size_t i = 0; i < HALO_RADII.size(); ++i) {
        draw_circle({}, HALO_RADII[i], HALO.with_alpha(0.05 + 0.03 * static_cast<double>(i) + 0.03 * pulse), true);
    }

    draw_polygon(CANISTER, CAN_BODY, {.antialiased = true});
    // The light band, cut to the canister's straight sides.
    draw_rect(Rect2(-13.0, -2.0, 26.0, 10.0), CAN_BAND);
    // Comes after the band so that the outline runs over its two ends at x = -13 and 13.
    draw_polyline(CANISTER, CAN_OUTLINE, {.width = 2.5, .closed = true, .antialiased = true});

    // Its lower edge, y = -20, rests on the canister's flat top.
    const Rect2 cap(-5.0, -27.0, 10.0, 7.0);
    draw_rect(cap, CAP);
    draw_rect(cap, CAN_OUTLINE, false, 2.0);

    draw_polygon(BOLT, BOLT_COLOR, {.antialiased = true});
    draw_rect(Rect2(-9.0, -16.0, 3.0, 28.0), Color{1.0, 1.0, 1.0, 0.3 + 0.2 * pulse});
}

}  // namespace zk
