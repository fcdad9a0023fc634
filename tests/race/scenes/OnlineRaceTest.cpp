// The online race as a player meets it, with the server played by the test: the world built from
// the race preparation, the countdown on the server's clock, the others' bikes and standings from
// snapshots, the server's events, respawns, results booked into the profile, and every way out,
// the lost connection included.
#include "OnlineRaceFixture.h"

#include "core/InputConfig.h"
#include "core/SceneManager.h"
#include "vehicles/VehiclePhysics.h"
#include "multiplayer/RemoteBike.h"
#include "progression/Customization.h"
#include "tracks/Checkpoint.h"
#include "ui/PauseMenu.h"
#include "ui/ProgressStrip.h"
#include "ui/ResultsScreen.h"
#include "vehicles/VehicleStats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zk {
namespace {

using test::Call;

// The server's side of a race for three players: slot 0 is Ana, MY_SLOT is Bel, the local player,
// and slot 2 is Cas. Many tests rely on the numbers these helpers put into the messages, so a
// change to a reward, a time or a place here must be carried over to their expectations.
class OnlineRaceTest : public test::OnlineRaceFixture {
protected:
    // Only the slot, rank, flags and position are set; the rest of the pose keeps its defaults.
    // The height is the same for every racer, so tests tell them apart by x alone.
    static SnapshotEntry racer(int slot, double x, int rank, int flags = 0) {
        SnapshotEntry e;
        e.slot = slot;
        e.rank = rank;
        e.flags = flags;
        e.pose.pos = {x, -60.0};
        return e;
    }
    // Without the own entry Cas moves up to place 2 but count stays 3. The message then holds two
    // rows for a race of three, which is the case where a result has to be made up for the local
    // player. A racer who did not finish carries a time of -1.
    static Json results(bool with_me = true) {
        Json players = Json::array();
        players.push_back({{"slot", 0}, {"name", "Ana"}, {"position", 1}, {"finished", true}, {"time_ms", 41230},
                           {"coins", 4}, {"crashes", 0}, {"reward", {{"finish", 60}, {"position_bonus", 40}, {"total", 100}}}});
        if (with_me) {
            players.push_back({{"slot", MY_SLOT}, {"name", "Bel"}, {"position", 2}, {"finished", true}, {"time_ms", 45500},
                               {"coins", 3}, {"crashes", 2}, {"reward", {{"finish", 60}, {"pickups", 15}, {"total", 75}}}});
        }
        players.push_back({{"slot", 2}, {"name", "Cas"}, {"position", with_me ? 3 : 2}, {"finished", false}, {"time_ms", -1},
                           {"coins", 0}, {"crashes", 5}, {"reward", {{"total", 0}}}});
        return {{"track", "sprint"}, {"players", players}, {"count", 3}};
    }
    // The profile as a second save manager reads it from disk.
    PlayerData on_disk() const {
        // A fresh manager shares no memory with the fixture's save, so it sees only what was
        // really written. A value that was booked but not saved shows up as a difference between
        // the two.
        SaveManager disk;
        EXPECT_TRUE(disk.use_directory(save->save_dir));
        return disk.data;
    }
};

TEST_F(OnlineRaceTest, OneLapOfTheRecordWithOtherPlayersBikesAndTheServersClock) {
    // Set before the start, so the scene has the upgrade at hand when it builds the bike; the
    // check of max_speed below compares with the plain vehicle data.
    save->data.upgrades["rookie"]["engine"] = 4;  // upgrades do not count online
    start(sprint(), 2000);
    EXPECT_EQ(race().laps_total, 1);
    EXPECT_EQ(scene->track_data->id, "sprint") << "the record itself, never unrolled";
    EXPECT_EQ(TrackData::active_level(), TrackData::MAX_ACTIVE_LEVEL);
    EXPECT_DOUBLE_EQ(bike().stats().max_speed, VehicleStats::from_data(*scene->vehicle_data).max_speed);
    EXPECT_EQ(scene->hud->mode_label()->text(), "ONLINE");
    EXPECT_FALSE(scene->pause_menu->freeze_game) << "the pause menu in its online mode";
    EXPECT_TRUE(scene->results->online);

    ASSERT_EQ(scene->remotes.size(), 2U) << "every other player, not the local one";
    const RemoteBike& ana = *scene->remotes.at(0);
    EXPECT_EQ(ana.name(), "Remote0");
    EXPECT_EQ(ana.player_name(), "Ana");
    EXPECT_EQ(*ana.data(), *Customization::with_indices(GameData::vehicle("rookie"), 2, 1)) << "in the server's paint and suit";
    EXPECT_EQ(scene->remotes.at(2)->data(), nullptr) << "a bike the catalogue lacks";
    EXPECT_FALSE(ana.is_visible()) << "until its first snapshot";

    EXPECT_EQ(race().state, RaceManager::State::COUNTDOWN);
    // This passes game time only. The server's clock stands still until advance_server_clock moves
    // it, so the countdown cannot end here however long the run is.
    run(0.5);
    EXPECT_FALSE(race().is_racing()) << "the local clock does not start the race";
    std::vector<ClientState> states;
    for (const Call& c : client.sent()) {
        ClientState s;
        // The name is tested first, so the arguments of other calls are never read as binary.
        if (c.name == "srv_state" && NetCodec::decode_client_state(c.args[0].get_binary(), s)) states.push_back(s);
    }
    // Half a second at 20 states a second gives about 10; one less is allowed for where the first
    // falls.
    ASSERT_GE(states.size(), 9U) << "states flow through the countdown, 20 a second";
    EXPECT_EQ(states.back().t, 0);
    EXPECT_NEAR(states.back().pose.pos.x, TrackGeometry::SPAWN_X, 5.0);
    // The start was set 2000 ms ahead, so this reaches it exactly. The tick after it lets the
    // scene notice.
    advance_server_clock(2000);
    tick();
    EXPECT_TRUE(race().is_racing()) << "the server's start time has come";
    const double x = bike_x();
    Input::singleton().action_press(InputConfig::ACCELERATE);
    run(0.5);
    EXPECT_GT(bike_x(), x + 50.0) << "driving is on from the start";
}

TEST_F(OnlineRaceTest, SnapshotsMoveTheOtherBikesTheMarkersAndTheStandings) {
    start(sprint());
    // The two snapshots lie 400 ms apart. Drawn 120 ms behind the newest, Ana is 280 ms past the
    // older one, about 70 % of the way from 2000 to 2100, so the checks below ask for a place
    // strictly between the two.
    snapshot({racer(0, 2000.0, 1), racer(MY_SLOT, 300.0, 3), racer(2, 900.0, 2)}, 400);
    snapshot({racer(0, 2100.0, 1), racer(MY_SLOT, 300.0, 3), racer(2, 950.0, 2)}, 0);
    tick();
    const RemoteBike& ana = *scene->remotes.at(0);
    ASSERT_TRUE(ana.is_visible());
    ASSERT_TRUE(ana.state());
    EXPECT_GT(ana.state()->entry.pose.pos.x, 2000.0) << "120 ms behind the newest, between the two";
    EXPECT_LT(ana.state()->entry.pose.pos.x, 2100.0);
    EXPECT_EQ(scene->hud->strip()->remote_progress.size(), 2U);

    // The standings are refreshed at this interval and not on each frame, so a whole one must pass
    // before they are read.
    run(OnlineRace::STANDINGS_EVERY);
    const std::vector<StandingsEntry>& standings = scene->hud->standings();
    ASSERT_EQ(standings.size(), 3U);
    EXPECT_EQ(standings[0].name, "Ana");
    EXPECT_EQ(standings[1].name, "Cas");
    EXPECT_EQ(standings[2].name, "Bel");
    EXPECT_TRUE(standings[2].is_local) << "the own rank comes from the server too";

    // Cas drops out: gone from the track and the strip, kept in the standings.
    advance_server_clock(200);
    // The clock moves 200 ms before this snapshot to make it newer than the last, and 200 ms after
    // it to get past the interpolation delay of 120 ms. Without the second step the bike would
    // still be drawn from the time before the flag.
    snapshot({racer(0, 2200.0, 1), racer(MY_SLOT, 300.0, 3), racer(2, 950.0, 2, NetCodec::FLAG_DISCONNECTED)});
    advance_server_clock(200);
    run(OnlineRace::STANDINGS_EVERY);
    EXPECT_FALSE(scene->remotes.at(2)->is_visible());
    EXPECT_EQ(scene->hud->strip()->remote_progress.size(), 1U);
    EXPECT_EQ(scene->hud->standings().size(), 3U);
    EXPECT_EQ(scene->hud->standings()[1].name, "Cas");
}

TEST_F(OnlineRaceTest, TheServersEventsAsThePlayerSeesThem) {
    start(sprint());
    event("go", Json::object());
    EXPECT_EQ(banner(), "") << "the start comes from the clock alone";
    // The higher index comes first on purpose: an event that arrives late must not take the
    // respawn point back along the track.
    event("checkpoint", {{"index", 2}});
    event("checkpoint", {{"index", 1}});
    EXPECT_EQ(scene->confirmed_checkpoint, 2) << "never lowered";

    struct Case {
        const char* kind;
        Json data;
        std::string banner;
    };
    // The own finish and the own leaving raise no banner; the same events for another slot do.
    const std::vector<Case> cases = {
        {"player_finished", {{"slot", MY_SLOT}, {"name", "Bel"}, {"rank", 1}}, ""},
        {"player_finished", {{"slot", 0}, {"name", "Ana"}, {"rank", 1}}, "Ana finished in 1\u00B0"},
        {"player_left", {{"slot", MY_SLOT}, {"name", "Bel"}}, ""},
        {"player_left", {{"slot", 2}, {"name", "Cas"}, {"reason", "desconectado"}}, "Player disconnected: Cas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.dump());
        // Emptied for each case, so that a banner left by the one before cannot pass for this one,
        // and the cases that expect no text really test something.
        scene->hud->show_banner("");
        event(c.kind, c.data);
        EXPECT_EQ(banner(), c.banner);
    }

    event("correction", {{"x", 1234.0}, {"y", -80.0}, {"rot", 0.1}, {"reason", "teleport"}});
    EXPECT_NEAR(bike_x(), 1234.0, 0.01);
    EXPECT_NEAR(bike().chassis()->global_position().y, -80.0, 0.01);
    EXPECT_NE(user.log_text().find("Server correction (teleport)"), std::string::npos);

    // Switched on first, so that the check below sees the disqualification switch it off.
    bike().set_drive_enabled(true);
    event("disqualified", {{"reason", "speed"}});
    EXPECT_EQ(banner(), "Disqualified: speed");
    EXPECT_FALSE(bike().physics()->drive_enabled);
    bike()._crash("rider");
    // Longer than the 2.4 s a crash takes to respawn, so the respawn has happened when driving is
    // checked again.
    run(2.5);
    EXPECT_FALSE(bike().physics()->drive_enabled) << "not even after a respawn";
}

TEST_F(OnlineRaceTest, RespawnsUseTheServersCheckpointAndAreReported) {
    start(sprint(), 1500);
    press_restart();
    EXPECT_TRUE(requests().empty()) << "no respawn during the countdown";
    // 100 ms past the start at 1500.
    advance_server_clock(1600);
    tick();
    ASSERT_TRUE(race().is_racing());

    // Far from the spawn, so that a respawn there shows as a clear move.
    bike().teleport(track().ground_transform_at(3000.0, bike().ride_height()));
    press_restart();
    EXPECT_NEAR(bike_x(), track().spawn_transform(bike().ride_height()).origin.x, 0.5)
        << "before any confirmed checkpoint: the spawn";
    // requests() hands over the calls made since it was last asked and leaves out the steady
    // stream of states. Each check therefore covers just the step before it, and a call to it also
    // clears the list for the next.
    std::vector<Call> sent = requests();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].name, "srv_respawn");
    // -1 tells the server that no checkpoint was confirmed yet.
    EXPECT_EQ(sent[0].args, Json::array({-1}));
    press_restart();
    EXPECT_TRUE(requests().empty()) << "a second manual respawn within 1200 ms";

    // A crash respawns after 2.4 s before the confirmed checkpoint, whatever the local referee
    // counted.
    event("checkpoint", {{"index", 1}});
    bike()._crash("rider");
    run(2.5);
    EXPECT_NEAR(bike_x(), track().geometry()->respawn_transform(1, bike().ride_height()).origin.x, 0.5);
    sent = requests();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].args, Json::array({1}));

    scene->sender.finished_locally = true;
    // Outlasts the 1200 ms between manual respawns, so only the finish can be the reason for the
    // refusal.
    run(1.3);
    press_restart();
    EXPECT_TRUE(requests().empty()) << "no respawn after the local finish";
}

TEST_F(OnlineRaceTest, TheLocalFinishWaitsForTheOthersWithTheFinishedFlag) {
    start(sprint());
    for (const Checkpoint* gate : track().checkpoints()) {
        // The gates are visited one by one and the bike stays two ticks at each, so that each is
        // counted before the finish; the race ends only as the last step.
        bike().teleport(track().ground_transform_at(gate->position().x, bike().ride_height()));
        tick(2);
    }
    bike().teleport(track().ground_transform_at(track().finish_x() + 5.0, bike().ride_height()));
    tick(2);
    ASSERT_EQ(race().state, RaceManager::State::FINISHED);
    EXPECT_TRUE(scene->sender.finished_locally);
    EXPECT_EQ(banner(), "FINISH! Waiting for the other players\u2026");
    // Two sending periods at 20 states a second, so the last state was built after the finish.
    run(0.1);
    EXPECT_NE(scene->sender.last_state().flags & NetCodec::FLAG_FINISHED, 0);
    EXPECT_FALSE(scene->results->is_showing()) << "the place that counts is the server's";
}

TEST_F(OnlineRaceTest, TheServersResultsAreBookedSavedAndShown) {
    start(sprint());
    std::vector<RaceResult> shown;
    // Connected before the results arrive; the list then also shows that the signal came only
    // once.
    scene->results_shown.connect([&](const RaceResult& r) { shown.push_back(r); });
    client.from_server("cli_results", Json::array({results()}));
    // The total of the own entry, 60 for the finish and 15 for the pickups. Second place counts as
    // a podium but not as a win.
    EXPECT_EQ(save->data.coins, 75);
    const PlayerData disk = on_disk();
    EXPECT_EQ(disk.coins, 75) << "booked and saved at once";
    EXPECT_EQ(disk.stats.races, 1);
    EXPECT_EQ(disk.stats.podiums, 1);
    EXPECT_EQ(disk.stats.wins, 0);
    EXPECT_EQ(disk.stats.crashes, 2);
    EXPECT_TRUE(disk.records.empty()) << "no records online";
    EXPECT_FALSE(scene->pause_menu->enabled);

    client.from_server("cli_results", Json::array({results(false)}));
    EXPECT_EQ(save->data.coins, 75) << "a second results message is ignored";
    // The screen comes after a delay that ends between 1.1 and 1.3 s, so it is checked on both
    // sides.
    run(1.1);
    EXPECT_FALSE(scene->results->is_showing());
    run(0.2);
    ASSERT_TRUE(scene->results->is_showing());
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].position, 2);
    EXPECT_EQ(shown[0].players, 3);
    EXPECT_DOUBLE_EQ(shown[0].time, 45.5);
    EXPECT_EQ(shown[0].reward_coins, 75);
    EXPECT_EQ(shown[0].crashes, 2);
}

TEST_F(OnlineRaceTest, ResultsWithoutTheOwnEntryNeverShowFirstPlace) {
    // Nothing in the message belongs to MY_SLOT. The result must then be an unfinished last place,
    // as any default of first place would book a win.
    const RaceResult r = OnlineRace::result_from(results(false), MY_SLOT, "sprint", "rookie");
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.time, 0.0);
    EXPECT_EQ(r.players, 3);
    EXPECT_EQ(r.position, 3) << "behind everyone the server ranked";

    const std::vector<StandingsEntry> rows = OnlineRace::standings_from(results(), MY_SLOT);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_TRUE(rows[1].is_local);
    EXPECT_DOUBLE_EQ(rows[0].time, 41.23);
    EXPECT_FALSE(rows[2].finished) << "shown as LEFT";
    const RaceResult dnf = OnlineRace::result_from(results(), 2, "sprint", "rookie");
    EXPECT_EQ(dnf.time, 0.0) << "the server's -1 is no time";

    start(sprint());
    client.from_server("cli_results", Json::array({results(false)}));
    EXPECT_EQ(save->data.coins, 0);
    EXPECT_EQ(save->data.stats.wins, 0);
    // The race still counts as driven, though it brings neither coins nor a win.
    EXPECT_EQ(save->data.stats.races, 1);
}

TEST_F(OnlineRaceTest, EveryWayOutSaysWhatTheServerMustKnowAndGoesToTheMenu) {
    struct Case {
        const char* what;
        std::function<void(OnlineRace&)> press;
        std::vector<std::string> sent;
    };
    // The order of the calls matters: to play again, the player goes back to the lobby first and
    // is set ready there.
    const std::vector<Case> cases = {
        {"play again", [](OnlineRace& s) { s.results->replay_requested.emit(); }, {"srv_back_to_lobby", "srv_set_ready"}},
        {"back to lobby", [](OnlineRace& s) { s.results->back_requested.emit(); }, {"srv_back_to_lobby"}},
        {"leave race", [](OnlineRace& s) { s.pause_menu->quit_requested.emit(); }, {"srv_leave_room"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new race for each way out, since the one before is already closing.
        start(sprint());
        c.press(*scene);
        EXPECT_TRUE(scene->is_closing());
        EXPECT_EQ(test::names(requests()), c.sent);
        tick(2);
        EXPECT_TRUE(left_for_menu());
    }

    start(sprint());
    client.lose_server();
    scene->results->back_requested.emit();
    EXPECT_TRUE(requests().empty()) << "nothing to say to a server that is gone";
}

TEST_F(OnlineRaceTest, ALostConnectionShowsWhyAndReturnsToTheMenuWithTheProfileSaved) {
    start(sprint());
    client.from_server("cli_results", Json::array({results()}));
    bike().set_drive_enabled(true);
    client.lose_server();
    EXPECT_EQ(banner(), "Connection lost with the server");
    EXPECT_TRUE(scene->is_closing());
    // Past the moment the results would have shown, had the connection held.
    run(1.3);
    EXPECT_FALSE(scene->results->is_showing()) << "a pending results display is dropped";
    // 2.3 s after the loss, still short of the 2.5 s; the 0.3 s below then take it to 2.6 s.
    run(1.0);
    EXPECT_FALSE(left_for_menu());
    run(0.3);
    EXPECT_TRUE(left_for_menu()) << "2.5 s after the loss";
    EXPECT_EQ(on_disk().coins, 75) << "what was booked stays saved";
    EXPECT_FALSE(save->is_dirty());

    // Mid-race, with the pause menu open: the race still ends in the menu.
    start(sprint());
    // The online pause menu does not freeze the game, so the time until the return to the menu
    // keeps running behind it.
    scene->pause_menu->open();
    client.lose_server();
    // Booked a second time, these results would raise the 75 coins to 150.
    client.from_server("cli_results", Json::array({results()}));
    run(2.6);
    EXPECT_TRUE(left_for_menu());
    EXPECT_EQ(on_disk().coins, 75) << "results after the loss are not booked";
}

TEST_F(OnlineRaceTest, WithoutAPreparationOrAConnectionNothingIsBuilt) {
    content.write_record("tracks", "sprint.json", *sprint());
    GameData::reload();
    // Neither a preparation nor a connection is there yet; the record is in place, so the track is
    // not what is lacking.
    tree.change_scene(std::make_unique<OnlineRace>());
    tick(3);
    EXPECT_NE(user.log_text().find("Online race without data or connection; returning to the menu"), std::string::npos);
    EXPECT_TRUE(at_main_menu());

    // Now the connection and the preparation are there, and only the track's id is unknown, which
    // takes the second way back to the menu with its own message.
    client.connect();
    game->online_info = preparation(0);
    game->online_info["track"] = "nowhere";
    tree.change_scene(std::make_unique<OnlineRace>());
    tick(3);
    EXPECT_NE(user.log_text().find("Online race: unknown data (rookie / nowhere)"), std::string::npos);
    EXPECT_TRUE(at_main_menu());
}

TEST_F(OnlineRaceTest, AConnectionGoneBeforeTheSceneCameLeavesOnceTheFadeIsOver) {
    content.write_record("tracks", "sprint.json", *sprint());
    GameData::reload();
    tree.root()->make_child<SceneManager>();
    // Registered under the name the game asks for, so that start_online_race goes through the real
    // fade and loader. The registration outlives the scene and is taken back after the loop.
    SceneLoader::register_scene(GameManager::ONLINE_RACE_SCENE, [] { return std::make_unique<OnlineRace>(); });
    client.connect();
    game->start_online_race(preparation(3000));
    client.lose_server();  // while the screen fades toward the race
    // At most 4 s of game time; the loop ends early once the menu is there, and a race that never
    // leaves fails the check below instead of hanging.
    for (int i = 0; i < 400 && !at_main_menu(); ++i) {
        run(0.01);
        // run() passes game time only, while the loading thread needs real time to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the scene loads in the background
    }
    SceneLoader::unregister_scene(GameManager::ONLINE_RACE_SCENE);
    EXPECT_TRUE(at_main_menu()) << "not left in a race that cannot run";
    EXPECT_NE(user.log_text().find("Online race without data or connection"), std::string::npos);
}

}  // namespace
}  // namespace zk
