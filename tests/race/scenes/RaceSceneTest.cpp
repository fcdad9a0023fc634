// The race scene through the offline race's stand-in, on small hand-made tracks: the crash
// respawn (delay, pause, restart, a later crash), refuelling at refused checkpoints, crashes in
// the countdown and after the finish, deadly places, landing shake, lap and warning banners,
// the touch switch, the restart key and leaving for the menu.
#include "race/scenes/RaceScene.h"

#include "OfflineRaceFixture.h"

#include "camera/RaceCamera.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "data/catalogue/ContentDefs.h"
#include "data/GameData.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/os/OS.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "progression/Customization.h"
#include "race/RaceManager.h"
#include "race/backdrop/Backdrop.h"
#include "race/backdrop/Foreground.h"
#include "race/backdrop/NightDarkness.h"
#include "race/scenes/OfflineRace.h"
#include "save/SaveManager.h"
#include "support/BuiltinContent.h"
#include "support/TempContent.h"
#include "tracks/Checkpoint.h"
#include "tracks/TrackManager.h"
#include "tracks/TrackRecords.h"
#include "tracks/TunnelPass.h"
#include "ui/DebugHUD.h"
#include "ui/HazardHUD.h"
#include "ui/NeonButton.h"
#include "ui/RaceHUD.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/MotorcycleVisual.h"
#include "vehicles/VehicleAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;
using State = Motorcycle::State;

// A bike at the start line stands here, so a respawn with no checkpoint accepted yet is expected
// within 5 px of it.
constexpr double SPAWN_X = TrackGeometry::SPAWN_X;

// Flat, with checkpoints every 2000 px.
std::shared_ptr<TrackData> flat_track() {
    // The segment list holds one flat stretch, so height never explains a failure in the tests
    // that use this track.
    auto t = test::plain_track({test::flat(9000)});
    t->checkpoint_spacing = 2000.0;
    return t;
}

// A deep valley (2500..3700), a drop above level 2 (5200), a plain drop (6900) and a tunnel
// (8000..11400) over a shallower valley.
constexpr double ABYSS_X = 3100.0;
// The tunnel is 3400 px long and its middle is 9700. With the valley beneath it at 8200..11200, it
// sticks out 200 px over flat ground at either end.
constexpr double TUNNEL_X0 = 8000.0, TUNNEL_X1 = 11400.0;
std::shared_ptr<TrackData> hazard_track() {
    // Features start 500 px further on than the lengths listed here add up to: the first flat is
    // 2000 long, yet the valley begins at 2500. From there 1200 + 1500 puts the first drop at
    // 5200, and 700 + 1000 more puts the second at 6900. Changing one length shifts each later
    // position, including the constants above and the numbers in the warning tests.
    auto t = test::plain_track({
        test::flat(2000),
        TrackSegment::make(Kind::VALLEY, 1200, 600),
        test::flat(1500),
        TrackSegment::make(Kind::DROP, 700, -400, 1, 3),
        test::flat(1000),
        TrackSegment::make(Kind::DROP, 700, -350),
        test::flat(600),
        TrackSegment::make(Kind::VALLEY, 3000, 480),
        test::flat(1500),
    });
    t->tunnels = {static_cast<float>(TUNNEL_X0), static_cast<float>(TUNNEL_X1), 0.0f};
    return t;
}

using RaceSceneTest = test::OfflineRaceFixture;

// ---- Crash respawn ----

TEST_F(RaceSceneTest, Crash_BikeComesBackBeforeTheLastCheckpointAfterTheDelay) {
    start(flat_track());
    run_countdown();
    put_on_ground(checkpoint_x(0));
    ASSERT_EQ(race().last_checkpoint, 0);
    // The bike crashes 700 px past the gate, so coming back where it fell cannot be mistaken for
    // coming back at the checkpoint.
    put_on_ground(checkpoint_x(0) + 700.0);
    bike()._crash("rider");
    EXPECT_EQ(race().crashes, 1);
    // The two runs bracket the delay: 0.05 s before it (6 ticks) the bike must still be down, and
    // 0.05 s after it the bike must be up. A change of the delay constant moves both checks along
    // with it.
    run(RaceScene::CRASH_RESPAWN_DELAY - 0.05);
    EXPECT_EQ(bike().state(), State::CRASHED) << "back too early";
    run(0.1);
    ASSERT_EQ(bike().state(), State::ACTIVE);
    EXPECT_NEAR(bike_x(), checkpoint_x(0) - TrackGeometry::RESPAWN_BACK, 5.0);
    EXPECT_TRUE(bike().physics()->drive_enabled);
    EXPECT_EQ(respawns, 1);
}

TEST_F(RaceSceneTest, Crash_PausingStretchesTheWaitByThePausedTime) {
    start(flat_track());
    run_countdown();
    bike()._crash("rider");
    run(1.0);
    // The ticks go on while the tree is paused, but the respawn wait must not advance. By the
    // first check the ticks add up to the delay plus 0.95 s, of which only the delay less 0.05 s
    // ran unpaused, so a wait that ignored the pause would have ended already.
    tree.set_paused(true);
    run(1.0);
    tree.set_paused(false);
    run(RaceScene::CRASH_RESPAWN_DELAY - 1.0 - 0.05);
    EXPECT_EQ(bike().state(), State::CRASHED) << "the paused second counted";
    run(0.1);
    EXPECT_EQ(bike().state(), State::ACTIVE);
}

TEST_F(RaceSceneTest, Crash_RestartWithinTheDelayCancelsTheRespawn) {
    start(flat_track());
    run_countdown();
    put_on_ground(3000.0);
    bike()._crash("rider");
    run(1.0);
    // The restart itself puts the bike back, which accounts for the single respawn counted below.
    // The crash's own wait still has the delay less 1.0 s to go at this point.
    press_restart();
    EXPECT_EQ(bike().state(), State::ACTIVE);
    EXPECT_EQ(race().state, RaceManager::State::COUNTDOWN);
    EXPECT_EQ(respawns, 1) << "the restart puts the bike back";
    // This runs 1.0 s beyond the moment the cancelled respawn was due. The last check also relies
    // on the new countdown outlasting the delay, because the start of the race would turn driving
    // on.
    run(RaceScene::CRASH_RESPAWN_DELAY);
    EXPECT_EQ(respawns, 1) << "the cancelled respawn ran";
    EXPECT_NEAR(bike_x(), SPAWN_X, 5.0);
    EXPECT_FALSE(bike().physics()->drive_enabled) << "driving during the countdown";
}

// A respawn that checked only the generation would take the first crash's timer for the second.
TEST_F(RaceSceneTest, Crash_AnEarlierCrashsWaitDoesNotCutALaterCrashShort) {
    start(flat_track());
    run_countdown();
    bike()._crash("rider");
    run(1.0);
    // The bike is up again while the first crash's wait is still pending. That wait has to end
    // without effect, so the total of 2 respawns is this one plus the one for the second crash.
    scene->respawn();  // as the online race's manual respawn does
    run(0.5);
    bike()._crash("rider");
    run(1.0);  // 2.5 s after the first crash, 1.0 s after the second
    EXPECT_EQ(bike().state(), State::CRASHED);
    run(RaceScene::CRASH_RESPAWN_DELAY - 1.0 + 0.05);
    EXPECT_EQ(bike().state(), State::ACTIVE);
    EXPECT_EQ(respawns, 2);
}

TEST_F(RaceSceneTest, Crash_DuringTheCountdownIsNotCountedAndComesBackWithDrivingOff) {
    start(flat_track());
    // The timing depends on two constants together. The countdown must still be running 0.35 s
    // plus the delay after the start, and be over 0.3 s later. Changing either
    // RaceScene::CRASH_RESPAWN_DELAY or the countdown's length can break this test without
    // breaking the scene.
    run(0.3);
    bike()._crash("rider");
    run(RaceScene::CRASH_RESPAWN_DELAY + 0.05);
    ASSERT_EQ(race().state, RaceManager::State::COUNTDOWN);
    EXPECT_EQ(bike().state(), State::ACTIVE);
    EXPECT_FALSE(bike().physics()->drive_enabled);
    EXPECT_NEAR(bike_x(), SPAWN_X, 5.0);
    run(0.3);
    ASSERT_TRUE(race().is_racing());
    EXPECT_TRUE(bike().physics()->drive_enabled) << "the start enables driving";
    EXPECT_EQ(race().crashes, 0);
}

TEST_F(RaceSceneTest, Crash_AfterTheFinishIsNotCountedAndComesBackAtTheLastCheckpoint) {
    start(flat_track());
    run_countdown();
    const int last = static_cast<int>(track().checkpoints().size()) - 1;
    // The gates are visited in order because a skipped one is refused, as the checkpoint test
    // below shows. The finish comes after the last of them, and the respawn place is then worked
    // out from index `last`.
    for (int i = 0; i <= last; ++i) put_on_ground(checkpoint_x(i));
    put_on_ground(track().finish_x());
    ASSERT_EQ(race().state, RaceManager::State::FINISHED);
    bike()._crash("rider");
    run(RaceScene::CRASH_RESPAWN_DELAY + 0.05);
    EXPECT_EQ(race().crashes, 0);
    ASSERT_EQ(bike().state(), State::ACTIVE);
    EXPECT_NEAR(bike_x(), checkpoint_x(last) - TrackGeometry::RESPAWN_BACK, 5.0);
    EXPECT_FALSE(bike().physics()->drive_enabled);
}

// ---- Checkpoints, deadly places, landings ----

TEST_F(RaceSceneTest, Checkpoint_EveryReportRefuelsAcceptedOrNot) {
    struct Case {
        bool racing;
        int gate;
        bool accepted;
    };
    // The rows share one race and their order matters. The refused rows expect the last checkpoint
    // to stay at -1, so the accepted gate 0 has to come last, and the countdown row has to come
    // before the race has begun.
    const Case cases[] = {
        {false, 0, false},  // during the countdown
        {true, 1, false},   // the first one skipped
        {true, 0, true},
    };
    start(flat_track());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gate " << c.gate << (c.racing ? " racing" : " counting down"));
        put_on_ground(SPAWN_X);  // out of every gate first
        // Only the first racing row runs the countdown; the row after it finds the race already
        // going.
        if (c.racing && !race().is_racing()) run_countdown();
        // Set after the teleport, which refuels by itself.
        bike().teleport(track().ground_transform_at(checkpoint_x(c.gate), bike().ride_height()));
        bike().physics()->fuel = 0.2;
        // The report comes during this tick, when the bike is found inside the gate. Fuel must go
        // from 0.2 to exactly full even in the rows where the race refuses the gate.
        tick();
        EXPECT_EQ(bike().physics()->fuel, 1.0);
        EXPECT_EQ(race().last_checkpoint, c.accepted ? c.gate : -1);
    }
}

TEST_F(RaceSceneTest, DeadlyPlaces_CrashWithTheirReasonAndSpikesBeatTheAbyss) {
    start(hazard_track());
    const double floor = track().ground_y_at(ABYSS_X);
    const double tunnel_x = 0.5 * (TUNNEL_X0 + TUNNEL_X1);
    // The roof is taken from the same function the tunnel uses, at the middle of the tunnel, x =
    // 9700. Since y grows downwards, `roof + 60.0` is a point 60 px below the roof, and `floor -
    // 20.0` is a point 20 px above the valley floor.
    const double roof = TunnelPass::ceiling_y(track().points(), tunnel_x, TUNNEL_X0, TUNNEL_X1);
    struct Case {
        Vec2 at;
        const char* reason;  // empty: no crash
    };
    // The first two rows share one x and differ only in height. At 20 px above the floor both
    // reasons apply and spikes must win; at 150 px only the fall is left. The last row stands the
    // bike on flat ground at its ride height and must give no crash.
    const Case cases[] = {
        {{ABYSS_X, floor - 20.0}, "spikes"},  // also deep in the abyss
        {{ABYSS_X, floor - 150.0}, "fall"},
        {{tunnel_x, roof + 60.0}, "ceiling"},
        {{1000.0, track().ground_y_at(1000.0) - bike().ride_height()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        crashes.clear();
        // Each row needs a bike that is up and away from the previous deadly place, so that the
        // crash recorded next belongs to this row alone.
        bike().recover(track().spawn_transform(bike().ride_height()));
        put_at(c.at);
        if (*c.reason == '\0') {
            EXPECT_TRUE(crashes.empty());
        } else {
            // Comparing the whole list also proves that one place gives one crash, not a second
            // one with the other reason.
            EXPECT_EQ(crashes, (std::vector<std::string>{c.reason}));
        }
    }
}

TEST_F(RaceSceneTest, Landing_ShakesTheCameraOnlyWhenHard) {
    struct Case {
        double impact;  // px/s
        double shake;
    };
    // An impact of 500 still gives nothing, so the threshold lies at or above it. Tripling the
    // impact from 800 to 2400 raises the shake only from 0.5 to 0.6, so it does not grow in
    // proportion.
    const Case cases[] = {{400.0, 0.0}, {500.0, 0.0}, {800.0, 0.5}, {2400.0, 0.6}};
    start(flat_track());
    for (const Case& c : cases) {
        // The previous row left the view frozen, and a frozen view holds its shake. Snapping to
        // the target makes the camera follow again, so the old shake can fade to exactly 0 before
        // the next landing.
        scene->camera->snap_to_target();
        run(0.5);  // any shake fades while the camera follows
        ASSERT_EQ(scene->camera->shake(), 0.0);
        scene->camera->freeze_view();  // holds the new shake still
        // The signal is emitted by hand, which gives an exact impact without having to drop the
        // bike from a matching height.
        bike().touched_down.emit(c.impact);
        EXPECT_DOUBLE_EQ(scene->camera->shake(), c.shake) << c.impact;
    }
}

// ---- Sound ----

TEST_F(RaceSceneTest, Sound_TheCountdownBeepsThenGoesAndTheBikeIsHeardBesideIt) {
    // The audio manager joins the tree before the race is started, so that it is there for the
    // first beep of the countdown.
    AudioManager* audio = tree.root()->make_child<AudioManager>(AudioManager::Output::OFFLINE);
    start(flat_track());
    const auto* engine_sound = dynamic_cast<const VehicleAudio*>(scene->find_child("VehicleAudio"));
    ASSERT_NE(engine_sound, nullptr) << "the bike's sound stands beside it";
    EXPECT_TRUE(engine_sound->engine()->is_playing());
    // Every effect the race plays, in order, read from the pool as it is taken.
    std::vector<const AudioStream*> played;
    // The length of `played` doubles as the next pool index to read. This holds as long as the
    // index starts at 0 and has not gone back to the beginning; if it did, the loop would add
    // nothing.
    const auto collect = [&] {
        for (int i = static_cast<int>(played.size()); i < audio->next_sfx_index(); ++i) played.push_back(audio->sfx_player(i)->stream().get());
    };
    // The countdown is stepped one tick at a time, not with run(), so that each effect is read
    // right after the tick that played it.
    for (int i = 0; i < static_cast<int>(std::lround(RaceManager::COUNTDOWN_SECONDS / TICK)); ++i) {
        tick();
        collect();
    }
    const AudioStream* beep = audio->stream("beep").get();
    EXPECT_EQ(played, (std::vector<const AudioStream*>{beep, beep, beep, audio->stream("go").get()}));
    bike().touched_down.emit(600.0);
    collect();
    EXPECT_EQ(played.back(), audio->stream("land").get());
}

// ---- Laps and warnings ----

TEST_F(RaceSceneTest, Laps_ABannerForLapsTwoAndThreeOnlyAsTheMarksArePassed) {
    auto record = test::plain_track({test::flat(3000)});
    record->laps = 3;
    start(record);
    // The marks come from the scene's own track data, since the record made above sets only the
    // number of laps. Three laps need two marks, one at the start of lap 2 and one at the start of
    // lap 3.
    const std::vector<double> marks(scene->track_data->lap_marks.begin(), scene->track_data->lap_marks.end());
    ASSERT_EQ(marks.size(), 2u);
    ASSERT_EQ(race().laps_total, 3);
    std::vector<int> laps;
    race().lap_completed.connect([&](int lap, double) { laps.push_back(lap); });
    run_countdown();
    put_on_ground(marks[0] - 100.0);
    EXPECT_TRUE(laps.empty()) << "no banner for lap 1";
    put_on_ground(marks[0] + 100.0);
    EXPECT_EQ(banner(), "LAP 2/3");
    put_on_ground(marks[0] - 100.0);  // sent back behind the mark
    EXPECT_EQ(race().lap, 2) << "a lap never counts down";
    // The first mark is crossed a second time here. The final list {2, 3} shows that this crossing
    // reported no second lap 2.
    put_on_ground(marks[0] + 100.0);
    put_on_ground(marks[1] + 100.0);
    EXPECT_EQ(banner(), "LAP 3/3");
    EXPECT_EQ(laps, (std::vector<int>{2, 3}));
}

TEST_F(RaceSceneTest, Warnings_StandBeforeTheirFeaturesAtTheLevelGate) {
    // The gate must be in place before the scene is built. At level 2 it leaves out the drop at
    // 5200, which is marked for level 3.
    const test::LevelGate gate(2);
    start(hazard_track());
    tick();
    std::vector<std::pair<double, std::string>> got;
    // Only position and text are compared, in the order the scene keeps them: 1400, 6200 and 7100.
    // The valley under the tunnel adds no jump warning of its own.
    for (const RaceScene::Warning& w : scene->warnings()) got.emplace_back(w.x, w.text);
    // The jump at 2500; the drop at 5200 lies above the gate but still moves the next one to 6900.
    const std::vector<std::pair<double, std::string>> want = {
        {2500.0 - 1100.0, "BIG JUMP AHEAD!"},
        {6900.0 - 700.0, "BIG DROP AHEAD!"},
        {TUNNEL_X0 - 900.0, "TUNNEL AHEAD! STAY LOW"},
    };
    EXPECT_EQ(got, want);
}

TEST_F(RaceSceneTest, Warnings_ShowOnceAndAgainOnlyAfterTheBikeIsSentFarBack) {
    start(hazard_track());
    // With the lead of 1100 px that the test above expects, this is 1400. All positions below are
    // measured from it.
    const double w = 2500.0 - RaceScene::JUMP_WARNING_LEAD;
    put_on_ground(w - 50.0);
    EXPECT_EQ(banner(), "");
    put_on_ground(w + 50.0);
    EXPECT_EQ(banner(), "BIG JUMP AHEAD!");
    const auto shows_again_after = [&](double back_to) {
        // The dash replaces the old banner, so finding the jump text afterwards means it was shown
        // anew and not merely left standing. Each call ends at `w + 50.0`, which is where the next
        // one expects the bike.
        scene->hud->show_banner("-");
        put_on_ground(back_to);
        put_on_ground(w + 50.0);
        return banner() == "BIG JUMP AHEAD!";
    };
    EXPECT_FALSE(shows_again_after(w + 600.0)) << "still inside its stretch";
    EXPECT_FALSE(shows_again_after(w - 1400.0)) << "not far enough back";
    // The last two calls bracket the distance that arms the warning again: 1400 px behind its
    // position is too little and 1550 px is enough.
    EXPECT_TRUE(shows_again_after(w - 1550.0));
}

// ---- Input and leaving ----

TEST_F(RaceSceneTest, Restart_TheKeyRestartsButNotWhilePaused) {
    start(flat_track());
    run_countdown();
    put_on_ground(3000.0);
    // The same key is tried twice from the same place, and only the pause differs. The first press
    // must also not be kept and carried out once the pause ends.
    tree.set_paused(true);
    press_restart();
    EXPECT_TRUE(race().is_racing()) << "restarted while paused";
    tree.set_paused(false);
    press_restart();
    EXPECT_EQ(race().state, RaceManager::State::COUNTDOWN);
    EXPECT_NEAR(bike_x(), SPAWN_X, 5.0);
}

TEST_F(RaceSceneTest, TheLocalPlayersBikeIsDrawnInHisPaintAndSuit) {
    SaveManager save;  // the profile; never enters a tree, so it touches no file
    // Paint and suit get different numbers, 3 and 5, so that mixing up the two choices would show
    // in the colours below.
    Customization::set_choice(save.data, "rookie", 3, 5);
    start(flat_track());
    ASSERT_NE(bike().visual()->look, nullptr);
    EXPECT_EQ(bike().visual()->look->color_primary, Customization::PAINTS[3].color);
    EXPECT_EQ(bike().visual()->look->color_rider, Customization::SUITS[5].color);
    EXPECT_EQ(bike().data()->color_primary, GameData::vehicle("rookie")->color_primary) << "the record stays as it is";
}

TEST_F(RaceSceneTest, Layers_BackdropsFollowTheCameraAndDarknessHazardsAndDebugJoinWhereTheyBelong) {
    SaveManager save;  // the profile; never enters a tree, so it touches no file
    save.data.settings.show_debug = true;
    start(flat_track());
    ASSERT_NE(scene->backdrop, nullptr);
    ASSERT_NE(scene->foreground, nullptr);
    EXPECT_EQ(scene->backdrop->camera.get(), scene->camera);
    EXPECT_EQ(scene->backdrop->track, scene->track_data);
    EXPECT_EQ(scene->foreground->camera.get(), scene->camera);
    EXPECT_EQ(scene->find_child("NightDarkness"), nullptr);
    EXPECT_EQ(scene->find_child("HazardHUD"), nullptr);
    ASSERT_NE(scene->debug_hud, nullptr);
    EXPECT_EQ(scene->debug_hud->moto.get(), scene->moto);
    EXPECT_TRUE(scene->debug_hud->is_panel_visible());

    // The second race differs in biome and wind, which bring in the darkness and the hazard
    // display that the first race must not have. After start() `scene` points to the new race, so
    // later checks say nothing about the first one.
    auto night = flat_track();
    night->id = "night_run";
    night->biome = "noche";
    night->wind = -60;
    save.data.settings.show_debug = false;
    start(night);
    const auto* dark = dynamic_cast<const NightDarkness*>(scene->find_child("NightDarkness"));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->moto.get(), scene->moto);
    const auto* hazards = dynamic_cast<const HazardHUD*>(scene->find_child("HazardHUD"));
    ASSERT_NE(hazards, nullptr);
    EXPECT_NE(hazards->wind_label(), nullptr);
    // The debug display is built with the setting off as well; only its panel is hidden. Code that
    // reaches for `debug_hud` can therefore count on it in both cases.
    EXPECT_FALSE(scene->debug_hud->is_panel_visible());
    // Behind the world, in front of it, over it, and the overlays that the night never darkens.
    EXPECT_LT(scene->backdrop->layer(), 0);
    // Together these comparisons fix one drawing order: foreground, darkness, race display,
    // hazards. A new layer number has to keep its place in this chain.
    EXPECT_LT(scene->foreground->layer(), dark->layer());
    EXPECT_LT(dark->layer(), scene->hud->layer());
    EXPECT_LT(scene->hud->layer(), hazards->layer());
}

TEST_F(RaceSceneTest, TouchSwitch_OnADesktopGivesTheTouchInterface) {
    start(flat_track());
    EXPECT_EQ(scene->hud->pause_button(), nullptr) << "a desktop without the switch";
    // The arguments belong to the whole process, so they are cleared right after the scene is
    // built. The button is checked after the clearing, which shows that the switch matters only
    // during building.
    OS::set_user_args({"--touch"});
    start(flat_track());
    OS::set_user_args({});
    EXPECT_NE(scene->hud->pause_button(), nullptr);
}

TEST_F(RaceSceneTest, Leaving_GoesToTheMainMenuUnpausedOrQuitsWithoutOne) {
    SceneLoader::register_scene(RaceScene::MAIN_MENU, [] { return std::make_unique<Node>("MainMenu"); });
    start(flat_track());
    // Leaving from the pause menu is the case that matters: a tree left paused would hand its
    // pause on to the menu.
    tree.set_paused(true);
    scene->exit_to_menu();
    EXPECT_FALSE(tree.is_paused());
    // The change of scene is only requested by exit_to_menu(); the menu is the current scene after
    // the next tick.
    tick();
    const Node* menu = tree.current_scene();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name(), "MainMenu");

    // Taking the menu out again sets up the second case, where there is nowhere to go and the tree
    // is asked to quit. It also keeps the registration from reaching later tests.
    SceneLoader::unregister_scene(RaceScene::MAIN_MENU);
    scene->exit_to_menu();
    EXPECT_TRUE(tree.quit_requested());
}

}  // namespace
}  // namespace zk
