// Whole offline races through the game's own route (`--race`), ridden by the scripted rider
// on the input actions: the finish ranked against the opponents, the breakdown booked into the
// profile, saved and read back from disk; and, through the real GL backend, the results screen
// after a win and after a defeat. Set ZK_KEEP_RACE_SHOTS to a folder to keep the images.
#include "RaceRun.h"

#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "race/RaceManager.h"
#include "race/scenes/OfflineRace.h"
#include "save/SaveManager.h"
#include "tracks/TrackManager.h"
#include "ui/ResultsScreen.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace zk {
namespace {

constexpr double RACE_LIMIT = 300.0;  // s of game time, from the start to the results

// Rides until the results show; the result they show, or nothing within the limit.
std::optional<RaceResult> ride_to_results(test::RaceRun& run) {
    std::optional<RaceResult> shown;
    run.scene()->results_shown.connect([&](const RaceResult& r) { shown = r; });
    for (double t = 0.0; t < RACE_LIMIT && !shown; t += test::RaceRun::FRAME) run.frame();
    return shown;
}

struct TrackCase {
    const char* track;
    int laps;
};

class OfflineRaceEndToEnd : public ::testing::TestWithParam<TrackCase> {};

TEST_P(OfflineRaceEndToEnd, TheFinishIsRankedBookedSavedAndReadBackFromDisk) {
    const TrackCase c = GetParam();
    test::RaceRun run({"--race", std::string("--track=") + c.track});
    ASSERT_TRUE(run.wait_for_race());
    OfflineRace& scene = *run.scene();
    EXPECT_EQ(scene.race->laps_total, c.laps);
    EXPECT_EQ(scene.track_data->lap_marks.size(), static_cast<std::size_t>(c.laps - 1));

    const std::optional<RaceResult> result = ride_to_results(run);
    ASSERT_TRUE(result) << "no results within " << RACE_LIMIT << " s; the bike stopped at x="
                        << scene.moto->chassis()->global_position().x;
    EXPECT_TRUE(scene.results->is_showing());
    EXPECT_TRUE(result->finished);
    EXPECT_EQ(result->track_id, c.track) << "the record goes under the base track's id";
    EXPECT_EQ(result->players, 8);
    EXPECT_EQ(result->position, BotField::position_for(scene.last_outcome.bots, result->time));
    const RewardBreakdown& b = scene.last_outcome.breakdown;
    const std::int64_t total = b.at("total");
    // The practice track pays nothing but its pickups, the word and the tricks.
    EXPECT_EQ(total, b.at("finish") + b.at("time_bonus") + b.at("position_bonus") + b.at("pickups") + b.at("word") +
                         b.at("tricks"));
    EXPECT_EQ(total > 0, scene.track_data->reward_coins > 0 || result->coins_collected > 0 || b.at("word") > 0);
    EXPECT_EQ(result->reward_coins, total);

    const SaveManager& live = *SaveManager::instance();
    EXPECT_EQ(live.data.coins, total);
    EXPECT_FALSE(live.is_dirty());
    SaveManager disk;
    ASSERT_TRUE(disk.use_directory(live.save_dir)) << "the profile was not on disk";
    EXPECT_EQ(disk.data.coins, total);
    EXPECT_EQ(disk.data.stats.races, 1);
    EXPECT_EQ(disk.data.stats.finished, 1);
    EXPECT_EQ(disk.data.stats.coins_earned, total);
    EXPECT_EQ(disk.data.stats.wins, result->position == 1 ? 1 : 0);
    EXPECT_EQ(disk.data.stats.podiums, result->position <= 3 ? 1 : 0);
    ASSERT_EQ(disk.data.records.count(c.track), 1u);
    EXPECT_DOUBLE_EQ(disk.data.records.at(c.track).time, result->time);
    EXPECT_EQ(disk.data.settings.tutorial_done, std::string(c.track) == "practica");
}

INSTANTIATE_TEST_SUITE_P(Tracks, OfflineRaceEndToEnd,
                         ::testing::Values(TrackCase{"practica", 1}, TrackCase{"valle_rojo", 2}),
                         [](const ::testing::TestParamInfo<TrackCase>& p) { return std::string(p.param.track); });

// ---- The results screen through the real GL backend ----

TEST(OfflineRaceResultsShot, AWinAndADefeatOnThePracticeTrack) {
    constexpr int W = 1280, H = 720;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    App app;
    ASSERT_TRUE(app.init(AppConfig{"results shots", W, H, false, false}));
    if (!app.has_window()) GTEST_SKIP() << "no GL ES display on this machine";
    auto backend = std::make_unique<GlBackend>();
    if (!backend->ok()) GTEST_SKIP() << "no GL ES backend on this machine";
    Renderer renderer(std::move(backend));

    // The field on the practice track runs 64 to 90 s; the rider needs about 14 s, so waiting
    // 100 s at the start line loses.
    const struct {
        const char* name;
        double wait;  // s at the start before riding
        int position;
    } cases[] = {{"results_win", 0.0, 1}, {"results_defeat", 100.0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RaceRun run({"--race", "--track=practica"});
        ASSERT_TRUE(run.wait_for_race());
        run.riding = false;
        for (double t = 0.0; t < c.wait + RaceManager::COUNTDOWN_SECONDS; t += test::RaceRun::FRAME) run.frame();
        run.riding = true;
        const std::optional<RaceResult> result = ride_to_results(run);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->position, c.position);
        // Let the panel finish popping in.
        for (int i = 0; i < 40; ++i) run.frame();

        glViewport(0, 0, W, H);
        glClearColor(0.06F, 0.07F, 0.09F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.draw(*run.tree.root(), {W, H});
        glFinish();
        const std::optional<Image> image = renderer.capture();
        ASSERT_TRUE(image);
        if (const char* keep = std::getenv("ZK_KEEP_RACE_SHOTS")) {
            std::filesystem::create_directories(keep);
            image->save_png((std::filesystem::path(keep) / (std::string(c.name) + ".png")).string());
        }
        // The panel stands in the middle of a dimmed screen: its centre is not the dim veil.
        const Color middle = image->pixel(W / 2, H / 2);
        const Color corner = image->pixel(8, H - 8);
        EXPECT_GT(std::abs(middle.r - corner.r) + std::abs(middle.g - corner.g) + std::abs(middle.b - corner.b), 0.02);
    }
}

}  // namespace
}  // namespace zk
