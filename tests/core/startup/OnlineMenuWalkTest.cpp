// A player's walk through the rest of the front end from the start of the game, driven only by
// input events through the real GL backend at a desktop size and at a phone size: the coach's
// story page by page, the tracks page where a track is unlocked, the English level, the
// settings with the reset armed, then the multiplayer screen connecting to a real dedicated
// server on the loopback interface, a room created, its code copied through the clipboard to a
// second player (a headless client of its own) who joins with it and gets ready, and START RACE
// opening the online race. Set ZK_KEEP_RENDER_DIR to a folder to keep every picture.
#include "MenuWalk.h"

#include "engine/net/EnetTransport.h"
#include "engine/os/Files.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/HSlider.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VBoxContainer.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NetworkNode.h"
#include "race/scenes/OnlineRace.h"
#include "support/GameProcess.h"
#include "support/NetLoopback.h"
#include "ui/NeonButton.h"
#include "ui/menus/LevelScreen.h"
#include "ui/menus/LobbyScreen.h"
#include "ui/menus/MultiplayerScreen.h"
#include "ui/menus/SettingsScreen.h"
#include "ui/menus/TrackScreen.h"
#include "ui/menus/TutorialStory.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

using test::MenuWalk;
using test::ScreenSize;
using test::SIZES;
using test::expect_laid_out;

constexpr int COINS = 3000;
constexpr double SERVER_START = 20.0;  // s, more under a sanitiser
constexpr double NETWORK_WAIT = 20.0;  // s for an answer over the loopback
constexpr double RACE_WAIT = 30.0;     // s from START RACE to the race scene, the guest's start included

// The game binary as the dedicated server, on a free port of the loopback interface.
class Server {
public:
    explicit Server(const test::TempDir& root) : _program(root, "server") { port = test::free_port<EnetTransport>(); }
    bool start() {
        if (port == 0 || !_program.start("zovakrant", {"--server", "--port=" + std::to_string(port), "--min-players=2"},
                                         {"FONTCONFIG_FILE=/nonexistent"})) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(SERVER_START);
        while (_program.log().find("ready on port") == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    std::string log() const { return _program.log(); }

    int port = 0;

private:
    test::GameProcess _program;
};

const LobbyManager& lobby() { return *NetworkNode::instance()->lobby(); }

bool everyone_ready(int players) {
    return lobby().in_room() && static_cast<int>(lobby().players().size()) == players && lobby().can_start();
}

void walk_the_story(MenuWalk& walk, MainMenu& menu) {
    ASSERT_NE(menu.story(), nullptr) << "a fresh profile is offered the story";
    TutorialStory& story = *menu.story();
    walk.shoot("01_story_first_page");
    for (int page = 1; page < static_cast<int>(TutorialStory::PAGES.size()); ++page) walk.click(story.forward_button());
    EXPECT_EQ(story.forward_button().text(), "START");
    walk.shoot("02_story_last_page");
    walk.click(story.skip_button());
    EXPECT_EQ(menu.story(), nullptr);
    EXPECT_TRUE(walk.save().data.settings.tutorial_done);
    walk.settle();
}

void walk_the_tracks(MenuWalk& walk, MainMenu& menu, Vec2 screen) {
    ASSERT_TRUE(walk.click_named(menu.home_view(), "TRACKS"));
    walk.settle();
    ASSERT_EQ(menu.current_id(), "tracks");
    auto& tracks = dynamic_cast<TrackScreen&>(*menu.screen("tracks"));
    expect_laid_out(tracks, screen);
    walk.shoot("03_tracks");
    ASSERT_TRUE(walk.click_named(tracks.list(), "frozen_peaks"));
    EXPECT_EQ(tracks.viewed(), "frozen_peaks");
    EXPECT_EQ(tracks.action_button().text(), "UNLOCK  700");
    walk.click(tracks.action_button());
    EXPECT_EQ(walk.save().data.selected_track, "frozen_peaks");
    EXPECT_EQ(walk.save().data.coins, COINS - 700);
    EXPECT_EQ(tracks.action_button().text(), "TRACK CHOSEN");
    walk.settle(0.2);
    walk.shoot("04_tracks_unlocked");
    ASSERT_TRUE(walk.click_named(tracks.list(), "crystal_caverns"));
    EXPECT_TRUE(tracks.card().is_visible());
    walk.settle(0.2);
    walk.shoot("05_tracks_card_and_locked");
    // Back to the track the room will race on.
    ASSERT_TRUE(walk.click_named(tracks.list(), "valle_rojo"));
    walk.click(tracks.action_button());
    EXPECT_EQ(walk.save().data.selected_track, "valle_rojo");
    walk.tap(Key::ESCAPE);
    walk.settle();
}

void walk_the_level(MenuWalk& walk, MainMenu& menu, Vec2 screen) {
    ASSERT_TRUE(walk.click_named(menu.home_view(), "LEVEL"));
    walk.settle();
    ASSERT_EQ(menu.current_id(), "level");
    auto& level = dynamic_cast<LevelScreen&>(*menu.screen("level"));
    ASSERT_TRUE(walk.click_named(level.cards(), "B1"));
    EXPECT_EQ(level.picked(), "B1");
    expect_laid_out(level, screen);
    walk.shoot("06_level");
    walk.click(level.confirm_button());
    walk.settle();
    EXPECT_EQ(walk.save().data.settings.english_level, "B1");
    EXPECT_EQ(menu.current_id(), MainMenu::HOME);
    EXPECT_EQ(menu.level_button().text(), "LEVEL  B1");
}

void walk_the_settings(MenuWalk& walk, MainMenu& menu, Vec2 screen) {
    ASSERT_TRUE(walk.click_named(menu.home_view(), "SETTINGS"));
    walk.settle();
    ASSERT_EQ(menu.current_id(), "settings");
    auto& settings = dynamic_cast<SettingsScreen&>(*menu.screen("settings"));
    walk.click(settings.name_field());
    walk.type("Ana");
    // The keyboard moves a slider a step at a time once it has the focus.
    walk.click(settings.slider("vol_music"));
    const double music = walk.save().data.settings.vol_music;
    walk.tap(Key::LEFT);
    EXPECT_NEAR(walk.save().data.settings.vol_music, music - SettingsScreen::SLIDER_STEP, 1e-9);
    expect_laid_out(settings, screen);
    walk.shoot("07_settings");
    // Down the page with the keyboard: the list scrolls to the focus, and Enter arms the reset.
    for (int i = 0; i < 12 && walk.router->focus_owner() != &settings.reset_button(); ++i) walk.tap(Key::DOWN);
    ASSERT_EQ(walk.router->focus_owner(), &settings.reset_button());
    walk.tap(Key::ENTER);
    walk.settle(0.2);
    EXPECT_TRUE(settings.reset_armed());
    walk.shoot("08_settings_reset_armed");
    walk.tap(Key::ESCAPE);
    walk.settle();
    EXPECT_EQ(menu.current_id(), MainMenu::HOME);
    EXPECT_EQ(walk.save().data.player_name, "Ana") << "leaving the page stores the name";
    EXPECT_EQ(walk.save().data.coins, COINS - 700) << "one press of the reset deletes nothing";
}

TEST(OnlineMenuWalk, TracksLevelSettingsAndARoomOnARealServerWhoseRaceStartsForTwoPlayers) {
    test::TempDir root;
    Server server(root);
    for (const ScreenSize& size : SIZES) {
        SCOPED_TRACE(size.name);
        // The one thing the walk grants beyond a fresh profile: the record that opens Frozen Peaks.
        MenuWalk walk(size, {"--give-coins=" + std::to_string(COINS)});
        if (!walk.ok()) GTEST_SKIP() << "no GL ES display on this machine";
        if (&size == &SIZES[0]) {
            ASSERT_TRUE(server.start()) << server.log();
        }
        walk.save().data.records["valle_rojo"] = {75.0, "rookie", "2026-12-30"};
        const Vec2 screen{static_cast<double>(size.w), static_cast<double>(size.h)};
        MainMenu* menu = walk.menu();
        ASSERT_NE(menu, nullptr);
        walk.settle();
        walk_the_story(walk, *menu);
        walk_the_tracks(walk, *menu, screen);
        walk_the_level(walk, *menu, screen);
        walk_the_settings(walk, *menu, screen);

        ASSERT_TRUE(walk.click_named(menu->home_view(), "MULTIPLAYER"));
        walk.settle();
        ASSERT_EQ(menu->current_id(), "multiplayer");
        auto& online = dynamic_cast<MultiplayerScreen&>(*menu->screen("multiplayer"));
        EXPECT_EQ(online.status().text(), "You play as \u201cAna\u201d. Share the room code with your friends.");
        walk.click(online.address_field());
        walk.type("127.0.0.1:" + std::to_string(server.port));
        walk.click(online.join_button());
        EXPECT_TRUE(online.code_row().is_visible());
        expect_laid_out(online, screen);
        walk.shoot("09_multiplayer");
        walk.click(online.create_button());
        EXPECT_EQ(walk.save().data.settings.server_address, "127.0.0.1:" + std::to_string(server.port));
        ASSERT_TRUE(walk.wait_for([&] { return menu->current_id() == "lobby"; }, NETWORK_WAIT))
            << "status: " << online.status().text() << "\n" << server.log();
        walk.settle();
        auto& room = dynamic_cast<LobbyScreen&>(*menu->screen("lobby"));
        EXPECT_TRUE(room.start_button().is_disabled()) << "alone in the room";
        expect_laid_out(room, screen);
        walk.shoot("10_room_alone");

        walk.click(room.copy_button());
        const std::string code = walk.router->clipboard_text();
        EXPECT_EQ(code, lobby().code());
        EXPECT_EQ(room.toast_label().text(), "Code copied: " + code);
        walk.shoot("11_room_code_copied");
        // The friend gets the code (here through a file) and joins with it.
        const std::string code_file = root.file(std::string("code_") + size.name);
        ASSERT_EQ(Files::write_text(code_file, code), FileError::OK);
        test::GameProcess guest(root, std::string("guest_") + size.name);
        ASSERT_TRUE(guest.start("zk_online_client", {"--port=" + std::to_string(server.port), "--name=Bel",
                                                     "--role=guest", "--code-file=" + code_file,
                                                     "--report=" + Files::join(guest.dir, "report.json")}));
        ASSERT_TRUE(walk.wait_for([] { return everyone_ready(2); }, NETWORK_WAIT)) << guest.log();
        walk.settle();
        EXPECT_FALSE(room.start_button().is_disabled());
        EXPECT_EQ(room.hint().text(), "All set! Press START RACE.");
        ASSERT_EQ(room.player_list().child_count(), 2U);
        walk.shoot("12_room_both_ready");

        walk.click(room.start_button());
        const auto racing = [&walk] {
            const auto* race = dynamic_cast<OnlineRace*>(walk.run->tree.current_scene());
            return race != nullptr && race->moto != nullptr && !SceneManager::instance()->is_changing();
        };
        ASSERT_TRUE(walk.wait_for(racing, RACE_WAIT)) << server.log();
        walk.wait_for([] { return false; }, 1.0);
        walk.shoot("13_online_race");
        EXPECT_NE(guest.log().find("Race starting"), std::string::npos) << "the guest's race starts too";
        NetworkNode::instance()->stop();
        guest.process.stop();
    }
}

}  // namespace
}  // namespace zk
