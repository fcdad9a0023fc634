// The offline outcome table: what a finish is worth in a normal race, a race lost by missed
// letters, training, and with the word step's bonus, carried through the profile's books.
#include "race/OfflineOutcome.h"

#include "data/TrackData.h"
#include "progression/ProgressionManager.h"
#include "save/PlayerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// par 100 s and 100 coins at 125 cc: the field runs 86 to 119 s, the multiplier is 1.
TrackData hill() {
    TrackData t;
    t.id = "hill";
    t.par_time = 100.0;
    t.reward_coins = 100;
    return t;
}

struct OutcomeCase {
    const char* name;
    bool training;
    bool letters_missing;
    double time;
    int word, tricks;
    // Expected:
    int position, players;
    bool finished;
    std::int64_t total;  // breakdown total, word step included
    bool record;
    std::size_t rows;
};

// With 5 coins picked up (10 coins' worth): a win at 80 s earns finish 100 + time 20 + place
// 160; at 105 s, behind the four bots of 86 to 104 s, finish 100 + place 30 and no time bonus.
const OutcomeCase CASES[] = {
    {"won race", false, false, 80.0, 0, 0, 1, 8, true, 290, true, 8},
    {"fifth place", false, false, 105.0, 0, 0, 5, 8, true, 140, true, 8},
    {"lost race", false, true, 80.0, 0, 0, 8, 8, false, 10, false, 8},
    {"training", true, false, 80.0, 0, 0, 1, 1, true, 10, false, 1},
    {"tutorial with missed letters", true, true, 80.0, 0, 0, 1, 1, true, 10, false, 1},
    {"word bonus", false, false, 80.0, 60, 25, 1, 8, true, 375, true, 8},
};

TEST(OfflineOutcome, TheOutcomeTableCarriedIntoTheProfile) {
    for (const OutcomeCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const TrackData track = hill();
        PlayerData profile;
        RaceResult result;
        result.track_id = track.id;
        result.vehicle_id = "rookie";
        result.finished = true;
        result.time = c.time;
        result.coins_collected = 5;

        OfflineOutcome out = OfflineOutcome::at_finish(track, result, 125, c.training, c.letters_missing);
        ProgressionManager::apply_race_result(profile, track, result, out.breakdown, c.training);
        const bool bonus = out.add_word_bonus(profile, result, c.word, c.tricks);

        EXPECT_EQ(out.position, c.position);
        EXPECT_EQ(result.position, c.position);
        EXPECT_EQ(result.players, c.players);
        EXPECT_EQ(result.finished, c.finished);
        EXPECT_EQ(result.lost, c.letters_missing && !c.training);
        EXPECT_EQ(out.bots.size(), c.training ? 0u : 7u);
        EXPECT_EQ(out.breakdown.at("pickups"), 10);
        EXPECT_EQ(out.breakdown.at("word"), c.word);
        EXPECT_EQ(out.breakdown.at("tricks"), c.tricks);
        EXPECT_EQ(out.breakdown.at("total"), c.total);
        EXPECT_EQ(bonus, c.word + c.tricks > 0);
        // Every coin of the breakdown reaches the balance, the statistic and the result.
        EXPECT_EQ(profile.coins, c.total);
        EXPECT_EQ(profile.stats.coins_earned, c.total);
        EXPECT_EQ(result.reward_coins, c.total);
        EXPECT_EQ(profile.records.count(track.id), c.record ? 1u : 0u);

        const std::vector<StandingsEntry> rows = out.standings("Ana", c.time);
        ASSERT_EQ(rows.size(), c.rows);
        const auto me = std::find_if(rows.begin(), rows.end(), [](const StandingsEntry& e) { return e.is_local; });
        ASSERT_NE(me, rows.end());
        EXPECT_EQ(me->name, "Ana");
        EXPECT_EQ(me->position, c.position);
        EXPECT_EQ(me->finished, c.finished);
        EXPECT_EQ(std::isinf(me->time), !c.finished);
    }
}

}  // namespace
}  // namespace zk
