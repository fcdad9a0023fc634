// The English layer from boot on the practice track at the easiest and the hardest level: a
// scripted rider takes every letter, the ordering step is answered correctly by code, and the
// word's bonus is booked into the profile and read back from disk.
#include "RaceRun.h"

#include "ingles/EnglishRace.h"
#include "race/RaceManager.h"
#include "save/SaveManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zk {
namespace {

constexpr double RACE_LIMIT = 240.0;  // s of game time

// One level and the inclusive bounds on its word's length in letters: with A1's 3 and 5, words of
// 3, 4 or 5 letters pass and one of 6 fails.
struct LevelCase {
    const char* level;
    std::size_t shortest;
    std::size_t longest;
};

class EnglishRaceEndToEnd : public ::testing::TestWithParam<LevelCase> {};

TEST_P(EnglishRaceEndToEnd, EveryLetterTakenAndTheWordOrderedBookTheWordBonus) {
    const LevelCase c = GetParam();
    test::RaceRun run({"--race", "--track=practica"});
    // Written before any wait for the race, because the English layer is expected to carry this
    // level once the scene is up.
    SaveManager::instance()->data.settings.english_level = c.level;
    ASSERT_TRUE(run.wait_for_race());
    OfflineRace* race_scene = run.scene();
    ASSERT_NE(race_scene, nullptr);
    OfflineRace& scene = *race_scene;
    EnglishRace* english = scene.english.get();
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->level, c.level);
    EXPECT_GE(english->word.size(), c.shortest);
    EXPECT_LE(english->word.size(), c.longest);
    EXPECT_EQ(scene.track_data->id, "practica");

    // Both values are taken inside the finish signal, so they hold the layer's state at the line,
    // before the results are shown.
    bool all_at_finish = false;
    int trick_coins = 0;
    scene.race->race_finished.connect([&](const RaceResult&) {
        all_at_finish = english->all_collected();
        trick_coins = english->trick_coins;
    });
    // Doubles as the loop's stop flag: empty until the results signal fires, then a copy of the
    // result that outlives the call.
    std::optional<RaceResult> shown;
    scene.results_shown.connect([&](const RaceResult& r) { shown = r; });
    // Time is counted in fixed frames of game time, so a slow machine does not use up the limit
    // sooner.
    for (double t = 0.0; t < RACE_LIMIT && !shown; t += test::RaceRun::FRAME) run.frame();
    ASSERT_TRUE(shown) << "no results within " << RACE_LIMIT << " s";
    EXPECT_TRUE(all_at_finish) << "the word \"" << english->word << "\" was not taken whole";
    EXPECT_TRUE(shown->finished);
    EXPECT_FALSE(shown->lost);

    const RewardBreakdown& b = scene.last_outcome.breakdown;
    // The same 60 is expected at both levels, however long the word.
    EXPECT_EQ(b.at("word"), 60) << "every letter, ordered in time";
    EXPECT_EQ(b.at("tricks"), trick_coins);
    const std::int64_t total = b.at("total");
    EXPECT_EQ(total, b.at("finish") + b.at("time_bonus") + b.at("position_bonus") + b.at("pickups") + b.at("word") +
                         b.at("tricks"));
    EXPECT_EQ(shown->reward_coins, total);

    const SaveManager& live = *SaveManager::instance();
    EXPECT_FALSE(live.is_dirty());
    // A second manager loads the live one's folder, so the figures below come from the file and
    // not from memory. Coins equal to this race's total also require a profile that began with
    // none.
    SaveManager disk;
    ASSERT_TRUE(disk.use_directory(live.save_dir)) << "the profile was not on disk";
    EXPECT_EQ(disk.data.coins, total) << "the word bonus was saved with the race's coins";
    EXPECT_EQ(disk.data.stats.coins_earned, total);
    EXPECT_EQ(disk.data.settings.english_level, c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnglishRaceEndToEnd,
                         ::testing::Values(LevelCase{"A1", 3, 5}, LevelCase{"C1", 7, 9}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.level); });

}  // namespace
}  // namespace zk
