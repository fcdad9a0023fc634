/*
 * Checks the rules by which a player's profile changes: buying and selecting bikes and tracks,
 * buying upgrades, the cc gate, and booking local and online race results. The manager's calls are
 * static and work on the PlayerData passed in, so each test sets up a profile, makes a call and
 * reads the profile back. Purchases, selections and the gate answer with ok or an error text, and
 * a refused purchase must leave the profile as it was. A record set by a local result is also what
 * opens a track that requires it, which ties the booking tests to the track tests.
 */
#include "progression/ProgressionManager.h"

#include "progression/UpgradeManager.h"
#include "support/TempContent.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <regex>
#include <string>

namespace zk {
namespace {

using TrackState = ProgressionManager::TrackState;

// Gives each test a small catalogue and a profile that owns one bike and one track. The manager is
// not handed a catalogue, so the upgrades it counts and the bike names it quotes come from the
// records written here.
class ProgressionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"engine", "exhaust", "frame"}) {
            UpgradeData u;
            u.id = id;
            u.mods = {{"engine_torque", 0.05}};
            content.write_record("upgrades", std::string(id) + ".json", u);
        }
        // In the catalogue so that a refusal can quote its display name, "Falcon", in place of its
        // id.
        VehicleData falcon = bike("falcon", 900);
        falcon.display_name = "Falcon";
        content.write_record("vehicles", "falcon.json", falcon);
        player.unlocked_vehicles = {"rookie"};
        player.unlocked_tracks = {"valle_rojo"};
    }
    static VehicleData bike(const std::string& id, int price = 0) {
        VehicleData v;
        v.id = id;
        v.display_name = id == "rookie" ? "Rookie" : id;
        v.price = price;
        return v;
    }
    static TrackData track(const std::string& id, int cost = 0, const std::string& requires_track = "") {
        TrackData t;
        t.id = id;
        t.unlock_cost = cost;
        t.requires_track = requires_track;
        return t;
    }

    test::TempUserDir user;
    test::TempContent content;
    PlayerData player;
};

TEST_F(ProgressionManagerTest, BuyingABikeRefusesWithTheFirstFailingCheck) {
    struct Case {
        VehicleData v;
        std::int64_t coins;
        std::int64_t podiums;
        std::string error;
    };
    VehicleData needs_falcon = bike("hornet", 50), needs_ghost = bike("wasp", 50), needs_podiums = bike("titan", 100);
    needs_falcon.requires_vehicle = "falcon";
    needs_ghost.requires_vehicle = "ghost";
    needs_podiums.podiums_needed = 3;
    // The first row fails two checks, being owned and too dear (10 of 100000 coins), and ownership
    // has to win. The last row shows that the price is read from the record passed in: it says
    // 100, while the falcon in the catalogue costs 900.
    const Case cases[] = {
        {bike("rookie", 100000), 10, 0, "You already own this bike"},
        {needs_falcon, 1000, 0, "Buy Falcon first"},
        {needs_ghost, 1000, 0, "Buy ghost first"},  // not in the catalogue: named by its id
        {needs_podiums, 1000, 1, "You need more podiums (1/3)"},
        {bike("falcon", 100), 90, 0, "Not enough coins (90/100)"},
    };
    for (const Case& c : cases) {
        PlayerData p = player;
        p.coins = c.coins;
        p.stats.podiums = c.podiums;
        // A copy of the whole profile, so a partial change such as coins taken without the bike
        // being added would show up in the comparison.
        const PlayerData before = p;
        const ProgressionManager::RuleResult r = ProgressionManager::buy_vehicle(p, c.v);
        EXPECT_FALSE(r.ok) << c.v.id;
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(p, before) << "a refusal changes nothing";
    }

    player.coins = 1000;
    // Exactly the number needed, so the podium limit is inclusive.
    player.stats.podiums = 3;
    const auto r = ProgressionManager::buy_vehicle(player, needs_podiums);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(player.coins, 900);
    EXPECT_EQ(player.unlocked_vehicles, (std::vector<std::string>{"rookie", "titan"}));
    EXPECT_EQ(player.selected_vehicle, "rookie") << "buying does not select";
}

TEST_F(ProgressionManagerTest, SelectingNeedsOwnership) {
    // An existing but unowned bike is refused, and the selection stays on the default "rookie".
    EXPECT_EQ(ProgressionManager::select_vehicle(player, "falcon").error, "Bike locked");
    EXPECT_EQ(ProgressionManager::select_track(player, "noche").error, "Track locked");
    EXPECT_EQ(player.selected_vehicle, "rookie");
    player.unlocked_vehicles.push_back("falcon");
    EXPECT_TRUE(ProgressionManager::select_vehicle(player, "falcon").ok);
    EXPECT_EQ(player.selected_vehicle, "falcon");
    EXPECT_TRUE(ProgressionManager::select_track(player, "valle_rojo").ok);
}

TEST_F(ProgressionManagerTest, EffectiveCcCountsOnlyCatalogueLevelsAsTheStatsDo) {
    struct Case {
        std::map<std::string, int> levels;
        int cc;
    };
    // Each counted level adds 1.2 % of the base cc: 3 + 2 + 5 levels give 250 × 1.12 = 280. Levels
    // are clamped to 0..5 one by one before they are summed, so -20 counts as 0 instead of eating
    // into the exhaust's 5 (250 × 1.06 = 265), and two INT_MAX levels make 10 without overflowing.
    const Case cases[] = {
        {{}, 250},
        {{{"engine", 3}, {"exhaust", 2}, {"frame", 5}}, 280},
        {{{"engine", 1}}, 253},                          // 253.0
        {{{"engine", 9}, {"exhaust", 5}}, 280},          // max level 5
        {{{"engine", -20}, {"exhaust", 5}}, 265},
        {{{"turbo", 20}, {"nitro_kit", 20}}, 250},       // not upgrades of the catalogue
        {{{"engine", INT_MAX}, {"frame", INT_MAX}}, 280},
    };
    VehicleData v = bike("rookie");
    v.displacement_cc = 250;
    for (const Case& c : cases) {
        player.upgrades["rookie"] = c.levels;
        EXPECT_EQ(ProgressionManager::effective_cc(player, v), c.cc) << testing::PrintToString(c.levels);
    }
    v.displacement_cc = 125;
    player.upgrades["rookie"] = {{"engine", 1}};  // 126.5 rounds up
    EXPECT_EQ(ProgressionManager::effective_cc(player, v), 127);
}

TEST_F(ProgressionManagerTest, TheCcGateNamesTrackBikeAndBothNumbers) {
    VehicleData v = bike("rookie");
    v.displacement_cc = 250;
    player.upgrades["rookie"] = {{"engine", 3}, {"exhaust", 2}, {"frame", 5}};
    TrackData t = track("valle_rojo");
    t.display_name = "Red Valley";
    // One more than the 280 cc the upgraded bike reaches; the gate compares the effective value,
    // not the 250 in the record. Equality passes, as the second check shows.
    t.required_cc = 281;
    EXPECT_EQ(ProgressionManager::can_race(player, t, v).error,
              "Red Valley needs 281 cc and your Rookie has 280. Upgrade it or buy a bigger bike.");
    t.required_cc = 280;
    EXPECT_TRUE(ProgressionManager::can_race(player, t, v).ok);
}

TEST_F(ProgressionManagerTest, BuyingUpgradesStepsThroughTheCostsToMaxLevel) {
    UpgradeData engine;
    engine.id = "engine";  // costs 200, 400, 700, 1100, 1600
    EXPECT_EQ(ProgressionManager::buy_upgrade(player, "falcon", engine).error, "You need the bike first");
    // Enough for no level at all: the first one costs 200.
    player.coins = 150;
    EXPECT_EQ(ProgressionManager::buy_upgrade(player, "rookie", engine).error, "Not enough coins (150/200)");
    EXPECT_TRUE(player.upgrades.empty()) << "a refusal stores nothing";

    // Exactly the sum of the five costs, 200 + 400 + 700 + 1100 + 1600, so a wrong price at one
    // step leaves a balance other than 0 or fails a purchase early.
    player.coins = 4000;
    for (int level = 1; level <= 5; ++level) {
        ASSERT_TRUE(ProgressionManager::buy_upgrade(player, "rookie", engine).ok) << level;
        EXPECT_EQ(ProgressionManager::upgrade_level(player, "rookie", "engine"), level);
    }
    EXPECT_EQ(player.coins, 0);
    // The balance is 0 here, so this also fixes the order of the checks: the level is judged
    // before the coins.
    EXPECT_EQ(ProgressionManager::buy_upgrade(player, "rookie", engine).error, "Max level");
    // A negative level has no price to look up and is refused like a finished upgrade, rather than
    // being sold or raised to 0.
    player.upgrades["rookie"]["engine"] = -1;  // only an in-memory mistake can hold this
    EXPECT_EQ(ProgressionManager::buy_upgrade(player, "rookie", engine).error, "Max level");
}

TEST_F(ProgressionManagerTest, UpgradeLevelsAreTheStoredOnesAndFeedTheStats) {
    // A bike without upgrades yields an empty map, and the lookup must not insert an entry for it:
    // a profile that was merely asked about would otherwise differ from one that was not.
    EXPECT_TRUE(ProgressionManager::upgrade_levels(player, "rookie").empty());
    EXPECT_TRUE(player.upgrades.empty()) << "asking stores nothing";
    player.upgrades["rookie"] = {{"engine", 2}};
    // Compares addresses: the caller gets a reference to the stored map, so it sees later changes
    // and must not outlive the profile.
    EXPECT_EQ(&ProgressionManager::upgrade_levels(player, "rookie"), &player.upgrades["rookie"]);
    EXPECT_EQ(ProgressionManager::upgrade_level(player, "rookie", "frame"), 0);
    const VehicleData v = bike("rookie");
    // Both paths must agree, since the manager's stats are those of UpgradeManager for the stored
    // levels. The next check rules out that both ignore the upgrade.
    EXPECT_DOUBLE_EQ(ProgressionManager::build_stats(player, v).engine_torque,
                     UpgradeManager::build_stats(v, {{"engine", 2}}).engine_torque);
    EXPECT_GT(ProgressionManager::build_stats(player, v).engine_torque, VehicleStats::from_data(v).engine_torque);
}

TEST_F(ProgressionManagerTest, TracksUnlockAfterTheRequiredOneHasARecord) {
    // Two conditions guard this track: a record on valle_rojo and 500 coins. The player has coins
    // enough from the start, so the first refusals can come from the missing record alone.
    const TrackData noche = track("noche", 500, "valle_rojo");
    const TrackData valle = track("valle_rojo", 0);
    player.coins = 1000;
    EXPECT_EQ(ProgressionManager::track_state(player, valle), TrackState::UNLOCKED);
    EXPECT_EQ(ProgressionManager::buy_track(player, valle).error, "Already unlocked");
    EXPECT_EQ(ProgressionManager::track_state(player, noche), TrackState::LOCKED);
    EXPECT_EQ(ProgressionManager::buy_track(player, noche).error, "Finish the required track first");

    RaceResult training;
    training.finished = true;
    training.time = 80.0;
    // The last argument marks training. It is left out in the second call, where the same time of
    // 80 s does set a record and so opens the next track.
    ProgressionManager::apply_race_result(player, valle, training, {}, true);
    EXPECT_EQ(ProgressionManager::track_state(player, noche), TrackState::LOCKED) << "training sets no record";

    RaceResult race = training;
    ProgressionManager::apply_race_result(player, valle, race, {});
    EXPECT_EQ(ProgressionManager::track_state(player, noche), TrackState::BUYABLE);
    // One coin short. The requirement is met by now, so the refusal moves on to the price.
    player.coins = 499;
    EXPECT_EQ(ProgressionManager::buy_track(player, noche).error, "Not enough coins (499/500)");
    player.coins = 600;
    EXPECT_TRUE(ProgressionManager::buy_track(player, noche).ok);
    EXPECT_EQ(player.coins, 100);
    EXPECT_EQ(player.unlocked_tracks, (std::vector<std::string>{"valle_rojo", "noche"}));
    EXPECT_EQ(player.selected_track, "valle_rojo");
}

TEST_F(ProgressionManagerTest, ARaceResultBooksCoinsStatsAndRecords) {
    struct Case {
        const char* name;
        bool finished;
        int players, position;
        bool training;
        double time;
        double stored;  // 0: no record yet
        std::int64_t wins, podiums;
        bool new_record;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A win needs first place and more than one player, a podium a place up to 3 in such a race.
    // Training still counts the win but neither podium nor record. A record needs a finished,
    // finite time that is strictly lower than the stored one, or no stored one: 89.99 beats 90.0,
    // another 90.0 does not. An unfinished race takes nothing from its first place or its 50 s.
    const Case cases[] = {
        {"first record", true, 4, 2, false, 90.0, 0.0, 0, 1, true},
        {"faster", true, 4, 1, false, 89.99, 90.0, 1, 1, true},
        {"equal time is no record", true, 4, 3, false, 90.0, 90.0, 0, 1, false},
        {"slower", true, 4, 4, false, 95.0, 90.0, 0, 0, false},
        {"solo never wins", true, 1, 1, false, 95.0, 0.0, 0, 0, true},
        {"training: no podium, no record", true, 4, 1, true, 80.0, 90.0, 1, 0, false},
        {"not finished", false, 4, 1, false, 50.0, 90.0, 0, 0, false},
        {"a time that cannot load back", true, 4, 5, false, inf, 0.0, 0, 0, false},
    };
    const TrackData valle = track("valle_rojo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData p = player;
        p.coins = 40;
        // Starts above zero so that adding can be told from overwriting: 1 + 3 crashes make 4, as
        // 40 + 160 coins make 200.
        p.stats.crashes = 1;
        if (c.stored > 0.0) p.records["valle_rojo"] = {c.stored, "rookie", "2020-01-01"};
        RaceResult r;
        r.vehicle_id = "falcon";
        r.finished = c.finished;
        r.players = c.players;
        r.position = c.position;
        r.time = c.time;
        r.crashes = 3;
        // Only "total" is paid out. Adding up the entries would book 260 coins instead of 160.
        ProgressionManager::apply_race_result(p, valle, r, {{"finish", 100}, {"total", 160}}, c.training);
        EXPECT_EQ(r.reward_coins, 160);
        EXPECT_EQ(p.coins, 200);
        EXPECT_EQ(p.stats.races, 1);
        EXPECT_EQ(p.stats.crashes, 4);
        EXPECT_EQ(p.stats.coins_earned, 160);
        EXPECT_EQ(p.stats.finished, c.finished ? 1 : 0);
        EXPECT_EQ(p.stats.wins, c.wins);
        EXPECT_EQ(p.stats.podiums, c.podiums);
        // Holds the time that stood before this race, even when the race has just replaced it, and
        // 0 when there was none.
        EXPECT_EQ(r.previous_record, c.stored);
        EXPECT_EQ(r.new_record, c.new_record);
        const auto record = p.records.find("valle_rojo");
        // Three outcomes: a new record carries this race's time, bike and date; a stored one that
        // was not beaten keeps its time; without either, no entry may appear. The ASSERT guards
        // the iterator before it is dereferenced.
        if (c.new_record) {
            ASSERT_NE(record, p.records.end());
            EXPECT_EQ(record->second.time, c.time);
            EXPECT_EQ(record->second.vehicle, "falcon");
            EXPECT_TRUE(std::regex_match(record->second.date, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << record->second.date;
        } else if (c.stored > 0.0) {
            EXPECT_EQ(record->second.time, c.stored);
        } else {
            EXPECT_EQ(record, p.records.end());
        }
    }
    // A breakdown without "total" pays nothing; the 100 under "finish" does not stand in for it.
    RaceResult no_total;
    ProgressionManager::apply_race_result(player, valle, no_total, {{"finish", 100}});
    EXPECT_EQ(no_total.reward_coins, 0);
    EXPECT_EQ(player.coins, 0);
}

TEST_F(ProgressionManagerTest, AnOnlineResultNeverMakesACounterNegative) {
    struct Case {
        const char* entry;
        int players;
        int added;
        std::int64_t crashes, finished, wins, podiums;
    };
    // The entry comes as loose JSON, so wrong types and ranges are expected. Negative totals and
    // crashes count as 0, and a total of 1e300 is cut to INT_MAX. A reward that is not an object
    // or a "finished" that is not a boolean counts as absent, and without a position there is
    // neither win nor podium. Even an empty array books one race.
    const Case cases[] = {
        {R"({"reward": {"total": 120}, "crashes": 2, "finished": true, "position": 1})", 4, 120, 2, 1, 1, 1},
        {R"({"reward": {"total": -300}, "crashes": -5, "finished": true, "position": 3})", 4, 0, 0, 1, 0, 1},
        {R"({"reward": {"total": 1e300}, "finished": true, "position": 4})", 4, INT_MAX, 0, 1, 0, 0},
        {R"({"reward": 50, "finished": "yes", "position": 1})", 4, 0, 0, 0, 0, 0},
        {R"({"finished": true, "position": 1})", 1, 0, 0, 1, 0, 0},
        {R"({"finished": true})", 4, 0, 0, 1, 0, 0},
        {R"([])", 4, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        PlayerData p = player;
        p.coins = 10;
        Json entry;
        std::string error;
        ASSERT_TRUE(JsonText::parse(c.entry, entry, error));
        EXPECT_EQ(ProgressionManager::apply_online_result(p, entry, c.players), c.added);
        // Widened before adding, because 10 + INT_MAX would overflow an int.
        EXPECT_EQ(p.coins, 10 + static_cast<std::int64_t>(c.added));
        EXPECT_EQ(p.stats.races, 1);
        EXPECT_EQ(p.stats.coins_earned, c.added);
        EXPECT_EQ(p.stats.crashes, c.crashes);
        EXPECT_EQ(p.stats.finished, c.finished);
        EXPECT_EQ(p.stats.wins, c.wins);
        EXPECT_EQ(p.stats.podiums, c.podiums);
        EXPECT_TRUE(p.records.empty());
    }
    // One below the limit, so adding 500 would overflow the signed balance if it were not capped
    // first.
    player.coins = std::numeric_limits<std::int64_t>::max() - 1;
    ProgressionManager::apply_online_result(player, Json{{"reward", {{"total", 500}}}}, 2);
    EXPECT_EQ(player.coins, std::numeric_limits<std::int64_t>::max()) << "coins saturate";
}

}  // namespace
}  // namespace zk
