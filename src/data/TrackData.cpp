/*
 * Bounds a track's values, measures its course and lays its laps end to end. unrolled() repeats
 * segments, zones and packed features, moving each x by whole lap lengths while other values are
 * copied as they are. finish_x() and total_length() add up the segments present, so they cover a
 * single lap on a record with several laps and the full race on its unrolled copy. The active
 * level is kept apart from the records, as one value for the whole program.
 */
#include "data/TrackData.h"

#include "core/SafeConvert.h"
#include "data/RecordCheck.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <initializer_list>
#include <limits>

namespace zk {
namespace {

// Neither check() nor unrolled() looks at this, so records keep features of every level and
// changing the level needs no reload of them.
int g_active_level = TrackData::MAX_ACTIVE_LEVEL;

// Lengths come from content files: a sum beyond float range must not reach the conversion.
float to_packed(double v) { return static_cast<float>(clampd(v, -FLT_MAX, FLT_MAX)); }

// The complete records of `src`, once per lap, with the x fields of lap l moved by l × lap_length.
std::vector<float> repeat_per_lap(const std::vector<float>& src, std::size_t stride,
                                  std::initializer_list<std::size_t> x_fields, int laps, double lap_length) {
    // A cut-off record at the end is dropped: 8 values with stride 3 give 6. Were it kept, the
    // records of the next lap would start at the wrong field.
    const std::size_t whole = src.size() - src.size() % stride;
    std::vector<float> out;
    out.reserve(whole * static_cast<std::size_t>(laps));
    for (int lap = 0; lap < laps; ++lap) {
        // Multiplied afresh for each lap instead of added up, and summed in double below, so float
        // rounding does not grow from lap to lap.
        const double offset = lap * lap_length;
        for (std::size_t start = 0; start < whole; start += stride) {
            for (std::size_t i = 0; i < stride; ++i) {
                const float v = src[start + i];
                const bool is_x = std::find(x_fields.begin(), x_fields.end(), i) != x_fields.end();
                out.push_back(is_x ? to_packed(static_cast<double>(v) + offset) : v);
            }
        }
    }
    return out;
}

}  // namespace

bool TrackData::check(std::string& why) const {
    using Range = RecordCheck::Range;
    constexpr Range X{-CourseLimits::MAX_LENGTH, CourseLimits::MAX_LENGTH};
    constexpr Range HEIGHT{-CourseLimits::MAX_HEIGHT, CourseLimits::MAX_HEIGHT};
    constexpr Range DECK{0.0, CourseLimits::MAX_DECK_LENGTH};
    constexpr Range LEVEL{0.0, CourseLimits::MAX_LEVEL};
    constexpr std::size_t MAX_PACKED = MAX_PACKED_ENTRIES;
    // The length of one lap, without the run-in and run-out, which are ridden once however many
    // laps there are.
    double lap = 0.0;
    for (const TrackSegment& s : segments) lap += s.length;
    bool tunnels_forward = true;
    // Looks at complete tunnels only. Equal ends pass, so a tunnel of no length is allowed.
    for (std::size_t i = 0; i + TUNNEL_STRIDE <= tunnels.size(); i += TUNNEL_STRIDE) {
        tunnels_forward = tunnels_forward && tunnels[i] <= tunnels[i + 1];
    }
    // The order below picks the reason told. `laps` is bounded before it is used in the course
    // length, and tunnel values are tested before their direction. A run-in of 500, 3 laps of
    // 20000 and a run-out of 600 count as 61100 px. Packed arrays are limited in floats, so 1000
    // props of 6 values allow 6000, and lap_marks has one place fewer than MAX_LAPS because the
    // first lap has no mark.
    RecordCheck c(why);
    c.within("difficulty", difficulty, {1, MAX_DIFFICULTY})
        .within("unlock_cost", unlock_cost, RecordCheck::COINS)
        .within("order", order, RecordCheck::ORDER)
        .within("wind", wind, {-MAX_WIND, MAX_WIND})
        .within("fuel_drain", fuel_drain, {0.0, MAX_FUEL_DRAIN})
        .within("gravity_scale", gravity_scale, {MIN_GRAVITY_SCALE, MAX_GRAVITY_SCALE})
        .within("reward_coins", reward_coins, RecordCheck::COINS)
        .above("par_time", par_time, {0.0, MAX_PAR_TIME})
        .within("mountain", mountain, {0.0, CourseLimits::MAX_HEIGHT})
        .within("lap_length", lap_length, {0.0, CourseLimits::MAX_LENGTH})
        .size_at_most("lap_marks", lap_marks.size(), MAX_LAPS - 1)
        .packed("lap_marks", lap_marks, {X})
        .within("required_cc", required_cc, RecordCheck::CC)
        .within("laps", laps, {1, MAX_LAPS})
        .size_at_most("segments", segments.size(), MAX_SEGMENTS)
        .size_at_most("zones", zones.size(), MAX_ZONES)
        .within("start_length", start_length, {0.0, CourseLimits::MAX_RUN})
        .within("end_length", end_length, {0.0, CourseLimits::MAX_RUN})
        .holds("segments", start_length + laps * lap + end_length <= CourseLimits::MAX_LENGTH,
               "the course with all its laps is longer than the game builds")
        .within("checkpoint_spacing", checkpoint_spacing, {MIN_CHECKPOINT_SPACING, CourseLimits::MAX_LENGTH})
        .size_at_most("coin_groups", coin_groups.size(), MAX_PACKED)
        .packed("coin_groups", coin_groups, {X})
        .within("coins_per_group", coins_per_group, {0, MAX_COINS_PER_GROUP})
        .within("coin_spacing", coin_spacing, {0.0, MAX_COIN_SPACING})
        .within("coin_height", coin_height, HEIGHT)
        .size_at_most("nitro_xs", nitro_xs.size(), MAX_PACKED)
        .packed("nitro_xs", nitro_xs, {X})
        .within("nitro_height", nitro_height, HEIGHT)
        .size_at_most("shortcuts", shortcuts.size(), MAX_PACKED * SHORTCUT_STRIDE)
        .packed("shortcuts", shortcuts, {X, DECK, HEIGHT, LEVEL})
        .within("shortcut_gap", shortcut_gap, DECK)
        .size_at_most("bridges", bridges.size(), MAX_PACKED * BRIDGE_STRIDE)
        .packed("bridges", bridges, {X, DECK, LEVEL})
        .size_at_most("tunnels", tunnels.size(), MAX_PACKED * TUNNEL_STRIDE)
        .packed("tunnels", tunnels, {X, X, LEVEL})
        .holds("tunnels", tunnels_forward, "a tunnel ends before it begins")
        .size_at_most("props", props.size(), MAX_PACKED * PROP_STRIDE)
        .packed("props", props, {{0, MAX_PROP_KIND}, X, HEIGHT, {0.0, MAX_PROP_SCALE}, DECK, LEVEL})
        .colour("prop_tint", prop_tint)
        .colour("sky_top", sky_top)
        .colour("sky_bottom", sky_bottom)
        .colour("far_color", far_color)
        .colour("near_color", near_color)
        .colour("water_color", water_color);
    return c.ok();
}

double TrackData::total_length() const { return finish_x() + end_length; }

// `laps` plays no part. A run-in of 500 with segments of 3000 and 2000 finishes at 5500, even when
// `laps` is 3; unroll the track first to get the end of the race.
double TrackData::finish_x() const {
    double sum = start_length;
    for (const TrackSegment& s : segments) sum += s.length;
    return sum;
}

int TrackData::whole(double value) {
    return static_cast<int>(SafeConvert::to_int(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0));
}

int TrackData::active_level() { return g_active_level; }

void TrackData::set_active_level(int level) { g_active_level = std::clamp(level, 0, MAX_ACTIVE_LEVEL); }

std::shared_ptr<const TrackData> TrackData::unrolled(const std::shared_ptr<const TrackData>& track) {
    // Null comes back as null, so callers still have to test the result.
    if (!track || track->laps <= 1) return track;
    const TrackData& base = *track;
    // Starts as a full copy, so names, prices and looks carry over. `laps` keeps its value too:
    // unroll a catalogue record once, since unrolling the result would repeat the course again.
    auto u = std::make_shared<TrackData>(base);

    double lap_length = 0.0;
    for (const TrackSegment& s : base.segments) lap_length += s.length;

    // These still hold the copied first lap, which the loop adds again.
    u->segments.clear();
    u->zones.clear();
    u->lap_marks.clear();
    for (int lap = 0; lap < base.laps; ++lap) {
        const double offset = lap * lap_length;
        u->segments.insert(u->segments.end(), base.segments.begin(), base.segments.end());
        if (lap > 0) {
            // With a run-in of 500 and laps of 3000, the second lap is marked at 3500.
            u->lap_marks.push_back(to_packed(base.start_length + offset));
            if (!base.zones.empty()) {
                // Without this the last ground of one lap would run on into the next. In that same
                // course, dirt from 0 and sand from 1200 become dirt 0, sand 1200, dirt 3500, sand
                // 4200.
                u->zones.push_back(SurfaceZone::make(base.start_length + offset, base.zones.front().terrain_id));
            }
        }
        for (const SurfaceZone& z : base.zones) {
            // Zones of the run-in belong to the first lap only.
            if (lap == 0 || z.start_x > base.start_length) {
                u->zones.push_back(SurfaceZone::make(z.start_x + offset, z.terrain_id));
            }
        }
    }
    u->lap_length = lap_length;

    // Unlike zones, features in the run-in are repeated as well: with laps of 3000, an x of 300
    // also gives 3300.
    u->nitro_xs = repeat_per_lap(base.nitro_xs, 1, {0}, base.laps, lap_length);
    u->coin_groups = repeat_per_lap(base.coin_groups, 1, {0}, base.laps, lap_length);
    // The index lists name the fields that are positions. A prop's x is field 1, after its kind; a
    // tunnel has two, and both ends must move together. Bridge and deck lengths are distances and
    // stay the same. A new position field in a packed record has to be added to its list here.
    u->props = repeat_per_lap(base.props, PROP_STRIDE, {1}, base.laps, lap_length);
    u->tunnels = repeat_per_lap(base.tunnels, TUNNEL_STRIDE, {0, 1}, base.laps, lap_length);
    u->bridges = repeat_per_lap(base.bridges, BRIDGE_STRIDE, {0}, base.laps, lap_length);
    u->shortcuts = repeat_per_lap(base.shortcuts, SHORTCUT_STRIDE, {0}, base.laps, lap_length);
    return u;
}

}  // namespace zk
