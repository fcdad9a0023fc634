// The player's whole saved progress and preferences. SaveManager holds the one live copy; screens
// and rules change it in place. Its dictionary form is the payload of the save file.
#pragma once

#include "engine/os/JsonText.h"
#include "save/PlayerSettings.h"
#include "save/PlayerStats.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zk {

struct PlayerData {
    using OrderedJson = nlohmann::ordered_json;

    static constexpr int SCHEMA_VERSION = 1;
    static constexpr int PLAYER_ID_BYTES = 12;  // shown as twice as many hex digits
    static constexpr int MAX_NAME_CHARS = 20;  // characters kept of a loaded name
    static constexpr int MAX_UPGRADE_LEVEL = 20;
    static constexpr int LOOK_INDEX_MAX = 8;  // the last index of the paint and suit tables

    // The best time on one base track.
    struct TrackRecord {
        double time = 0.0;  // seconds, above 0
        std::string vehicle;
        std::string date;  // local date, "YYYY-MM-DD"
        bool operator==(const TrackRecord&) const = default;
    };
    // Paint and rider suit chosen for one bike, indices into the look tables.
    struct Look {
        int paint = 0;
        int suit = 0;
        bool operator==(const Look&) const = default;
    };

    // All defaults with a fresh player id. A plain PlayerData has an empty id: the placeholder
    // that lives until the first load.
    static PlayerData new_profile();
    static PlayerSettings default_settings() { return {}; }
    // 12 cryptographically random bytes as 24 lowercase hex digits; empty, after an error line,
    // when the system's random source fails (the next load then tries again).
    static std::string new_player_id();
    static bool is_valid_player_id(const std::string& id);

    // The twelve keys of the save format, in order.
    OrderedJson to_dict() const;
    // A profile from a dictionary, with every value checked and repaired so that a damaged or
    // hand-edited save never puts bad values into the game; unknown keys are dropped.
    static PlayerData from_dict(const Json& d);

    // Coins never overflow and never go below 0.
    void add_coins(std::int64_t amount);

    bool operator==(const PlayerData&) const = default;

    std::string player_id;
    std::string player_name = "Rider";
    std::int64_t coins = 0;
    std::vector<std::string> unlocked_vehicles;
    std::string selected_vehicle = "rookie";
    std::map<std::string, std::map<std::string, int>> upgrades;  // bike id -> upgrade id -> level
    std::vector<std::string> unlocked_tracks;
    std::string selected_track = "valle_rojo";
    std::map<std::string, TrackRecord> records;  // base track id -> best time
    PlayerStats stats;
    PlayerSettings settings;
    std::map<std::string, Look> customization;  // bike id -> look
};

}  // namespace zk
