/*
 * Checks how a player's profile is read from stored JSON, repaired and written back. Most tests
 * send text through from_dict() and look at the result, either in the fields or in the dictionary
 * that to_dict() gives. The rule behind them is that bad input never makes loading fail: a value
 * is converted, limited to its range, or replaced by its default, and an entry that makes no sense
 * is dropped. Tests that read the log set up a temporary user directory first, so the messages
 * land there.
 */
#include "save/PlayerData.h"

#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Input and expected values both go through this parser. A typing mistake in a table row therefore
// fails here and prints its text, instead of looking like a fault in the profile.
Json parsed(const std::string& text) {
    Json j;
    std::string error;
    EXPECT_TRUE(JsonText::parse(text, j, error)) << text;
    return j;
}

// The stored form of a profile, compared without regard to key order.
Json stored(const PlayerData& p) { return parsed(p.to_dict().dump()); }

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(PlayerData, FromDictRepairsEveryField) {
    struct Case {
        std::string input;    // the stored dictionary
        std::string pointer;  // where to look in the repaired profile's dictionary
        std::string expected;
    };
    // The largest signed 64-bit number, as text to be placed in the expected JSON. The input
    // 18446744073709551615 fits only an unsigned 64-bit number; cast straight to signed it would
    // become -1 and end as 0 coins instead of this limit.
    const std::string max = "9223372036854775807";
    // Numbers may arrive as text and lose their fraction, so "12.9" gives 12. A number that is too
    // large stops at the limit, but the text "1e999" falls back to the default. Booleans and
    // numbers do not stand in for each other. Upgrade levels stay within 0..20 and a suit of 12
    // becomes 8. Entries are dropped one at a time: a record without a positive time goes, while
    // its neighbours stay. The English level must match in upper case.
    const Case cases[] = {
        {R"({"player_name": ")" + repeat("ABCDEFGHIJ", 3) + R"("})", "/player_name", R"("ABCDEFGHIJABCDEFGHIJ")"},
        {R"({"player_name": ")" + repeat("\u00e9", 25) + R"("})", "/player_name", "\"" + repeat("\u00e9", 20) + "\""},
        {R"({"player_name": ""})", "/player_name", R"("")"},
        {R"({"player_name": 42})", "/player_name", R"("42")"},
        {R"({"player_name": [1]})", "/player_name", R"("Rider")"},
        {R"({"coins": -50})", "/coins", "0"},
        {R"({})", "/coins", "0"},
        {R"({"coins": 12.9})", "/coins", "12"},
        {R"({"coins": 1e300})", "/coins", max},
        {R"({"coins": 99999999999999999999})", "/coins", max},
        {R"({"coins": 18446744073709551615})", "/coins", max},
        {R"({"coins": "500"})", "/coins", "500"},
        {R"({"coins": "-5"})", "/coins", "0"},
        {R"({"coins": "12.9"})", "/coins", "12"},
        {R"({"coins": "lots"})", "/coins", "0"},
        {R"({"coins": true})", "/coins", "0"},
        {R"({"coins": "1e999"})", "/coins", "0"},
        {R"({"unlocked_vehicles": ["rookie", 5, "rookie", "falcon"]})", "/unlocked_vehicles", R"(["rookie", "falcon"])"},
        {R"({"unlocked_tracks": "valle_rojo"})", "/unlocked_tracks", "[]"},
        {R"({"selected_vehicle": 7})", "/selected_vehicle", R"("7")"},
        {R"({"selected_vehicle": null})", "/selected_vehicle", R"("rookie")"},
        {R"({"selected_track": "noche"})", "/selected_track", R"("noche")"},
        {R"({"upgrades": {"rookie": {"engine": 99, "tyres": -3, "frame": 2.7, "turbo": 1e300, "x": "a"}, "bad": 5}})",
         "/upgrades", R"({"rookie": {"engine": 20, "tyres": 0, "frame": 2, "turbo": 20}})"},
        {R"({"upgrades": {"rookie": {"engine": "3", "tyres": "44", "frame": false}}})", "/upgrades",
         R"({"rookie": {"engine": 3, "tyres": 20}})"},
        {R"({"records": {"a": {"time": 0}, "b": {"time": 61.5}, "c": "x", "d": {"time": -2}, "e": {"time": "fast"},
                         "f": {"time": 70, "vehicle": "falcon", "date": "2024-03-09"}}})",
         "/records", R"({"b": {"time": 61.5, "vehicle": "", "date": ""},
                         "f": {"time": 70.0, "vehicle": "falcon", "date": "2024-03-09"}})"},
        {R"({"records": {"a": {"time": "61.5", "vehicle": 7}, "b": {"time": "-1"}}})", "/records",
         R"({"a": {"time": 61.5, "vehicle": "7", "date": ""}})"},
        {R"({"customization": {"rookie": {"paint": -3, "suit": 12}, "x": {}, "y": 3}})", "/customization",
         R"({"rookie": {"paint": 0, "suit": 8}, "x": {"paint": 0, "suit": 0}})"},
        {R"({"stats": {"races": -4, "wins": 7, "podiums": 1e30, "extra": 3}})", "/stats",
         R"({"races": 0, "finished": 0, "crashes": 0, "coins_earned": 0, "wins": 7, "podiums": )" + max + "}"},
        {R"({"stats": [1, 2]})", "/stats/races", "0"},
        {R"({"stats": {"races": "5", "wins": "many"}})", "/stats/races", "5"},
        {R"({"customization": {"rookie": {"paint": "2", "suit": "x"}}})", "/customization",
         R"({"rookie": {"paint": 2, "suit": 0}})"},
        {R"({"settings": {"blood": "no"}})", "/settings/blood", "true"},
        {R"({"settings": {"vol_music": 1}})", "/settings/vol_music", "1.0"},
        {R"({"settings": {"vol_sfx": 1.7, "vol_env": -0.2}})", "/settings/vol_sfx", "1.0"},
        {R"({"settings": {"vol_sfx": 1.7, "vol_env": -0.2}})", "/settings/vol_env", "0.0"},
        {R"({"settings": {"vol_ui": true}})", "/settings/vol_ui", "0.9"},
        {R"({"settings": {"touch_opacity": 0.02}})", "/settings/touch_opacity", "0.1"},
        {R"({"settings": {"touch_opacity": 3}})", "/settings/touch_opacity", "1.0"},
        {R"({"settings": {"english_level": "Z9"}})", "/settings/english_level", R"("A1")"},
        {R"({"settings": {"english_level": "b2"}})", "/settings/english_level", R"("A1")"},
        {R"({"settings": {"english_level": "B2"}})", "/settings/english_level", R"("B2")"},
        {R"({"settings": {"server_address": "10.0.0.2:7000", "tutorial_done": true}})", "/settings/server_address",
         R"("10.0.0.2:7000")"},
        {R"({"settings": {"tutorial_done": 1}})", "/settings/tutorial_done", "false"},
    };
    // Each row starts from a fresh profile and looks at one place in its dictionary, so the fields
    // that a row leaves out are filled with defaults and do not affect it.
    for (const Case& c : cases) {
        const Json out = stored(PlayerData::from_dict(parsed(c.input)));
        EXPECT_EQ(out.at(Json::json_pointer(c.pointer)), parsed(c.expected)) << c.input;
    }
}

TEST(PlayerData, AValueThatDoesNotConvertIsLoggedWithItsFieldAndKeepsTheDefault) {
    // Must exist before the profile is read, because the messages checked below are written during
    // from_dict().
    test::TempUserDir user;
    const PlayerData p = PlayerData::from_dict(parsed(R"({"coins": "lots", "upgrades": {"rookie": {"engine": [3]}},
        "records": {"valle_rojo": {"time": "fast"}}, "stats": {"wins": {}}, "customization": {"rookie": {"suit": null}},
        "settings": {"blood": "no"}, "player_name": true})"));
    EXPECT_EQ(p.coins, 0);
    // The vehicle's entry stays with no upgrades in it, while a record whose time cannot be read
    // disappears as a whole. Code that looks up upgrades can thus meet an empty map.
    EXPECT_TRUE(p.upgrades.at("rookie").empty());
    EXPECT_TRUE(p.records.empty());
    EXPECT_EQ(p.player_name, "Rider");
    EXPECT_TRUE(p.settings.blood);
    const std::string log = user.log_text();
    // Each message names the full path of the field, such as upgrades.rookie.engine, so that a
    // damaged profile can be traced to the exact value. The lines are searched as parts of the
    // log, which leaves room for a time or level around them.
    for (const char* line : {"The profile's coins holds a string, not a whole number; the default stays",
                             "The profile's upgrades.rookie.engine holds an array, not a whole number",
                             "The profile's records.valle_rojo.time holds a string, not a number",
                             "The profile's stats.wins holds an object, not a whole number",
                             "The profile's customization.rookie.suit holds null, not a whole number",
                             "The profile's settings.blood holds a string, not true or false",
                             "The profile's player_name holds a boolean, not text"}) {
        EXPECT_NE(log.find(line), std::string::npos) << "expected \"" << line << "\" in:\n" << log;
    }
}

TEST(PlayerData, UnknownKeysAreDroppedAndTheKeysKeepTheirOrder) {
    const PlayerData p = PlayerData::from_dict(parsed(R"({"cheat": 1, "settings": {"god_mode": true}})"));
    std::vector<std::string> keys, setting_keys;
    // The dictionary is kept in a variable because items() refers to it; looping over the items of
    // a temporary could leave the loop reading a destroyed object. The ordered type is needed
    // here, as the comparison below is about the order of the keys as well as their names.
    const PlayerData::OrderedJson d = p.to_dict();
    for (const auto& [key, value] : d.items()) keys.push_back(key);
    for (const auto& [key, value] : d["settings"].items()) setting_keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"player_id", "player_name", "coins", "unlocked_vehicles", "selected_vehicle",
                                              "upgrades", "unlocked_tracks", "selected_track", "records", "stats",
                                              "settings", "customization"}));
    EXPECT_EQ(setting_keys, (std::vector<std::string>{"vol_master", "vol_music", "vol_sfx", "vol_engine", "vol_ui",
                                                      "vol_env", "touch_opacity", "blood", "fuel_enabled", "show_debug",
                                                      "performance_mode", "server_address", "english_level",
                                                      "tutorial_done"}));
}

TEST(PlayerData, AnInvalidOrMissingPlayerIdIsReplaced) {
    test::TempUserDir user;
    // A valid id has 24 characters from 0-9 and a-f. The bad ones each break one part of this:
    // capitals, only 23 characters, or the right length of 24 but with dots and slashes in it.
    const std::string good = "0123456789abcdef01234567";
    struct Case {
        std::string input;
        bool kept;
        bool warned;
    };
    const Case cases[] = {
        {R"({"player_id": ")" + good + R"("})", true, false},
        {R"({})", false, false},
        {R"({"player_id": ""})", false, false},
        {R"({"player_id": "0123456789ABCDEF01234567"})", false, true},
        {R"({"player_id": "0123456789abcdef0123456"})", false, true},
        {R"({"player_id": "../../0123456789abcdef01"})", false, true},
        {R"({"player_id": 12})", false, true},
    };
    for (const Case& c : cases) {
        // The counter runs on across tests, so only the difference counts. A missing or empty id
        // is normal and replaced silently; one that is present but wrong gives exactly one
        // warning.
        const int warns = Log::warn_count();
        const PlayerData p = PlayerData::from_dict(parsed(c.input));
        EXPECT_TRUE(PlayerData::is_valid_player_id(p.player_id)) << c.input << " gave " << p.player_id;
        EXPECT_EQ(p.player_id == good, c.kept) << c.input;
        EXPECT_EQ(Log::warn_count() - warns, c.warned ? 1 : 0) << c.input;
    }
}

TEST(PlayerData, NewProfilesHaveDefaultsAndTheirOwnIds) {
    const PlayerData a = PlayerData::new_profile(), b = PlayerData::new_profile();
    EXPECT_TRUE(PlayerData::is_valid_player_id(a.player_id));
    EXPECT_NE(a.player_id, b.player_id);
    // A plain PlayerData has no id. One is made only by new_profile() or from_dict(), so code that
    // needs an id has to begin with one of these.
    EXPECT_TRUE(PlayerData().player_id.empty());
    EXPECT_EQ(a.player_name, "Rider");
    EXPECT_EQ(a.selected_vehicle, "rookie");
    EXPECT_EQ(a.selected_track, "valle_rojo");
    EXPECT_EQ(a.settings, PlayerData::default_settings());
    EXPECT_EQ(a.settings.server_address, NetProtocol::default_server_address());
    // A whole dictionary that is not an object still gives a usable profile.
    const PlayerData from_list = PlayerData::from_dict(parsed("[1, 2]"));
    EXPECT_TRUE(PlayerData::is_valid_player_id(from_list.player_id));
    EXPECT_EQ(from_list.coins, 0);
}

TEST(PlayerData, AFullProfileSurvivesTheRoundTrip) {
    PlayerData p = PlayerData::new_profile();
    p.player_name = "\u00c1lvaro";
    p.coins = 4321;
    p.unlocked_vehicles = {"rookie", "falcon"};
    p.selected_vehicle = "falcon";
    // The values lie inside the ranges that reading enforces, with tyres at the upper limit of 20.
    // Anything outside would be changed on the way back and the comparison would fail for the
    // wrong reason.
    p.upgrades["falcon"] = {{"engine", 3}, {"tyres", 20}};
    p.unlocked_tracks = {"valle_rojo"};
    // The long fraction shows that a time survives being written as text and read again without
    // rounding.
    p.records["valle_rojo"] = {83.123456789, "falcon", "2024-06-01"};
    p.stats = {10, 8, 31, 2500, 3, 5};
    p.settings.vol_music = 0.35;
    p.settings.english_level = "C1";
    p.settings.performance_mode = true;
    p.customization["falcon"] = {3, 7};
    // The trip goes through real text, since stored() dumps the dictionary and parses it.
    // Comparing whole profiles means that a field missing from either to_dict() or from_dict()
    // shows up once it holds something other than its default.
    EXPECT_EQ(PlayerData::from_dict(stored(p)), p);
}

TEST(PlayerData, CoinsSaturateAndNeverGoNegative) {
    PlayerData p;
    p.coins = 100;
    // 100 - 250 would be -150, so the balance stops at 0 and the debt is not remembered.
    p.add_coins(-250);
    EXPECT_EQ(p.coins, 0);
    p.coins = INT64_MAX - 5;
    // Only 5 coins fit below the limit. Adding 1000 first and checking afterwards would overflow a
    // signed number, which C++ leaves undefined, so the room has to be checked before the
    // addition.
    p.add_coins(1000);
    EXPECT_EQ(p.coins, INT64_MAX);
}

}  // namespace
}  // namespace zk
