// The main menu's part in the online mode: a race the server prepares opens the online race
// whatever view is on show, a connection without a room ends on the home view, and a client
// still in its room after a race comes back to the room screen.
#include "MenuFixture.h"

#include "multiplayer/LobbyManager.h"
#include "support/RecordedClient.h"
#include "ui/menus/MainMenu.h"

#include <string>

namespace zk {
namespace {

Json room_with_me() {
    const Json me = {{"id", test::RecordedClient::CLIENT_ID}, {"name", "Ana"}, {"vehicle", "rookie"}, {"paint", 0},
                     {"suit", 0}, {"ready", true}, {"host", true}, {"connected", true}};
    return {{"code", "MX-12345"}, {"track", "valle_rojo"}, {"state", 0},
            {"host", test::RecordedClient::CLIENT_ID}, {"players", Json::array({me})}, {"max_players", 8}};
}

class MainMenuOnline : public test::MenuFixture {
protected:
    MainMenuOnline() { profile().settings.tutorial_done = true; }
    MainMenu& start() {
        auto* menu = tree.root()->make_child<MainMenu>();
        frames(FRAME);
        return *menu;
    }
    std::size_t log_count(const std::string& line) const {
        const std::string text = user.log_text();
        std::size_t n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }

    test::RecordedClient client{tree, *tree.root()};
};

TEST_F(MainMenuOnline, ARacePreparedByTheServerOpensTheOnlineRaceOnceHoweverManyMenusCameBefore) {
    MainMenu& first = start();
    first.queue_free();
    frames(FRAME);
    MainMenu& second = start();
    second.show("vehicles");
    const Json info = {{"track", "valle_rojo"}, {"your_slot", 0}};
    client.net->lobby()->race_starting.emit(info);
    EXPECT_EQ(game->online_info, info);
    EXPECT_EQ(log_count("scenes/race/OnlineRace"), 1U) << user.log_text();
}

TEST_F(MainMenuOnline, AConnectionWithoutARoomEndsOnTheHomeView) {
    client.connect();
    ASSERT_TRUE(client.net->is_client_connected());
    MainMenu& menu = start();
    EXPECT_EQ(menu.current_id(), MainMenu::HOME);
    EXPECT_EQ(client.net->role(), NetworkNode::Role::NONE);
}

TEST_F(MainMenuOnline, AClientStillInItsRoomComesBackToTheRoomScreen) {
    client.connect();
    client.from_server("cli_room_state", Json::array({room_with_me()}));
    ASSERT_TRUE(client.net->lobby()->in_room());
    MainMenu& menu = start();
    EXPECT_EQ(menu.current_id(), "lobby");
    EXPECT_TRUE(menu.nav().empty());
    EXPECT_TRUE(client.net->is_client_connected()) << "the room keeps its connection";
    menu.on_back();
    EXPECT_EQ(menu.current_id(), "lobby") << "the room is left through the server first";
}

}  // namespace
}  // namespace zk
