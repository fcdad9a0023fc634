// The developer commands in the game from its start: the scene options on the race that
// `--race` opens (hidden layers, wear, skipped countdown, the bike placed and driven, the finish
// brought near), the timed crash and pause, the jitter reports, and a menu screen opened on the
// main menu.
#include "RaceRun.h"

#include "dev/DevCommands.h"
#include "engine/input/Input.h"
#include "race/RaceManager.h"
#include "save/SaveManager.h"
#include "support/LineFormat.h"
#include "tracks/TrackManager.h"
#include "ui/PauseMenu.h"
#include "ui/RaceHUD.h"
#include "ui/menus/MainMenu.h"
#include "ui/menus/VehicleScreen.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/MotorcycleVisual.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

// Null when the node is absent or of another type, so callers check the result before using it.
const DevCommands* dev_node(const test::RaceRun& run) {
    return dynamic_cast<const DevCommands*>(run.tree.root()->find_child("DevCommands"));
}

// Frames until `seconds` of the developer clock have passed.
void run_for(test::RaceRun& run, double seconds) {
    const DevCommands* dev = dev_node(run);
    if (dev == nullptr) {
        ADD_FAILURE() << "no developer commands under the root";
        return;
    }
    // The span counts from the clock's present value, and a zero or negative span runs no frame.
    // The last frame may overshoot the end slightly.
    const double until = dev->clock() + seconds;
    while (dev->clock() < until) run.frame();
}

// The race of `--race`, which args hold, without the scripted rider.
std::unique_ptr<test::RaceRun> race_with(std::vector<std::string> args) {
    auto run = std::make_unique<test::RaceRun>(std::move(args));
    // Switched off before the caller waits for the race, so a pressed accelerator comes from the
    // developer commands and not from the rider.
    run->riding = false;
    return run;
}

TEST(DevSceneOptions, HideWearSkipTheCountdownAndPlaceTheBikeOnArrival) {
    // The second --hide adds to the first instead of replacing it: the HUD and bike must still be
    // hidden although the later option names only sky.
    auto run = race_with({"--race", "--hide=hud,bike", "--hide=sky", "--cond=0.5", "--skip-countdown", "--at-x=3000"});
    ASSERT_TRUE(run->wait_for_race());
    run->frame();
    const OfflineRace* scene = run->scene();
    ASSERT_NE(scene, nullptr);
    const OfflineRace& race = *scene;
    EXPECT_FALSE(race.hud->is_visible());
    EXPECT_FALSE(race.moto->visual()->is_visible());
    EXPECT_TRUE(race.track->is_visible()) << "sky names nothing";
    EXPECT_DOUBLE_EQ(race.moto->condition().damage(), 0.5) << "the restart without countdown keeps the wear";
    EXPECT_EQ(race.moto->condition().dirt(), 0.0);
    EXPECT_TRUE(race.race->is_racing()) << "no countdown";
    // The placed bike is already being driven, so its position is checked within 30 and not
    // exactly.
    EXPECT_NEAR(race.moto->chassis()->global_position().x, 3000.0, 30.0);
    const DevCommands* dev = dev_node(*run);
    ASSERT_NE(dev, nullptr);
    EXPECT_TRUE(dev->autodrive()) << "a placed bike is driven";
    EXPECT_TRUE(Input::singleton().is_action_pressed(InputConfig::ACCELERATE));
    EXPECT_EQ(SaveManager::instance()->save_dir, run->user.path(SaveManager::SAVE_FOLDER)) << "only --near-finish saves apart";
}

TEST(DevSceneOptions, NearFinishCountsEveryCheckpointSoTheFinishLineEndsTheRace) {
    auto run = race_with({"--race", "--near-finish", "--skip-countdown"});
    ASSERT_TRUE(run->wait_for_race());
    run->frame();
    const OfflineRace* scene = run->scene();
    ASSERT_NE(scene, nullptr);
    const OfflineRace& race = *scene;
    // Checkpoints are numbered from 0: with a total of 5, the last one counted is 4.
    EXPECT_EQ(race.race->last_checkpoint, race.race->checkpoint_total - 1);
    EXPECT_NEAR(race.moto->chassis()->global_position().x, race.track->finish_x() - DevCommands::NEAR_FINISH_LEAD, 30.0);
    EXPECT_EQ(SaveManager::instance()->save_dir, run->user.path(DevOptions::DEV_SAVE_FOLDER));
    // Neither --bot nor --autodrive is given and the scripted rider is off, so --near-finish
    // itself has to get the bike over the line within these ten seconds.
    run_for(*run, 10.0);
    EXPECT_EQ(race.race->state, RaceManager::State::FINISHED);
}

TEST(DevSceneOptions, TimedCrashAndPauseFireOnceOnTheRace) {
    auto run = race_with({"--race", "--crash-at=1.5", "--pause-at=2"});
    ASSERT_TRUE(run->wait_for_race());
    const DevCommands* dev = dev_node(*run);
    ASSERT_NE(dev, nullptr);
    // The options name times on the developer clock, while run_for takes a span, so the time
    // already spent reaching the race is subtracted. If the race arrives at 0.4, this runs 1.2 s
    // more and stops at 1.6, after the crash at 1.5 and before the pause at 2.
    run_for(*run, 1.6 - dev->clock());
    const OfflineRace* scene = run->scene();
    ASSERT_NE(scene, nullptr);
    const OfflineRace& race = *scene;
    EXPECT_EQ(race.moto->state(), Motorcycle::State::CRASHED);
    EXPECT_FALSE(race.pause_menu->is_open());
    // Takes the clock to about 2.1, just past the pause.
    run_for(*run, 0.5);
    EXPECT_TRUE(race.pause_menu->is_open());
    race.pause_menu->resume();
    run_for(*run, 1.0);
    EXPECT_FALSE(race.pause_menu->is_open()) << "the pause fires once";
}

// The mean of the JITTER lines a ride prints, with the switch they report.
struct JitterReport {
    int lines = 0;
    // Taken from the last report read; stays empty when none was printed.
    std::string interp;
};

JitterReport ride_with_jitter(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--race", "--jitter", "--autodrive"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = race_with(args);
    ::testing::internal::CaptureStdout();
    run->wait_for_race();
    // Counted from the race's arrival, so the clock ends at the arrival time plus 8 s. For exactly
    // two reports, at 4 and 7, the arrival must come before 2 s, or the one due at 10 would be
    // printed too.
    run_for(*run, 8.0);
    // Ends the capture. GoogleTest allows one stdout capture at a time, so this must happen before
    // another ride starts its own.
    std::istringstream out(::testing::internal::GetCapturedStdout());
    JitterReport report;
    for (std::string line; std::getline(out, line);) {
        // Other output of the game is mixed in; only lines that begin with JITTER count.
        if (line.rfind("JITTER", 0) != 0) continue;
        EXPECT_TRUE(test::matches_format(line, "JITTER mean_accel=%.3f px/frame^2 (interp=%s, fps=%d)")) << line;
        ++report.lines;
        const std::size_t at = line.find("interp=");
        // Skips the 7 characters of "interp=" and reads up to the comma: "interp=true, fps=60"
        // gives "true".
        report.interp = at == std::string::npos ? "" : line.substr(at + 7, line.find(',', at) - at - 7);
    }
    return report;
}

TEST(DevSceneOptions, JitterIsReportedEveryThreeSecondsWithTheSmoothingSwitch) {
    // Reports at 4 and 7 s of the clock.
    const JitterReport smooth = ride_with_jitter({});
    EXPECT_EQ(smooth.lines, 2);
    EXPECT_EQ(smooth.interp, "true");
    const JitterReport plain = ride_with_jitter({"--no-interp"});
    EXPECT_EQ(plain.lines, 2);
    EXPECT_EQ(plain.interp, "false");
    // The switch is shared by the whole process, so it must be on again once the --no-interp ride
    // is gone, or later tests would run without smoothing.
    EXPECT_TRUE(MotorcycleVisual::interpolate);
}

// Tries up to 300 frames and returns null if the menu never becomes the current scene. The pointer
// leads into the run's own tree, so it must not be used after the run ends.
MainMenu* wait_for_menu(test::RaceRun& run) {
    for (int i = 0; i < 300; ++i) {
        if (auto* menu = dynamic_cast<MainMenu*>(run.tree.current_scene())) return menu;
        run.frame();
    }
    return nullptr;
}

TEST(DevSceneOptions, AScreenOpensThroughTheMenusNavigationAndTheGarageCustomises) {
    test::RaceRun run({"--screen=vehicles", "--customize"});
    run.riding = false;
    MainMenu* menu = wait_for_menu(run);
    ASSERT_NE(menu, nullptr);
    // One more frame after the menu appears, so that the requested screen is open when it is
    // checked.
    run.frame();
    EXPECT_EQ(menu->current_id(), "vehicles");
    const auto* garage = dynamic_cast<const VehicleScreen*>(menu->screen("vehicles"));
    ASSERT_NE(garage, nullptr);
    EXPECT_TRUE(garage->customizing());
}

TEST(DevSceneOptions, AnUnknownScreenIsLoggedAndTheHomeViewStays) {
    // The screen that shows the bikes has the id "vehicles"; "garage" matches no id, so the menu
    // must stay on its home view and log the name it was given.
    test::RaceRun run({"--screen=garage"});
    run.riding = false;
    MainMenu* menu = wait_for_menu(run);
    ASSERT_NE(menu, nullptr);
    run.frame();
    EXPECT_EQ(menu->current_id(), MainMenu::HOME);
    EXPECT_NE(run.user.log_text().find("There is no menu screen \"garage\" to open"), std::string::npos);
}

}  // namespace
}  // namespace zk
