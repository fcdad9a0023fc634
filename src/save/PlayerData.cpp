#include "save/PlayerData.h"

#include "core/Log.h"
#include "core/SafeConvert.h"
#include "engine/os/Crypto.h"

#include <algorithm>
#include <limits>

namespace zk {
namespace {

constexpr const char* CTX = "PlayerData";
constexpr std::int64_t COUNT_MAX = std::numeric_limits<std::int64_t>::max();

std::string text_or(const Json& d, const char* key, std::string fallback) {
    const Json* v = SafeConvert::member(d, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

int look_index(const Json& d, const char* key) {
    return static_cast<int>(SafeConvert::member_int(d, key, 0, PlayerData::LOOK_INDEX_MAX, 0));
}

// The first `count` characters (code points) of UTF-8 text; the parser has checked the encoding.
std::string first_chars(const std::string& text, int count) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts_char = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts_char && seen++ == count) return text.substr(0, i);
    }
    return text;
}

std::vector<std::string> unique_texts(const Json& d, const char* key) {
    std::vector<std::string> out;
    const Json* list = SafeConvert::member(d, key);
    if (!list || !list->is_array()) return out;
    for (const Json& item : *list) {
        if (!item.is_string()) continue;
        std::string id = item.get<std::string>();
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
    }
    return out;
}

// The entries of a JSON object that `read` turns into values; the others are dropped, as is
// everything when `object` is not an object.
template <class T, class Read>
std::map<std::string, T> entries(const Json* object, Read read) {
    std::map<std::string, T> out;
    if (!object || !object->is_object()) return out;
    for (const auto& [name, value] : object->items()) {
        if (std::optional<T> item = read(value)) out.emplace(name, std::move(*item));
    }
    return out;
}

std::optional<int> upgrade_level(const Json& level) {
    if (!level.is_number()) return std::nullopt;
    return static_cast<int>(SafeConvert::to_int(level, 0, PlayerData::MAX_UPGRADE_LEVEL, 0));
}

std::optional<std::map<std::string, int>> bike_upgrades(const Json& levels) {
    if (!levels.is_object()) return std::nullopt;
    return entries<int>(&levels, upgrade_level);
}

std::optional<PlayerData::TrackRecord> track_record(const Json& record) {
    const Json* time = SafeConvert::member(record, "time");
    const std::optional<double> seconds = time ? SafeConvert::to_double(*time) : std::nullopt;
    if (!seconds || *seconds <= 0.0) return std::nullopt;
    return PlayerData::TrackRecord{*seconds, text_or(record, "vehicle", ""), text_or(record, "date", "")};
}

std::optional<PlayerData::Look> bike_look(const Json& look) {
    if (!look.is_object()) return std::nullopt;
    return PlayerData::Look{look_index(look, "paint"), look_index(look, "suit")};
}

// Writes a record's fields into an ordered dictionary.
class DictWriter {
public:
    template <class T>
    void field(const char* key, T& value) {
        out[key] = value;
    }
    PlayerData::OrderedJson out = PlayerData::OrderedJson::object();
};

// Takes each stored value whose type matches the field's; an integer may stand for a float.
class SettingsReader {
public:
    explicit SettingsReader(const Json& d) : _d(d) {}
    void field(const char* key, double& value) {
        const Json* v = SafeConvert::member(_d, key);
        if (const std::optional<double> number = v ? SafeConvert::to_double(*v) : std::nullopt) value = *number;
    }
    void field(const char* key, bool& value) {
        const Json* v = SafeConvert::member(_d, key);
        if (v && v->is_boolean()) value = v->get<bool>();
    }
    void field(const char* key, std::string& value) { value = text_or(_d, key, value); }

private:
    const Json& _d;
};

class StatsReader {
public:
    explicit StatsReader(const Json& d) : _d(d) {}
    void field(const char* key, std::int64_t& value) { value = SafeConvert::member_int(_d, key, 0, COUNT_MAX, 0); }

private:
    const Json& _d;
};

template <class T>
PlayerData::OrderedJson dict_of(T record) {
    DictWriter writer;
    record.visit_fields(writer);
    return writer.out;
}

}  // namespace

PlayerData PlayerData::new_profile() {
    PlayerData p;
    p.player_id = new_player_id();
    return p;
}

std::string PlayerData::new_player_id() {
    std::vector<std::uint8_t> bytes;
    if (!Crypto::random_bytes(PLAYER_ID_BYTES, bytes)) {
        Log::error("Could not make a player id: the system's random source failed", CTX);
        return "";
    }
    return Crypto::hex(bytes);
}

bool PlayerData::is_valid_player_id(const std::string& id) {
    return id.size() == 2 * PLAYER_ID_BYTES &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

PlayerData::OrderedJson PlayerData::to_dict() const {
    OrderedJson records_dict = OrderedJson::object();
    for (const auto& [track, r] : records) records_dict[track] = {{"time", r.time}, {"vehicle", r.vehicle}, {"date", r.date}};
    OrderedJson looks = OrderedJson::object();
    for (const auto& [bike, look] : customization) looks[bike] = {{"paint", look.paint}, {"suit", look.suit}};

    OrderedJson d = OrderedJson::object();
    d["player_id"] = player_id;
    d["player_name"] = player_name;
    d["coins"] = coins;
    d["unlocked_vehicles"] = unlocked_vehicles;
    d["selected_vehicle"] = selected_vehicle;
    d["upgrades"] = upgrades;
    d["unlocked_tracks"] = unlocked_tracks;
    d["selected_track"] = selected_track;
    d["records"] = std::move(records_dict);
    d["stats"] = dict_of(stats);
    d["settings"] = dict_of(settings);
    d["customization"] = std::move(looks);
    return d;
}

PlayerData PlayerData::from_dict(const Json& d) {
    PlayerData p;
    p.player_id = text_or(d, "player_id", "");
    if (!is_valid_player_id(p.player_id)) {
        // An old save without an id gains one silently; a mangled id is worth a line.
        if (!p.player_id.empty()) Log::warn("The stored player id is not valid; a new one replaces it", CTX);
        p.player_id = new_player_id();
    }
    p.player_name = first_chars(text_or(d, "player_name", p.player_name), MAX_NAME_CHARS);
    p.coins = SafeConvert::member_int(d, "coins", 0, COUNT_MAX, 0);
    p.unlocked_vehicles = unique_texts(d, "unlocked_vehicles");
    p.selected_vehicle = text_or(d, "selected_vehicle", p.selected_vehicle);
    p.upgrades = entries<std::map<std::string, int>>(SafeConvert::member(d, "upgrades"), bike_upgrades);
    p.unlocked_tracks = unique_texts(d, "unlocked_tracks");
    p.selected_track = text_or(d, "selected_track", p.selected_track);
    p.records = entries<TrackRecord>(SafeConvert::member(d, "records"), track_record);
    p.customization = entries<Look>(SafeConvert::member(d, "customization"), bike_look);
    if (const Json* stats = SafeConvert::member(d, "stats"); stats && stats->is_object()) {
        StatsReader reader(*stats);
        p.stats.visit_fields(reader);
    }
    if (const Json* settings = SafeConvert::member(d, "settings"); settings && settings->is_object()) {
        SettingsReader reader(*settings);
        p.settings.visit_fields(reader);
        p.settings.repair();
    }
    return p;
}

void PlayerData::add_coins(std::int64_t amount) { coins = SafeConvert::add_count(coins, amount); }

}  // namespace zk
