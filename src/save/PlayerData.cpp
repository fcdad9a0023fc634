/*
 * Turns a profile into an ordered dictionary and back. from_dict starts from a default PlayerData
 * and replaces a field only where the stored value converts, so one damaged value costs at most
 * its own entry and not the profile. Stats and settings pass through visit_fields in both
 * directions: the same list of keys drives DictWriter when saving and the two reader classes when
 * loading. Unlock lists and selections are not compared with the catalogue here; SaveManager's
 * ensure_defaults does that after a load.
 */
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

// "a string", "an array", "null": what a log line says a value is.
std::string kind_of(const Json& value) {
    const std::string name = value.type_name();
    if (value.is_null()) return name;
    return (name.front() == 'a' || name.front() == 'o' ? "an " : "a ") + name;
}

// A stored value that does not convert to its field's type: the field keeps its default.
void not_converted(const std::string& field, const Json& value, const char* wanted) {
    Log::warn(Log::fmt("The profile's %s holds %s, not %s; the default stays", field.c_str(), kind_of(value).c_str(), wanted),
              CTX);
}

std::string path_of(const std::string& parent, const std::string& key) { return parent + "." + key; }

// Each value is converted to its field's type where it converts (a level "3", a time "61.5", a
// name 12); the readers below give nothing, after a warning naming the field, where it does not.
std::optional<std::int64_t> int_value(const Json& v, const std::string& field, std::int64_t lo, std::int64_t hi) {
    const std::optional<Json> number = SafeConvert::as_number(v);
    if (!number) {
        not_converted(field, v, "a whole number");
        return std::nullopt;
    }
    return SafeConvert::to_int(*number, lo, hi, lo);
}

std::optional<double> float_value(const Json& v, const std::string& field) {
    const std::optional<Json> number = SafeConvert::as_number(v);
    if (!number) {
        not_converted(field, v, "a number");
        return std::nullopt;
    }
    return number->get<double>();
}

std::optional<std::string> text_value(const Json& v, const std::string& field) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    not_converted(field, v, "text");
    return std::nullopt;
}

// A member of `d` by the readers above; `fallback` when it is absent or does not convert.
std::int64_t int_member(const Json& d, const char* key, const std::string& field, std::int64_t lo, std::int64_t hi,
                        std::int64_t fallback) {
    const Json* v = SafeConvert::member(d, key);
    // An absent member gives the fallback silently, as in a save older than the field; one that
    // does not convert gives it after int_value's warning.
    return v ? int_value(*v, field, lo, hi).value_or(fallback) : fallback;
}

std::string text_member(const Json& d, const char* key, const std::string& field, std::string fallback) {
    const Json* v = SafeConvert::member(d, key);
    return v ? text_value(*v, field).value_or(std::move(fallback)) : fallback;
}

// The first `count` characters (code points) of UTF-8 text; the parser has checked the encoding.
std::string first_chars(const std::string& text, int count) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, all others start one. With count 2,
        // "añb" is the bytes 61 C3 B1 62: 61 and C3 bring seen to 2, B1 is passed over, and 62
        // would start a third character, so the first three bytes, "añ", are returned.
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
        // A later duplicate is dropped and the first keeps its place: ["a", "b", "a"] becomes
        // ["a", "b"].
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
    }
    return out;
}

// The entries of the JSON object under `key` that `read` turns into values; the others are
// dropped, as is everything when it is not an object. `read` gets the entry's field name.
template <class T, class Read>
std::map<std::string, T> entries(const Json& d, const char* key, Read read) {
    std::map<std::string, T> out;
    const Json* object = SafeConvert::member(d, key);
    if (!object || !object->is_object()) return out;
    for (const auto& [name, value] : object->items()) {
        // The field name carries the path into the warnings: a bad time for valle_rojo is reported
        // as records.valle_rojo.time.
        if (std::optional<T> item = read(value, path_of(key, name))) out.emplace(name, std::move(*item));
    }
    return out;
}

std::optional<std::map<std::string, int>> bike_upgrades(const Json& levels, const std::string& field) {
    if (!levels.is_object()) return std::nullopt;
    std::map<std::string, int> out;
    for (const auto& [upgrade, level] : levels.items()) {
        // A level that does not convert drops only its own upgrade and the bike keeps the rest; an
        // entry that is no object drops the whole bike.
        if (const auto n = int_value(level, path_of(field, upgrade), 0, PlayerData::MAX_UPGRADE_LEVEL)) {
            out.emplace(upgrade, static_cast<int>(*n));
        }
    }
    return out;
}

std::optional<PlayerData::TrackRecord> track_record(const Json& record, const std::string& field) {
    const Json* time = SafeConvert::member(record, "time");
    const std::optional<double> seconds = time ? float_value(*time, path_of(field, "time")) : std::nullopt;
    // Without a positive time the whole entry goes, since a best time of 0 could never be beaten.
    // A missing vehicle or date does not cost the record: it becomes empty text.
    if (!seconds || *seconds <= 0.0) return std::nullopt;
    return PlayerData::TrackRecord{*seconds, text_member(record, "vehicle", path_of(field, "vehicle"), ""),
                                   text_member(record, "date", path_of(field, "date"), "")};
}

std::optional<PlayerData::Look> bike_look(const Json& look, const std::string& field) {
    if (!look.is_object()) return std::nullopt;
    const auto index = [&](const char* key) {
        // A missing or unusable index becomes 0, the default, so a damaged suit does not cost the
        // bike its paint.
        return static_cast<int>(int_member(look, key, path_of(field, key), 0, PlayerData::LOOK_INDEX_MAX, 0));
    };
    return PlayerData::Look{index("paint"), index("suit")};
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

// Takes each stored value whose type matches the field's; an integer may stand for a float. Any
// other value is not converted: the setting keeps its default.
class SettingsReader {
public:
    explicit SettingsReader(const Json& d) : _d(d) {}
    void field(const char* key, double& value) {
        if (const Json* v = SafeConvert::member(_d, key)) take(key, *v, SafeConvert::to_double(*v), value, "a number");
    }
    void field(const char* key, bool& value) {
        if (const Json* v = SafeConvert::member(_d, key)) {
            take(key, *v, v->is_boolean() ? std::optional<bool>(v->get<bool>()) : std::nullopt, value, "true or false");
        }
    }
    void field(const char* key, std::string& value) {
        if (const Json* v = SafeConvert::member(_d, key)) {
            take(key, *v, v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt, value, "text");
        }
    }

private:
    template <class T>
    static void take(const char* key, const Json& stored, std::optional<T> read, T& value, const char* wanted) {
        // Without a converted value the target is not touched, so it still holds the default from
        // its member initialiser.
        if (read) {
            value = std::move(*read);
        } else {
            not_converted(path_of("settings", key), stored, wanted);
        }
    }

    const Json& _d;
};

// Counts are read more loosely than settings: through int_member a stored text "3" becomes 3,
// where the settings demand the matching type.
class StatsReader {
public:
    explicit StatsReader(const Json& d) : _d(d) {}
    void field(const char* key, std::int64_t& value) {
        value = int_member(_d, key, path_of("stats", key), 0, COUNT_MAX, 0);
    }

private:
    const Json& _d;
};

// Takes a copy because visit_fields is not const and hands out mutable references, while to_dict
// is const and could not call it on its own members.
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
    // Only lowercase digits pass, as new_player_id makes them: 12 bytes give 24 digits. The same
    // id in capitals is invalid, and from_dict replaces it.
    return id.size() == 2 * PLAYER_ID_BYTES &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The std::map members iterate in key order and the ordered dictionary keeps insertion order, so
// equal profiles give the same dictionary whatever order their map entries were added in.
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
    // The defaults come from the member initialisers; passing p's own fields as fallbacks below
    // keeps them written in one place.
    PlayerData p;
    p.player_id = text_member(d, "player_id", "player_id", "");
    if (!is_valid_player_id(p.player_id)) {
        // An old save without an id gains one silently; a mangled id is worth a line.
        if (!p.player_id.empty()) Log::warn("The stored player id is not valid; a new one replaces it", CTX);
        p.player_id = new_player_id();
    }
    // The cut counts code points, so the name may take more than MAX_NAME_CHARS bytes, and a
    // letter with a separate combining accent counts as two.
    p.player_name = first_chars(text_member(d, "player_name", "player_name", p.player_name), MAX_NAME_CHARS);
    p.coins = int_member(d, "coins", "coins", 0, COUNT_MAX, 0);
    // The lists may come back empty and a selected id may name something not owned; SaveManager
    // runs ensure_defaults on the result before it announces the profile.
    p.unlocked_vehicles = unique_texts(d, "unlocked_vehicles");
    p.selected_vehicle = text_member(d, "selected_vehicle", "selected_vehicle", p.selected_vehicle);
    p.upgrades = entries<std::map<std::string, int>>(d, "upgrades", bike_upgrades);
    p.unlocked_tracks = unique_texts(d, "unlocked_tracks");
    p.selected_track = text_member(d, "selected_track", "selected_track", p.selected_track);
    p.records = entries<TrackRecord>(d, "records", track_record);
    p.customization = entries<Look>(d, "customization", bike_look);
    if (const Json* stats = SafeConvert::member(d, "stats"); stats && stats->is_object()) {
        StatsReader reader(*stats);
        p.stats.visit_fields(reader);
    }
    if (const Json* settings = SafeConvert::member(d, "settings"); settings && settings->is_object()) {
        SettingsReader reader(*settings);
        p.settings.visit_fields(reader);
        // Reading checks types only, so a volume of 5 gets this far. The repair must follow the
        // visit, which would otherwise put such values back.
        p.settings.repair();
    }
    return p;
}

void PlayerData::add_coins(std::int64_t amount) { coins = SafeConvert::add_count(coins, amount); }

}  // namespace zk
