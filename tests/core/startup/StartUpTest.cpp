/*
 * Steps a real scene tree through start-up: scene changes with their fades, the first scene chosen
 * from the command line, the developer switches and the performance mode. The fixture puts its own
 * builders on four scene paths; each notes its path in `entered` and hands back a bare node of
 * that name, so a test judges a route by that list, the current scene and the log. A test sets the
 * user arguments before it makes a Boot, and a change advances only as frames() steps the tree.
 * Arguments, registered scenes, tick rate and catalogue belong to the whole process, so they are
 * put back afterwards.
 */
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/startup/Boot.h"
#include "core/startup/GameScenes.h"
#include "data/GameData.h"
#include "dev/BikeSheet.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "save/SaveManager.h"
#include "support/TempContent.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// The five singletons in a tree of their own, a user folder of their own, and scenes that
// record which one was entered.
struct StartUp : ::testing::Test {
    // Built with the fixture, so the folder is in place before SetUp adds the singletons.
    test::TempUserDir user;
    // Paths in the order the loader built them. Boot is handed straight to the tree and never
    // shows up here.
    std::vector<std::string> entered;
    std::unique_ptr<SceneTree> tree;

    void SetUp() override {
        OS::set_user_args({});
        // The game's own scenes go in first, so that the recording builders below take over their
        // paths.
        GameScenes::register_all();
        for (const char* path : {"scenes/main/MainMenu", "scenes/race/OfflineRace", "scenes/server/ServerMain", "test/A"}) {
            SceneLoader::register_scene(path, [this, p = std::string(path)] {
                entered.push_back(p);
                return std::make_unique<Node>(p);
            });
        }
        tree = std::make_unique<SceneTree>();
        GameScenes::add_singletons(*tree);
    }
    void TearDown() override {
        // The tree goes first, so none of its nodes is alive while the process-wide settings are
        // put back.
        tree.reset();
        OS::set_user_args({});
        SceneLoader::unregister_scene("test/A");
        Engine::set_physics_ticks_per_second(Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND);
    }
    // Game time only: the steps follow each other without waiting, and each counts as exactly
    // FRAME.
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree->process_step(FRAME);
    }
    SceneManager& scenes() { return *SceneManager::instance(); }
    // Frames until the change has ended, at most max.
    int frames_until_idle(int max = 200) {
        // Returns 0 when no change is running. The default cap of 200 frames is about 3.3 s, far
        // beyond two fades, so a change that hangs ends the loop and fails the checks after it.
        int n = 0;
        while (scenes().is_changing() && n < max) {
            frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(StartUp, ChangeFadesOutSwapsAndFadesBackAndIgnoresASecondRequest) {
    std::vector<std::string> changed;
    scenes().scene_changed.connect([&](const std::string& p) { changed.push_back(p); });
    scenes().goto_scene("test/A");
    // Asked for before any frame has run. It must be dropped, not queued, which is why `entered`
    // holds one path at the end.
    scenes().goto_scene("scenes/main/MainMenu");
    EXPECT_NE(user.log_text().find("goto_scene ignored, a change is already in progress: scenes/main/MainMenu"),
              std::string::npos);
    // At 0.18 s a fade the bound is 0.36 + 1/60 = 0.377 s, so n has to reach 23 frames; the 1e-9
    // absorbs rounding.
    const int n = frames_until_idle();
    // Two fades of 0.18 s and one frame behind the dark screen at the least.
    EXPECT_GE(n * FRAME, 2 * SceneManager::FADE_TIME + FRAME - 1e-9);
    EXPECT_EQ(entered, (std::vector<std::string>{"test/A"}));
    EXPECT_EQ(changed, (std::vector<std::string>{"test/A"}));
    const Node* scene = tree->current_scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "test/A");
    EXPECT_EQ(scenes().fade_opacity(), 0.0);
}

TEST_F(StartUp, ChangeFromAPausedGameArrivesUnpaused) {
    // The fade has to run while the tree is paused, or the change would never end.
    tree->set_paused(true);
    scenes().goto_scene("test/A");
    frames_until_idle();
    EXPECT_FALSE(tree->is_paused());
    const Node* scene = tree->current_scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "test/A");
}

TEST_F(StartUp, MissingAndFailedScenesKeepTheOldOneAndLetLaterChangesRun) {
    scenes().goto_scene("scenes/none");
    // No frame has been stepped yet: an unknown path is refused within the call itself, before any
    // fade.
    EXPECT_FALSE(scenes().is_changing());
    EXPECT_EQ(scenes().fade_opacity(), 0.0);
    EXPECT_NE(user.log_text().find("The scene does not exist: scenes/none"), std::string::npos);

    // This path is registered but has no builder, a different failure from an unknown path and
    // logged with its own message.
    SceneLoader::register_scene("test/Broken", nullptr);
    scenes().goto_scene("test/Broken");
    frames_until_idle();
    EXPECT_NE(user.log_text().find("Failed to load the scene: test/Broken"), std::string::npos);
    EXPECT_EQ(tree->current_scene(), nullptr);
    SceneLoader::unregister_scene("test/Broken");

    // A good change last shows that neither failure left the manager stuck.
    scenes().goto_scene("test/A");
    frames_until_idle();
    const Node* scene = tree->current_scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "test/A");
}

TEST_F(StartUp, ASceneThatBuildsNothingIsLoggedWithItsErrorCodeAndTheOldOneStays) {
    scenes().goto_scene("test/A");
    frames_until_idle();
    // Here the builder exists and runs but returns null, unlike the missing builder in the test
    // above.
    SceneLoader::register_scene("test/Empty", [] { return std::unique_ptr<Node>(); });
    scenes().goto_scene("test/Empty");
    frames_until_idle();
    // Unregistered before the assertions, so a failing one can't leave the path behind for later
    // tests.
    SceneLoader::unregister_scene("test/Empty");
    const std::string expected = "Could not change to the scene (error " +
                                 std::to_string(static_cast<int>(SceneLoader::Error::BUILT_NOTHING)) + "): test/Empty";
    EXPECT_NE(user.log_text().find(expected), std::string::npos) << "expected \"" << expected << "\" in:\n"
                                                                 << user.log_text();
    ASSERT_NE(tree->current_scene(), nullptr);
    EXPECT_EQ(tree->current_scene()->name(), "test/A");
    EXPECT_EQ(scenes().current_path(), "test/A");
    EXPECT_FALSE(scenes().is_changing());
    EXPECT_EQ(scenes().fade_opacity(), 0.0);
}

TEST_F(StartUp, PerformanceModeSetsTheTickRateExceptOnTheServer) {
    SaveManager& save = *SaveManager::instance();
    GameManager& game = *GameManager::instance();
    EXPECT_EQ(Engine::physics_ticks_per_second(), 120);
    save.data.settings.performance_mode = true;
    game.apply_performance_mode(save.data.settings.performance_mode);
    EXPECT_EQ(Engine::physics_ticks_per_second(), 60);
    game.is_server = true;
    // Performance mode is still on and would set 60, so a rate that stays at 30 proves the server
    // was left alone.
    Engine::set_physics_ticks_per_second(30);
    game.apply_performance_mode(save.data.settings.performance_mode);
    EXPECT_EQ(Engine::physics_ticks_per_second(), 30);
}

struct BootCase {
    const char* name;
    std::vector<std::string> args;
    bool debug;
    const char* scene;  // entered through the loader, "" for none
};

class BootRoutes : public StartUp, public ::testing::WithParamInterface<BootCase> {};

TEST_P(BootRoutes, RouteFromTheCommandLine) {
    const BootCase& c = GetParam();
    OS::set_user_args(c.args);
    // SetUp added the singletons with no arguments, so the flag is set by hand from this case's
    // own.
    GameManager::instance()->is_server = OS::has_user_arg("--server");
    tree->change_scene(std::make_unique<Boot>(c.debug));
    // Boot needs a few frames to ask for its scene; without them frames_until_idle could find no
    // change running and return at once.
    frames(3);
    frames_until_idle();
    const std::vector<std::string> expected = std::string(c.scene).empty() ? std::vector<std::string>{}
                                                                         : std::vector<std::string>{c.scene};
    EXPECT_EQ(entered, expected);
}

// `--race` counts only with debug on: race_release passes it and still lands in the main menu. The
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BootRoutes,
    ::testing::Values(BootCase{"plain", {}, true, "scenes/main/MainMenu"},
                      BootCase{"race_debug", {"--race", "--track=practica"}, true, "scenes/race/OfflineRace"},
                      BootCase{"race_release", {"--race"}, false, "scenes/main/MainMenu"},
                      BootCase{"server", {"--server"}, false, "scenes/server/ServerMain"},
                      BootCase{"exit", {"--give-coins=5", "--exit"}, true, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(StartUp, TheBikeSheetSwitchOpensTheSheetInDebugBuildsOnlyAndNeverOnTheServer) {
    // Both switches are given, so the first check also shows the sheet winning over the race.
    OS::set_user_args({"--bike-sheet", "--race"});
    EXPECT_NE(dynamic_cast<BikeSheet*>(GameScenes::start_scene(true).get()), nullptr);
    EXPECT_NE(dynamic_cast<Boot*>(GameScenes::start_scene(false).get()), nullptr);
    GameManager::instance()->is_server = true;
    // The count runs on for the whole process, so only the difference is compared.
    const int warnings = Log::warn_count();
    EXPECT_NE(dynamic_cast<Boot*>(GameScenes::start_scene(true).get()), nullptr) << "the server serves";
    EXPECT_EQ(Log::warn_count(), warnings + 1) << "and says the switch is ignored";
    GameManager::instance()->is_server = false;
    OS::set_user_args({"--race"});
    EXPECT_NE(dynamic_cast<Boot*>(GameScenes::start_scene(true).get()), nullptr);
}

TEST_F(StartUp, DevRaceTakesTheProfileThenTheSwitches) {
    // The track is given twice and the last one wins: "c", not "a".
    OS::set_user_args({"--race", "--track=a", "--bike=b", "--track=c"});
    tree->change_scene(std::make_unique<Boot>(true));
    frames(3);
    EXPECT_EQ(GameManager::instance()->current_request.track_id, "c");
    EXPECT_EQ(GameManager::instance()->current_request.vehicle_id, "b");
    EXPECT_NE(tree->root()->find_child("DevCommands"), nullptr);
}

TEST_F(StartUp, GiveCoinsAddsEachSwitchSavesAndQuits) {
    // Only the 500 counts: neither the text that is no number nor the negative amount changes the
    // total.
    OS::set_user_args({"--give-coins=500", "--give-coins=junk", "--give-coins=-3", "--exit"});
    const std::int64_t before = SaveManager::instance()->data.coins;
    tree->change_scene(std::make_unique<Boot>(true));
    frames(3);
    EXPECT_TRUE(tree->quit_requested());
    EXPECT_EQ(SaveManager::instance()->data.coins, before + 500);
    EXPECT_NE(user.log_text().find(Log::fmt("[DEV] Coins added. Total: %lld", static_cast<long long>(before + 500))),
              std::string::npos);
    // A second manager reads the file afresh, which proves the coins were saved and not only
    // changed in memory.
    SaveManager reread;
    reread.load_game();
    EXPECT_EQ(reread.data.coins, before + 500);
}

TEST_F(StartUp, NoContentStopsOnTheStartScene) {
    {
        // The empty content lasts until the end of this block, so the reload that restores the
        // catalogue has to come after it.
        test::TempContent empty;
        GameData::reload();
        tree->change_scene(std::make_unique<Boot>(true));
        frames(5);
    }
    GameData::reload();  // the real catalogue again for the tests after this one
    EXPECT_TRUE(entered.empty());
    EXPECT_NE(user.log_text().find("tools/generate_content"), std::string::npos);
}

}  // namespace
}  // namespace zk
