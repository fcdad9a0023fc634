// The offline race's edges: the developer's level text, a race cancelled for a missing bike or
// track, a restart in the wait after the finish, and the level gate given back on leaving.
#include "RaceRun.h"

#include "core/SceneManager.h"
#include "core/startup/GameScenes.h"
#include "engine/app/App.h"
#include "data/TrackData.h"
#include "race/RaceManager.h"
#include "race/scenes/OfflineRace.h"
#include "save/SaveManager.h"
#include "tracks/TrackManager.h"
#include "ui/PauseMenu.h"
#include "ui/ResultsScreen.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// Each row pairs a text with its level. A leading number counts and what follows it is dropped, so
// "3b" gives 3; text without a number gives 0. The result stays within 0 to 4, and numbers too
// long for an integer land on the end their sign points to.
TEST(OfflineRace, LevelTextIsReadLenientlyAndClamped) {
    const struct {
        const char* text;
        int level;
    } cases[] = {{"2", 2}, {"9", 4}, {"-3", 0}, {"+1", 1}, {"3b", 3}, {"two", 0}, {"", 0},
                 {"99999999999999999999999", 4}, {"-99999999999999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(OfflineRace::level_from_text(c.text), c.level) << '"' << c.text << '"';
}

TEST(OfflineRace, TheFirstLevelOptionGatesTheTrackUntilTheRaceIsLeft) {
    if (!OS::is_debug_build()) GTEST_SKIP() << "--level= is a developer option";
    {
        // Two level options on one command line: the first counts, so 1 is expected below and not
        // 3.
        test::RaceRun run({"--race", "--track=practica", "--level=1", "--level=3"});
        ASSERT_TRUE(run.wait_for_race());
        EXPECT_EQ(TrackData::active_level(), 1);
        while (SceneManager::instance()->is_changing()) run.frame();
        run.scene()->exit_to_menu();
        // The scene is asked for anew on each frame because leaving destroys it; a reference kept
        // from before would dangle.
        for (int i = 0; i < 120 && run.scene() != nullptr; ++i) run.frame();
        ASSERT_EQ(run.scene(), nullptr);
        // The active level is static and outlives the scene. Left at 1, it would still gate
        // whatever track is loaded next in this process.
        EXPECT_EQ(TrackData::active_level(), TrackData::MAX_ACTIVE_LEVEL);
    }
}

TEST(OfflineRace, AMissingTrackIsLoggedAndLeadsBackToTheMainMenu) {
    test::RaceRun run({"--race", "--track=no_such_track"});
    bool in_menu = false;
    for (int i = 0; i < 300 && !in_menu; ++i) {
        run.frame();
        // The path alone is not enough: the change of scene must be over too.
        in_menu = SceneManager::instance()->current_path() == RaceScene::MAIN_MENU && !SceneManager::instance()->is_changing();
    }
    EXPECT_TRUE(in_menu);
    EXPECT_NE(run.user.log_text().find("Race cancelled: missing data (bike=rookie track=no_such_track)"), std::string::npos);
}

TEST(OfflineRace, ARestartInTheWaitAfterTheFinishDropsTheResultsButKeepsTheCoins) {
    test::RaceRun run({"--race", "--track=valle_rojo"});
    ASSERT_TRUE(run.wait_for_race());
    OfflineRace& scene = *run.scene();
    bool finished = false, shown = false;
    // Two separate signals: the finish comes first, the results only after the delay, and the
    // restart has to fall between them.
    scene.race->race_finished.connect([&](const RaceResult&) { finished = true; });
    scene.results_shown.connect([&](const RaceResult&) { shown = true; });
    for (double t = 0.0; t < 300.0 && !finished; t += test::RaceRun::FRAME) run.frame();
    ASSERT_TRUE(finished);
    // Read right after the finish signal, so the reward is already booked before the wait begins.
    const std::int64_t coins = SaveManager::instance()->data.coins;
    EXPECT_GT(coins, 0);

    for (int i = 0; i < 30; ++i) run.frame();  // half a second into the 1.4 s wait
    scene.restart();
    // Twice the delay is 2.8 s. The old results were due about 0.9 s after the restart, so a wait
    // that had survived it would show here.
    for (double t = 0.0; t < 2.0 * OfflineRace::RESULTS_DELAY; t += test::RaceRun::FRAME) run.frame();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(scene.results->is_showing());
    // Equal, not just positive: the restart neither takes the reward back nor pays it twice.
    EXPECT_EQ(SaveManager::instance()->data.coins, coins);
    EXPECT_NE(scene.race->state, RaceManager::State::FINISHED);
}

TEST(OfflineRace, AFailedSaveAtTheFinishIsLogged) {
    test::RaceRun run({"--race", "--track=practica"});
    ASSERT_TRUE(run.wait_for_race());
    // A file where the save folder should be: no save can be written.
    const std::string blocker = run.user.path("blocker");
    ASSERT_TRUE(Files::write_text(blocker, "x") == FileError::OK);
    // Redirected only once the race is up, so the save at the finish is the one that meets the
    // blocked path.
    SaveManager::instance()->save_dir = blocker + "/save";
    bool shown = false;
    run.scene()->results_shown.connect([&](const RaceResult&) { shown = true; });
    for (double t = 0.0; t < 300.0 && !shown; t += test::RaceRun::FRAME) run.frame();
    ASSERT_TRUE(shown);
    EXPECT_NE(run.user.log_text().find("The profile could not be saved (finish)"), std::string::npos);
    // The profile stays dirty after the failure, so the change still counts as unsaved.
    EXPECT_TRUE(SaveManager::instance()->is_dirty());
}

// Ends the app's frame loop after its first frame, paused or not.
class QuitAfterOneFrame : public Node {
public:
    // If losing the focus did pause the tree, a pausable node would never quit the loop, and the
    // test would hang instead of failing below.
    QuitAfterOneFrame() { set_process_mode(ProcessMode::ALWAYS); }

protected:
    void process(double) override { tree()->quit(); }
};

// Clicking another window mid-race must not stop the race; the profile is kept safe all the same.
TEST(OfflineRace, FocusLossSavesAChangedProfileAndLeavesTheRaceRunning) {
    test::RaceRun run({"--race", "--track=practica"});
    ASSERT_TRUE(run.wait_for_race());
    App app;
    ASSERT_TRUE(app.init(AppConfig{"focus", 320, 200, true, true}));
    GameScenes::save_on_leaving(app, run.tree);
    SaveManager& save = *SaveManager::instance();
    save.data.coins = 7777;
    save.mark_dirty();
    run.tree.root()->make_child<QuitAfterOneFrame>();
    SDL_Event focus_lost{};
    focus_lost.type = SDL_WINDOWEVENT;
    focus_lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Queued before the loop starts, so the single frame finds it; SDL returns 1 when the event
    // was added.
    ASSERT_EQ(SDL_PushEvent(&focus_lost), 1) << SDL_GetError();

    app.run(run.tree, run.loop);
    EXPECT_FALSE(save.is_dirty());
    std::string text;
    Files::read_text(Files::join(save.save_dir, SaveManager::MAIN_FILE), text);
    // The backslash before the quote is part of the searched text: in the file the profile's JSON
    // sits escaped inside a string.
    EXPECT_NE(text.find("coins\\\":7777"), std::string::npos) << "the saved profile: " << text;
    EXPECT_FALSE(run.scene()->pause_menu->is_open());
    EXPECT_FALSE(run.tree.is_paused());
    app.shutdown();
}

}  // namespace
}  // namespace zk
