// One track: identity and price, hazards and look, and its course of segments, zones and features.
#pragma once

#include "data/CourseLimits.h"
#include "data/SurfaceZone.h"
#include "data/TrackSegment.h"
#include "engine/math/Color.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct TrackData {
    static constexpr std::string_view CLASS_NAME = "TrackData";

    // Values per record of the packed feature arrays; integer fields are stored as floats.
    static constexpr int PROP_STRIDE = 6;      // kind, x, height, scale, patrol, min_level
    static constexpr int TUNNEL_STRIDE = 3;    // x0, x1, min_level
    static constexpr int BRIDGE_STRIDE = 3;    // x0, length, min_level
    static constexpr int SHORTCUT_STRIDE = 4;  // lip x, deck length, drop, min_level
    static constexpr int MAX_ACTIVE_LEVEL = CourseLimits::MAX_LEVEL;

    // The ranges a content file's values keep (check); the course's own are CourseLimits.
    static constexpr int MAX_DIFFICULTY = 5;  // stars
    static constexpr int MAX_LAPS = 10;
    static constexpr std::size_t MAX_SEGMENTS = 1000;
    static constexpr std::size_t MAX_ZONES = 200;
    static constexpr std::size_t MAX_PACKED_ENTRIES = 1000;  // per packed array
    static constexpr double MAX_WIND = 1000.0;
    static constexpr double MAX_FUEL_DRAIN = 10.0;
    static constexpr double MIN_GRAVITY_SCALE = 0.05;
    static constexpr double MAX_GRAVITY_SCALE = 2.0;
    static constexpr double MAX_PAR_TIME = 3600.0;  // s
    static constexpr double MIN_CHECKPOINT_SPACING = 500.0;
    static constexpr int MAX_COINS_PER_GROUP = 50;
    static constexpr double MAX_COIN_SPACING = 1000.0;
    static constexpr int MAX_PROP_KIND = 99;
    static constexpr double MAX_PROP_SCALE = 20.0;

    // Kinds of the packed props: world props below FIRST_LANDMARK, landmarks from it on.
    enum class PropKind {
        WINDMILL = 0,
        FERRIS = 1,
        PLANE = 2,
        GHOST = 3,
        SLEIGH = 4,
        PUMPKIN_LIGHT = 5,
        JELLY = 6,
        SHIP = 10,
        PYRAMID = 11,
        ARCH = 12,
        TEMPLE = 13,
        GEARS = 14,
        CRYSTALS = 15,
        VOLCANO = 16,
        TORII = 17,
        PAGODA = 18,
        BAOBAB = 19,
        CABIN = 20,
    };
    static constexpr int FIRST_LANDMARK = 10;

    std::string id = "valle_rojo";
    std::string display_name = "Red Valley";
    std::string description;
    int difficulty = 1;
    int unlock_cost = 0;
    bool unlocked_by_default = false;
    std::string requires_track;  // must be finished once before this one can be bought
    int order = 0;

    // Hazards
    double wind = 0.0;
    double fuel_drain = 0.0;
    double gravity_scale = 1.0;
    int reward_coins = 150;
    double par_time = 100.0;  // s
    std::string music_id;
    std::string ambient_id;
    std::string biome = "valle";
    double mountain = 0.0;      // px
    double lap_length = 0.0;    // px; only in an unrolled copy
    std::vector<float> lap_marks;  // x where each lap after the first begins; only in an unrolled copy
    int required_cc = 0;
    int laps = 1;
    std::string underground = "stones";

    // Profile
    std::vector<TrackSegment> segments;
    std::vector<SurfaceZone> zones;
    double start_length = 500.0;
    double end_length = 600.0;
    double checkpoint_spacing = 5000.0;

    // Coins
    std::vector<float> coin_groups;
    int coins_per_group = 5;
    double coin_spacing = 48.0;
    double coin_height = 80.0;
    std::vector<float> nitro_xs;
    double nitro_height = 120.0;

    // Shortcuts
    std::vector<float> shortcuts;
    double shortcut_gap = 450.0;

    // Bridges
    std::vector<float> bridges;
    std::string card_image;

    // Tunnels
    std::vector<float> tunnels;

    // Props
    std::vector<float> props;
    Color prop_tint{0.85, 0.8, 0.9};

    // Ambience
    Color sky_top{0.36, 0.6, 0.86};
    Color sky_bottom{0.98, 0.82, 0.62};
    Color far_color{0.74, 0.5, 0.45};
    Color near_color{0.62, 0.36, 0.34};
    Color water_color{0.38, 0.55, 0.62, 0.72};

    bool operator==(const TrackData&) const = default;

    // Refuses values that would leave the game undefined: out of their ranges, or a course that
    // unrolls past CourseLimits::MAX_LENGTH.
    bool check(std::string& why) const;

    double total_length() const;
    double finish_x() const;

    // An integer of the record kept as a float (a packed entry's level or kind, an x in a node
    // name): its whole part, toward zero; a value beyond the int range saturates.
    static int whole(double value);

    // The level gate (0..4) deciding which segments are built in full and which features are placed.
    static int active_level();
    static void set_active_level(int level);  // clamped to 0..4

    // The laps laid one after the other as one course. One lap gives back the same record, so the
    // catalogue's copy is never changed through it; more laps give a fresh copy.
    static std::shared_ptr<const TrackData> unrolled(const std::shared_ptr<const TrackData>& track);

    template <class V>
    void visit_fields(V& v) {
        v.field("id", id);
        v.field("display_name", display_name);
        v.field("description", description);
        v.field("difficulty", difficulty);
        v.field("unlock_cost", unlock_cost);
        v.field("unlocked_by_default", unlocked_by_default);
        v.field("requires_track", requires_track);
        v.field("order", order);
        v.field("wind", wind);
        v.field("fuel_drain", fuel_drain);
        v.field("gravity_scale", gravity_scale);
        v.field("reward_coins", reward_coins);
        v.field("par_time", par_time);
        v.field("music_id", music_id);
        v.field("ambient_id", ambient_id);
        v.field("biome", biome);
        v.field("mountain", mountain);
        v.field("lap_length", lap_length);
        v.field("lap_marks", lap_marks);
        v.field("required_cc", required_cc);
        v.field("laps", laps);
        v.field("underground", underground);
        v.field("segments", segments);
        v.field("zones", zones);
        v.field("start_length", start_length);
        v.field("end_length", end_length);
        v.field("checkpoint_spacing", checkpoint_spacing);
        v.field("coin_groups", coin_groups);
        v.field("coins_per_group", coins_per_group);
        v.field("coin_spacing", coin_spacing);
        v.field("coin_height", coin_height);
        v.field("nitro_xs", nitro_xs);
        v.field("nitro_height", nitro_height);
        v.field("shortcuts", shortcuts);
        v.field("shortcut_gap", shortcut_gap);
        v.field("bridges", bridges);
        v.field("card_image", card_image);
        v.field("tunnels", tunnels);
        v.field("props", props);
        v.field("prop_tint", prop_tint);
        v.field("sky_top", sky_top);
        v.field("sky_bottom", sky_bottom);
        v.field("far_color", far_color);
        v.field("near_color", near_color);
        v.field("water_color", water_color);
    }
};

}  // namespace zk
