// The lobby as the room screens use it: the room cache and its questions, the requests with the
// bike's look behind them, and what becomes of the cache when the server or the connection goes.
#include "multiplayer/LobbyManager.h"

#include "multiplayer/NetworkNode.h"
#include "support/RecordedClient.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

using test::Call;

// One entry of a room's player list. `host` is false in all of them, even for the hosting player:
// the tests expect is_host to follow the room's own `host` id.
Json member(int id, bool ready, bool connected = true) {
    return {{"id", id}, {"name", "P" + std::to_string(id)}, {"vehicle", "rookie"}, {"paint", 0}, {"suit", 0},
            {"ready", ready},   {"host", false},                  {"connected", connected}};
}

// A `min_players` of 0 leaves the key out altogether, to test the lobby's own default.
Json room(int host, std::vector<Json> players, int min_players = 2) {
    Json state = {{"code", "MX-12345"}, {"track", "valle_rojo"}, {"state", 0},
                  {"host", host},       {"players", players},    {"max_players", 8}};
    if (min_players > 0) state["min_players"] = min_players;
    return state;
}

// The members depend on their order: the client is built on the tree, and `lobby` refers to a node
// the client owns, so neither may move above what it uses. The client's own player id is 7, which
// is why 7 stands for "me" in the room states below.
struct Lobby_ : ::testing::Test {
    test::TempUserDir user;
    SceneTree tree;
    test::RecordedClient client{tree, *tree.root()};
    LobbyManager& lobby = *client.net->lobby();
    std::vector<std::string> left;

    void SetUp() override {
        client.connect();
        lobby.left.connect([this](const std::string& reason) { left.push_back(reason); });
    }
    // The server's calls carry their arguments as an array, so the state is wrapped as its single
    // element.
    void room_state(const Json& state) { client.from_server("cli_room_state", Json::array({state})); }
};

TEST_F(Lobby_, IsTheNodesChildAndStartsOutsideAnyRoom) {
    EXPECT_EQ(lobby.name(), "Lobby");
    EXPECT_EQ(lobby.parent(), client.net);
    EXPECT_FALSE(lobby.in_room());
    EXPECT_TRUE(lobby.room().empty());
    EXPECT_EQ(lobby.code(), "");
    EXPECT_TRUE(lobby.players().empty());
    EXPECT_TRUE(lobby.my_entry().empty());
    EXPECT_FALSE(lobby.is_host());
    // With no entries there is nobody who is not ready. all_ready alone therefore does not mean
    // that a race can start.
    EXPECT_TRUE(lobby.all_ready()) << "a room without entries counts as ready";
}

TEST_F(Lobby_, EachBikeChoiceIsFollowedByThatBikesLook) {
    // Gives the two bikes different looks, so a look sent for the wrong bike would show.
    lobby.look_source = [](const std::string& id) {
        return id == "rookie" ? LobbyManager::BikeLook{3, 5} : LobbyManager::BikeLook{7, 1};
    };
    struct Case {
        const char* what;
        std::function<void()> request;
        Call first;
        Json look;
    };
    // The join row also shows the code being tidied before it is sent: " mx-12345 " goes out as
    // "MX-12345".
    const std::vector<Case> cases = {
        {"create", [&] { lobby.create_room("rookie", "valle_rojo"); }, {"srv_create_room", Json::array({"rookie", "valle_rojo"})}, {3, 5}},
        {"join", [&] { lobby.join_room(" mx-12345 ", "thunder"); }, {"srv_join_room", Json::array({"MX-12345", "thunder"})}, {7, 1}},
        {"vehicle", [&] { lobby.set_vehicle("rookie"); }, {"srv_set_vehicle", Json::array({"rookie"})}, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.request();
        // sent() hands over the calls made since it was last read, which is why each case finds
        // exactly two.
        const std::vector<Call> calls = client.sent();
        ASSERT_EQ(calls.size(), 2U);
        EXPECT_EQ(calls[0].name, c.first.name);
        EXPECT_EQ(calls[0].args, c.first.args);
        EXPECT_EQ(calls[1].name, "srv_set_look");
        EXPECT_EQ(calls[1].args, c.look);
        // Sharing one ordered channel keeps the look from overtaking the request it belongs to.
        EXPECT_EQ(calls[1].channel, NetTransport::RELIABLE_CHANNEL) << "on the request's ordered channel";
    }
    // An empty look_source is allowed; the look is still sent, as two zeros.
    lobby.look_source = nullptr;
    lobby.set_vehicle("rookie");
    EXPECT_EQ(client.sent().back().args, Json::array({0, 0})) << "without a profile: the catalogue look";

    // None of these four requests chooses a bike, so no look follows them: four calls, four names.
    lobby.set_ready(true);
    lobby.set_track("practica");
    lobby.start_race();
    lobby.leave();
    EXPECT_EQ(test::names(client.sent()),
              (std::vector<std::string>{"srv_set_ready", "srv_set_track", "srv_start_race", "srv_leave_room"}));
}

TEST_F(Lobby_, TheRoomStateIsCachedWholeAndAnswersTheScreensQuestions) {
    std::vector<Json> shown;
    lobby.room_changed.connect([&](const Json& r) { shown.push_back(r); });
    const Json state = room(7, {member(7, true), member(9, false)});
    room_state(state);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0], state);
    EXPECT_EQ(lobby.room(), state);
    EXPECT_TRUE(lobby.in_room());
    EXPECT_EQ(lobby.code(), "MX-12345");
    EXPECT_EQ(lobby.players().size(), 2U);
    EXPECT_EQ(lobby.my_entry()["id"], 7);

    struct Case {
        const char* what;
        Json state;
        bool host, ready, start;
    };
    // Starting takes three things at once: being the host, everybody connected being ready, and
    // enough connected players. With player 9 ready but dropped, one connected player is left
    // against a minimum of 2, so all_ready is true and can_start false.
    const std::vector<Case> cases = {
        {"guest not ready", room(7, {member(7, true), member(9, false)}), true, false, false},
        {"all ready", room(7, {member(7, true), member(9, true)}), true, true, true},
        {"a dropped guest who is not ready does not block", room(7, {member(7, true), member(9, true), member(4, false, false)}),
         true, true, true},
        {"too few connected", room(7, {member(7, true), member(9, true, false)}), true, true, false},
        {"minimum absent: 2 applies", room(7, {member(7, true)}, 0), true, true, false},
        {"a guest never starts", room(9, {member(7, true), member(9, true)}), false, true, false},
        {"a minimum of three", room(7, {member(7, true), member(9, true)}, 3), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each state replaces the one before it as a whole, so no case inherits players or a
        // minimum from the last.
        room_state(c.state);
        EXPECT_EQ(lobby.is_host(), c.host);
        EXPECT_EQ(lobby.all_ready(), c.ready);
        EXPECT_EQ(lobby.can_start(), c.start);
    }
    // Being in a room does not guarantee an own entry; callers must be ready for an empty one.
    room_state(room(9, {member(9, true)}));
    EXPECT_TRUE(lobby.my_entry().empty()) << "the own id is not in the room";
}

TEST_F(Lobby_, ErrorsAndRacePreparationsLeaveTheCacheAlone) {
    room_state(room(7, {member(7, true)}));
    std::vector<std::string> errors;
    lobby.error_raised.connect([&](const std::string& code, const std::string& message) { errors.push_back(code + ":" + message); });
    std::vector<Json> starts;
    lobby.race_starting.connect([&](const Json& info) { starts.push_back(info); });
    // The two arguments, code and message, arrive at error_raised as they were sent.
    client.from_server("cli_error", Json::array({"not_host", "Only the host can do that"}));
    const Json info = {{"track", "valle_rojo"}, {"start_server_msec", 123456}, {"your_slot", 1}, {"players", Json::array()}};
    client.from_server("cli_race_prepare", Json::array({info}));
    EXPECT_EQ(errors, std::vector<std::string>{"not_host:Only the host can do that"});
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts[0], info);
    // Preparing a race does not end the room: it stays cached with its code.
    EXPECT_TRUE(lobby.in_room());
    EXPECT_EQ(lobby.code(), "MX-12345");
}

TEST_F(Lobby_, LeavingWaitsForTheServersWord) {
    room_state(room(7, {member(7, true)}));
    // leave only sends the request. The cache is emptied, and `left` raised with the server's
    // reason, when cli_left_room arrives.
    lobby.leave();
    EXPECT_TRUE(lobby.in_room()) << "until the server confirms";
    client.from_server("cli_left_room", Json::array({"left"}));
    EXPECT_FALSE(lobby.in_room());
    EXPECT_EQ(lobby.code(), "");
    EXPECT_EQ(left, std::vector<std::string>{"left"});
}

TEST_F(Lobby_, ALostConnectionEndsTheRoomSoNoLeaveWaitsForAnAnswer) {
    room_state(room(7, {member(7, true), member(9, true)}));
    // No cli_left_room can come any more, so the lobby empties the cache itself and raises `left`
    // with a reason of its own.
    client.lose_server();
    EXPECT_FALSE(lobby.in_room()) << "a room of a server that is gone";
    EXPECT_EQ(lobby.code(), "");
    // Player 7 was the host a moment ago; without a room the answer falls back to false.
    EXPECT_FALSE(lobby.is_host());
    EXPECT_EQ(left, std::vector<std::string>{"desconectado"}) << "the room screen is told, so it can go back";

    // A second loss, this time outside any room: `left` must not be raised again, so the count
    // stays at one.
    client.connect();
    client.lose_server();
    EXPECT_EQ(left.size(), 1U) << "no room, nothing to leave";
}

TEST_F(Lobby_, ANewConnectionStartsWithoutTheOldRoom) {
    room_state(room(7, {member(7, true)}));
    // Connecting while still connected drops the old room silently, whereas a lost server raises
    // `left`.
    client.connect();
    EXPECT_FALSE(lobby.in_room());
    EXPECT_TRUE(lobby.room().empty());
    EXPECT_TRUE(left.empty()) << "the node ended the old connection itself";
    // Enters a room again so that stopping the node has something to clear.
    room_state(room(7, {member(7, true)}));
    client.net->stop();
    EXPECT_FALSE(lobby.in_room());
}

}  // namespace
}  // namespace zk
