/*
 * Drives a whole GameServer through a recording transport and a clock that the test moves by hand,
 * then checks what each peer is sent. A test connects peers, sends srv_ calls through the harness
 * and reads the queued cli_ replies. Reading with take or errors empties a peer's queue while last
 * leaves it alone, so old replies are cleared before a check on what the next request causes.
 * Calls do not move the clock; ticks and frames do, and changing h.now directly moves it without
 * running the server.
 */
#include "multiplayer/server/GameServer.h"

#include "data/GameData.h"
#include "engine/core/AllocationCounter.h"

#include "multiplayer/server/ServerHarness.h"
#include "multiplayer/server/ServerRace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zk {
namespace {

using test::Call;
using test::names;
using test::ServerHarness;
using Strings = std::vector<std::string>;

const Json NO_ARGS = Json::array();

// Finds a peer's entry in the first argument of a cli_room_state call. The result refers into that
// call, which must outlive its use. A peer that is not listed gives a shared null value, static so
// that the reference stays good after the return.
const Json& room_member(const Call& room_state, int peer) {
    static const Json none;
    for (const Json& p : room_state.args[0]["players"]) {
        if (p["id"] == peer) return p;
    }
    return none;
}

// The surplus peer never enters players(), yet it is told why before it is cut off. The two waits
// bracket the delay: after 0.3 s there is no kick, after 0.5 s in total there is exactly one.
TEST(GameServer, ConnectionsBeyondTheLimitAreToldTheServerIsFullAndKickedLater) {
    ServerConfig config;
    config.max_connections = 1;
    ServerHarness h(config);
    h.connect(2);
    h.connect(3);
    EXPECT_EQ(h.errors(3), Strings{"server_full"});
    EXPECT_EQ(h.server->players().size(), 1U);
    h.frames(0.3);
    EXPECT_TRUE(h.transport->disconnects.empty());
    h.frames(0.2);
    EXPECT_EQ(h.transport->disconnects, std::vector<int>{3});
}

// Unlike a surplus connection, a peer refused a room keeps its player record and simply stays
// outside any room.
TEST(GameServer, ARoomBeyondTheRoomLimitIsRefusedAsServerFull) {
    ServerConfig config;
    config.max_rooms = 1;
    ServerHarness h(config);
    h.hello(2);
    h.hello(3);
    h.room_of({2});
    h.call(3, "srv_create_room", Json::array({"rookie", "valle_rojo"}));
    EXPECT_EQ(h.errors(3), Strings{"server_full"});
    EXPECT_EQ(h.server->players().at(3)->room, nullptr);
}

TEST(GameServer, HelloWelcomesWithTheCleanedNameAndIdAndIgnoresASecond) {
    ServerHarness h;
    h.connect(2);
    // The arguments are protocol number, version text, name and player id. Only the protocol
    // number decides acceptance, so a meaningless version text is welcomed. In the name the
    // override and the tab vanish but the inner space stays, giving "Ana Bel"; the id loses its
    // hyphen.
    h.call(2, "srv_hello", Json::array({1, "any text at all", "  Ana\u202E\t Bel  ", "ab-cd"}));
    const std::vector<Call> got = h.take(2);
    ASSERT_EQ(names(got), Strings{"cli_welcome"});
    const Json& w = got[0].args[0];
    EXPECT_EQ(w["peer_id"], 2);
    EXPECT_EQ(w["name"], "Ana Bel");
    EXPECT_EQ(w["player_id"], "abcd");
    EXPECT_EQ(w["protocol"], 1);
    EXPECT_EQ(w["game_version"], "0.1.0");
    EXPECT_EQ(w["min_players"], 2);
    EXPECT_EQ(w["max_players"], 8);
    EXPECT_EQ(w["server_time"], h.now);
    EXPECT_NE(h.user.log_text().find("Player 'Ana Bel' connected (peer 2)"), std::string::npos);
    // A repeated hello is dropped without an answer, so a peer cannot rename itself after the
    // welcome.
    h.call(2, "srv_hello", Json::array({1, "0.1.0", "Other", "x"}));
    EXPECT_TRUE(h.take(2).empty());

    struct Case {
        std::string sent;
        std::string kept;  // empty: a random id
    };
    // The id is filtered first and then cut at 32 characters, so the trailing "BBBB" is lost. When
    // filtering leaves nothing, as with "!!--..", the server makes up an id of 16 lower-case hex
    // digits, which can only be checked for its form.
    const Case ids[] = {{"!!--..", ""}, {"", ""}, {std::string(32, 'a') + "BBBB", std::string(32, 'a')}, {"é1-2ü3", "123"}};
    int peer = 10;
    for (const Case& c : ids) {
        h.connect(peer);
        h.call(peer, "srv_hello", Json::array({1, "0.1.0", "R", c.sent}));
        const std::string id = h.last(peer, "cli_welcome").args[0]["player_id"];
        if (c.kept.empty()) {
            EXPECT_EQ(id.size(), 16U) << c.sent;
            EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        } else {
            EXPECT_EQ(id, c.kept);
        }
        ++peer;
    }
}

TEST(GameServer, AHelloWithAnotherProtocolIsRefusedForGood) {
    ServerHarness h;
    h.connect(2);
    h.call(2, "srv_hello", Json::array({2, "9.9\nforged [ERROR] line and more", "Ana", "a"}));
    EXPECT_EQ(h.errors(2), Strings{"version"});
    // The logged version is cleaned and cut to 16 characters: "9.9", "forged", a space and
    // "[ERROR" are 3 + 6 + 1 + 6. The bracket after it belongs to the server's own message.
    EXPECT_NE(h.user.log_text().find("Peer 2 rejected: protocol 2 (version 9.9forged [ERROR)"), std::string::npos);
    // Within the 0.4 s before the kick a correct hello changes nothing.
    h.call(2, "srv_hello", Json::array({1, "0.1.0", "Ana", "a"}));
    EXPECT_TRUE(h.take(2).empty());
    EXPECT_FALSE(h.server->players().at(2)->hello_done);
    h.frames(0.45);
    EXPECT_EQ(h.transport->disconnects, std::vector<int>{2});
}

// A harness tick is 33 ms, so 305 ticks come to about 10.07 s and the 10 s limit falls between the
// two checks. The 60 ticks after that show that the kick is not repeated while the deadline stays
// in the past.
TEST(GameServer, APeerThatNeverSaysHelloIsKickedOnceWithoutAnError) {
    ServerHarness h;
    h.connect(2);
    h.ticks(300);  // 9.9 s
    EXPECT_TRUE(h.transport->disconnects.empty());
    h.ticks(5);
    EXPECT_EQ(h.transport->disconnects, std::vector<int>{2});
    EXPECT_TRUE(h.take(2).empty());
    h.ticks(60);
    EXPECT_EQ(h.transport->disconnects.size(), 1U);
    EXPECT_NE(h.user.log_text().find("Peer 2 did not identify in time; kicked"), std::string::npos);
}

// Neither the refused ping nor the hello draws on the bucket. The clock stands still throughout,
// so no refill can hide a token that was spent: the 60 pings need all 60.
TEST(GameServer, RequestsBeforeTheHelloAreRefusedWithoutUsingTokens) {
    ServerHarness h;
    h.connect(2);
    h.call(2, "srv_ping", Json::array({5}));
    EXPECT_EQ(h.errors(2), Strings{"not_hello"});
    h.call(2, "srv_hello", Json::array({1, "0.1.0", "Ana", "a"}));
    h.take(2);
    for (int i = 0; i < 60; ++i) h.call(2, "srv_ping", Json::array({i}));
    EXPECT_EQ(h.take(2).size(), 60U) << "the full bucket of 60 was still there";
}

TEST(GameServer, TheSixtyFirstRapidRequestIsRateLimitedAndTheBucketRefillsAtFortyASecond) {
    ServerHarness h;
    h.hello(2);
    for (int i = 0; i < 61; ++i) h.call(2, "srv_ping", Json::array({i}));
    std::vector<Call> got = h.take(2);
    ASSERT_EQ(got.size(), 61U);
    EXPECT_EQ(got[59].name, "cli_pong");
    EXPECT_EQ(got[60].name, "cli_error");
    EXPECT_EQ(got[60].args[0], "rate_limit");
    // Moving the clock without a tick is enough, because the refill is worked out from the elapsed
    // time when a request arrives: 0.25 s at 40 a second is 10 tokens, so the eleventh ping fails.
    h.now += 250;  // ten tokens
    for (int i = 0; i < 11; ++i) h.call(2, "srv_ping", Json::array({i}));
    Strings expected(10, "cli_pong");
    expected.push_back("cli_error");
    EXPECT_EQ(names(h.take(2)), expected);
}

// Refusals have a budget of their own: after REPLY_BURST error replies the server goes silent, and
// if the requests still keep coming it disconnects the peer. The clock never moves during the
// flood, so neither budget refills.
TEST(GameServer, AFloodOfRefusedRequestsGetsAFewAnswersAndThePeerIsDisconnected) {
    ServerHarness h;
    h.hello(2);
    h.connect(3);  // never identifies
    for (int i = 0; i < 400; ++i) {
        h.call(2, "srv_ping", Json::array({i}));
        h.call(3, "srv_ping", Json::array({i}));
    }
    const std::vector<std::string> identified = h.errors(2);
    EXPECT_EQ(identified, Strings(static_cast<std::size_t>(GameServer::REPLY_BURST), "rate_limit"));
    EXPECT_EQ(h.errors(3), Strings(static_cast<std::size_t>(GameServer::REPLY_BURST), "not_hello"));
    // Peer 3 is refused from its first ping, while peer 2 first spends 60 tokens on answered ones.
    // Peer 3 therefore reaches the limit earlier, although both send at the same pace.
    EXPECT_EQ(h.transport->disconnects, (std::vector<int>{3, 2})) << "the unidentified one ran out of patience first";
    EXPECT_NE(h.user.log_text().find("Peer 2 kept sending refused requests; kicked"), std::string::npos);

    // An honest client well inside the budget is never refused nor kicked.
    h.hello(4);
    // At 34 ms apart the client sends about 29 requests a second and regains 1.36 tokens between
    // two of them, so its bucket never runs down.
    for (int i = 0; i < 300; ++i) {
        h.call(4, "srv_ping", Json::array({i}));
        h.now += 34;
    }
    EXPECT_TRUE(h.errors(4).empty());
    EXPECT_EQ(h.transport->disconnects.size(), 2U);
}

// Each row: what the world looks like, the request, the errors it gets. The order of a Part's
// tests shows in the rows that break two rules at once.
struct RefusalCase {
    const char* what;
    // May be null, which leaves the welcomed peers outside any room.
    std::function<void(ServerHarness&)> setup;  // peers 2 (host) and 3 are welcomed
    int peer;
    const char* call;
    // The text "ROOM" stands for the real code, which is known only once setup has run.
    Json args;
    // Empty means that the request is dropped in silence, which is a different outcome from an
    // error and is checked as such.
    Strings errors;
};

// Each row gets a fresh server, so no row depends on another. Rows with two faults fix the order
// of the checks: creating with a bad bike and track while in a room must report "already_in_room",
// so membership is tested before the arguments. Likewise a guest who names an unknown track hears
// "not_host" and not "bad_request".
TEST(GameServer, EveryRequestIsRefusedInItsOrder) {
    const auto in_room = [](ServerHarness& h) { h.room_of({2}); };
    const auto two_in_room = [](ServerHarness& h) { h.room_of({2, 3}); };
    // Starting works at once because room_of leaves the guests ready. The replies to the start are
    // cleared here.
    const auto racing = [](ServerHarness& h) {
        h.room_of({2, 3});
        h.call(2, "srv_start_race");
        h.take(2);
        h.take(3);
    };
    // Peers 3 and 11 stay outside, so the row can use 11 as the ninth who wants to join.
    const auto full_room = [](ServerHarness& h) {
        h.room_of({2, 4, 5, 6, 7, 8, 9, 10});  // eight
    };
    const std::string code_of_room = "room";  // replaced below by the real code
    const RefusalCase cases[] = {
        {"create while in a room", in_room, 2, "srv_create_room", Json::array({"nope", "nope"}), {"already_in_room"}},
        {"create with an unknown bike", nullptr, 2, "srv_create_room", Json::array({"nope", "valle_rojo"}), {"bad_request"}},
        {"create with an unknown track", nullptr, 2, "srv_create_room", Json::array({"rookie", "nope"}), {"bad_request"}},
        {"join while in a room", in_room, 2, "srv_join_room", Json::array({"junk", "nope"}), {"already_in_room"}},
        {"join with a code that is no code", nullptr, 3, "srv_join_room", Json::array({"MX-1234", "rookie"}), {"bad_request"}},
        {"join with an unknown bike", in_room, 3, "srv_join_room", Json::array({"ROOM", "nope"}), {"bad_request"}},
        {"join a room that does not exist", nullptr, 3, "srv_join_room", Json::array({"MX-99999", "rookie"}), {"room_not_found"}},
        {"join a racing room", racing, 11, "srv_join_room", Json::array({"ROOM", "rookie"}), {"room_busy"}},
        {"join a full room", full_room, 11, "srv_join_room", Json::array({"ROOM", "rookie"}), {"room_full"}},
        {"leave outside a room", nullptr, 3, "srv_leave_room", NO_ARGS, {}},
        {"a bike change outside a room", nullptr, 3, "srv_set_vehicle", Json::array({"nope"}), {}},
        {"a bike change while racing", racing, 3, "srv_set_vehicle", Json::array({"nope"}), {}},
        {"an unknown bike", in_room, 2, "srv_set_vehicle", Json::array({"nope"}), {"bad_request"}},
        {"a look outside the lobby", racing, 3, "srv_set_look", Json::array({1, 1}), {}},
        {"ready outside a room", nullptr, 3, "srv_set_ready", Json::array({true}), {}},
        {"a track change by a guest", two_in_room, 3, "srv_set_track", Json::array({"nope"}), {"not_host"}},
        {"an unknown track", in_room, 2, "srv_set_track", Json::array({"nope"}), {"bad_request"}},
        {"a track change while racing", racing, 2, "srv_set_track", Json::array({"valle_rojo"}), {}},
        {"a start outside a room", nullptr, 2, "srv_start_race", NO_ARGS, {}},
        {"a start by a guest", two_in_room, 3, "srv_start_race", NO_ARGS, {"not_host"}},
        {"a start while racing", racing, 2, "srv_start_race", NO_ARGS, {"room_busy"}},
        {"a start alone", in_room, 2, "srv_start_race", NO_ARGS, {"not_enough_players"}},
        {"a respawn outside a race", in_room, 2, "srv_respawn", Json::array({-1}), {}},
        {"back to the lobby from the lobby", in_room, 2, "srv_back_to_lobby", NO_ARGS, {}},
    };
    for (const RefusalCase& c : cases) {
        ServerHarness h;
        for (int peer : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) h.hello(peer);
        if (c.setup) c.setup(h);
        Json args = c.args;
        const auto& rooms = h.server->rooms().rooms();
        // Rows without a room keep their arguments as written; a row that uses "ROOM" needs a
        // setup that creates one.
        for (Json& a : args) {
            if (a == "ROOM" && !rooms.empty()) a = rooms.front()->code;
        }
        // These are the only peers that send a request in the table. Their welcome and room
        // messages must go, so that the errors read next come from this request alone.
        for (int peer : {2, 3, 11}) h.take(peer);
        h.call(c.peer, c.call, args);
        EXPECT_EQ(h.errors(c.peer), c.errors) << c.what;
    }
}

TEST(GameServer, NotAllReadyUntilTheGuestIsReadyButTheHostNeverNeedsTo) {
    ServerHarness h;
    h.hello(2);
    h.hello(3);
    h.call(2, "srv_create_room", Json::array({"rookie", "valle_rojo"}));
    const std::string code = h.last(2, "cli_room_state").args[0]["code"];
    // Dropping "MX-" tests that the join request normalizes the code before it looks the room up.
    h.call(3, "srv_join_room", Json::array({code.substr(3), "rookie"}));  // the bare digits
    EXPECT_EQ(room_member(h.last(3, "cli_room_state"), 2)["ready"], true) << "the host always shows ready";
    h.take(2);
    h.call(2, "srv_start_race");
    EXPECT_EQ(h.errors(2), Strings{"not_all_ready"});
    h.call(3, "srv_set_ready", Json::array({true}));
    h.call(2, "srv_start_race");
    const Call prepare = h.last(3, "cli_race_prepare");
    EXPECT_EQ(prepare.args[0]["your_slot"], 1);
    // Exact equality holds because the clock does not move between the request and this check. The
    // start lies 5500 ms ahead, which is longer than the 3000 ms countdown.
    EXPECT_EQ(prepare.args[0]["start_server_msec"], h.now + 5500);
    EXPECT_EQ(prepare.args[0]["countdown_ms"], 3000);
    EXPECT_EQ(prepare.args[0]["players"].size(), 2U);
    EXPECT_EQ(h.last(2, "cli_race_prepare").args[0]["your_slot"], 0);
    EXPECT_EQ(h.last(2, "cli_room_state").args[0]["state"], 1);
}

// The sender is identified by its connection, never by an argument. An extra id makes the argument
// count wrong, so the call is ignored as a whole instead of being applied to the sender.
TEST(GameServer, NoPlayerCanActForAnother) {
    ServerHarness h;
    h.hello(2);
    h.hello(3);
    const std::string code = h.room_of({2, 3});
    // The guest cannot start or retrack the host's room, nor leave in the host's name: a call
    // that carries someone else's id does not match its signature and is dropped unanswered.
    h.call(3, "srv_start_race");
    h.call(3, "srv_set_track", Json::array({"valle_rojo"}));
    EXPECT_EQ(h.errors(3), (Strings{"not_host", "not_host"}));
    h.call(3, "srv_leave_room", Json::array({2}));
    h.call(3, "srv_set_ready", Json::array({false, 2}));
    EXPECT_TRUE(h.take(3).empty());
    const std::shared_ptr<Room> room = h.server->rooms().find(code);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->players.size(), 2U);
    EXPECT_TRUE(h.server->players().at(3)->ready);
    // Each request changes the sender's own record only.
    h.call(3, "srv_set_look", Json::array({99, -4}));
    const Call state = h.last(2, "cli_room_state");
    EXPECT_EQ(room_member(state, 3)["paint"], 8);
    EXPECT_EQ(room_member(state, 3)["suit"], 0);
    EXPECT_EQ(room_member(state, 2)["paint"], 0);
    h.take(3);
    h.call(3, "srv_leave_room");
    EXPECT_EQ(names(h.take(3)), Strings{"cli_left_room"});
    EXPECT_EQ(room->players.size(), 1U);
    EXPECT_EQ(room->host->peer_id, 2);
}

// The server forgets the player at once, but the room keeps its entry with connected set to false,
// since slots are already given out and the race still refers to them. The event comes before the
// room state, and clients see them in that order.
TEST(GameServer, ARacerWhoDropsInTheCountdownStaysListedAndTheOthersHearIt) {
    ServerHarness h;
    h.race_of({2, 3});
    h.disconnect(3);
    const std::vector<Call> got = h.take(2);
    ASSERT_EQ(names(got), (Strings{"cli_event", "cli_room_state"}));
    EXPECT_EQ(got[0].args[0], "player_left");
    EXPECT_EQ(got[0].args[1]["reason"], "desconectado");
    EXPECT_EQ(got[0].args[1]["kind"], "player_left");
    EXPECT_EQ(got[0].args[1]["slot"], 1);
    EXPECT_EQ(room_member(got[1], 3)["connected"], false);
    EXPECT_EQ(h.server->players().count(3), 0U);
}

TEST(GameServer, TheLastRacerLeavingInTheCountdownGetsResultsThenLeavesAClosedRoom) {
    ServerHarness h;
    const std::string code = h.race_of({2, 3});
    h.disconnect(3);
    // Clears the messages about peer 3, so that the list below holds only what the leave request
    // itself sends.
    h.take(2);
    // The race ends inside this request: the referee's signals run while it is handled.
    h.call(2, "srv_leave_room");
    const std::vector<Call> got = h.take(2);
    EXPECT_EQ(names(got), (Strings{"cli_event", "cli_results", "cli_room_state", "cli_left_room"}));
    // No tick has run since the request, so this room closes within it, unlike rooms emptied by
    // disconnections, which wait for the next tick.
    EXPECT_EQ(h.server->rooms().size(), 0);
    EXPECT_EQ(h.server->rooms().find(code), nullptr);
    EXPECT_NE(h.user.log_text().find("Room " + code + " closed"), std::string::npos);
    // Runs the server on after the room and its race are gone; a leftover reference to either
    // would be used here.
    h.ticks(3);
}

// Removing several rooms in one pass is the point: a loop that erases from the list while walking
// it could skip a neighbour and leave some of the six behind.
TEST(GameServer, RoomsEmptiedDuringRacesAllCloseInOneTick) {
    ServerHarness h;
    int peer = 2;
    for (int r = 0; r < 6; ++r) {
        h.hello(peer);
        h.hello(peer + 1);
        h.room_of({peer, peer + 1});
        h.call(peer, "srv_start_race");
        peer += 2;
    }
    for (int p = 2; p < peer; ++p) h.disconnect(p);
    EXPECT_EQ(h.server->rooms().size(), 6) << "closed at the next tick, not inside the disconnection";
    h.ticks(1);
    EXPECT_EQ(h.server->rooms().size(), 0);
}

TEST(GameServer, ARoomBackFromResultsDropsTheDepartedAndTakesReadiesAgain) {
    ServerHarness h;
    h.race_of({2, 3, 4});
    h.disconnect(4);
    // The 630 ticks of 33 ms make 20.79 s, just past the 5.5 s before the start plus the 15 s
    // stall. Fewer ticks could leave the race still running.
    h.ticks(30 * 21);  // past the start and the 15 s stall: both left are DNF, the race is over
    // The results count all three who started, including the one who dropped; only the return to
    // the lobby removes that player from the room.
    EXPECT_EQ(h.last(2, "cli_results").args[0]["count"], 3);
    EXPECT_EQ(h.last(2, "cli_room_state").args[0]["state"], 3);
    h.take(2);
    h.take(3);
    // A guest sends this, so the return is not reserved to the host. It also clears the readiness
    // that the guest had before the race.
    h.call(3, "srv_back_to_lobby");
    const Call state = h.last(2, "cli_room_state");
    EXPECT_EQ(state.args[0]["state"], 0);
    EXPECT_EQ(state.args[0]["players"].size(), 2U);
    EXPECT_EQ(room_member(state, 3)["ready"], false);
    h.take(3);
    h.call(3, "srv_back_to_lobby");
    EXPECT_TRUE(h.take(3).empty()) << "a second return is ignored";
    h.call(3, "srv_set_ready", Json::array({true}));
    EXPECT_EQ(room_member(h.last(3, "cli_room_state"), 3)["ready"], true);
}

TEST(GameServer, StatePacketsTooLongAreDroppedAndShortOnesAreMalformed) {
    ServerHarness h;
    h.race_of({2, 3});
    // Reads the racer afresh on every call, so the count is current. Slot 0 is peer 2, the host.
    const auto violations = [&h] { return h.server->rooms().rooms().front()->race->racer(0)->rejected_count; };
    // An oversized packet is discarded before the race sees it: it costs no violation and gets no
    // reply. The short one below does reach the race, which counts it and answers with a
    // correction.
    h.state(2, std::vector<std::uint8_t>(97, 0));
    EXPECT_EQ(violations(), 0);
    EXPECT_TRUE(h.take(2).empty());
    h.state(2, std::vector<std::uint8_t>(33, 0));
    EXPECT_EQ(violations(), 1);
    const Call correction = h.last(2, "cli_event");
    EXPECT_EQ(correction.args[0], "correction");
    EXPECT_EQ(correction.args[1]["reason"], "malformed");
}

TEST(GameServer, SnapshotsGoOutOnEverySecondTickAndTheStatusLineEveryMinute) {
    ServerHarness h;
    h.race_of({2, 3});
    ClientState s;
    s.pose.pos = {260.0, 0.0};
    NetCodec::StateBytes bytes{};
    ASSERT_TRUE(NetCodec::encode_client_state(s, bytes));
    // Only peer 2 sends a state, so each snapshot must have one entry although two racers are in
    // the race.
    h.state(2, bytes);
    h.take(2);
    h.ticks(30);
    int snapshots = 0;
    for (const Call& c : h.take(2)) {
        if (c.name != "cli_snapshot") continue;
        ++snapshots;
        EXPECT_EQ(c.channel, NetTransport::UNRELIABLE_CHANNEL);
        Snapshot snap;
        ASSERT_TRUE(NetCodec::decode_snapshot(c.args[0].get_binary(), snap));
        EXPECT_EQ(snap.entries.size(), 1U) << "only racers with a state have an entry";
    }
    EXPECT_EQ(snapshots, 15);
    EXPECT_EQ(h.user.log_text().find("Status:"), std::string::npos);
    // The first 30 ticks took 0.99 s and these 1800 take 59.4 s, together 60.39 s, just enough for
    // one status line.
    h.ticks(30 * 60);
    EXPECT_NE(h.user.log_text().find("Status: 2 connections, 1 rooms"), std::string::npos);
}

// Measures 16 racers in two full rooms once the buffers have grown to their working size. Anything
// in the state, tick or snapshot path that allocates on each tick makes this fail.
TEST(GameServer, ASteadyRaceAllocatesNothingPerTick) {
    ServerHarness h;
    std::vector<int> peers;
    for (int room = 0; room < 2; ++room) {
        std::vector<int> members;
        for (int i = 0; i < 8; ++i) {
            const int peer = 2 + room * 8 + i;
            h.hello(peer);
            members.push_back(peer);
            peers.push_back(peer);
        }
        h.room_of(members);
        h.call(members[0], "srv_start_race");
    }
    // The transport then only counts messages. Storing them would allocate in the test's own code
    // and spoil the measurement.
    h.transport->keep_sent = false;
    const std::int64_t start = h.now + 5500;
    const TrackGeometry geo = TrackGeometry::build(GameData::track("valle_rojo"), GameData::terrains());
    // Every racer rides to and fro near the start at 300 px/s, so the race never ends.
    std::int64_t seq = 0;
    NetCodec::StateBytes bytes{};
    const auto frame = [&] {
        for (int peer : peers) {
            // Race time stays at 0 during the countdown. After that a 4 s cycle carries the bike
            // out and back: at 1000 ms the phase is 0.25 and x is SPAWN_X + 150, and at 3000 ms
            // the phase is 0.75 and x is the same again on the way back.
            const std::int64_t t = std::max<std::int64_t>(0, h.now - start);
            const double phase = std::fmod(static_cast<double>(t) / 4000.0, 1.0);
            ClientState s;
            s.t = t;
            s.seq = ++seq;
            const double x = TrackGeometry::SPAWN_X + 600.0 * (phase < 0.5 ? phase : 1.0 - phase);
            s.pose.pos = {x, geo.ground_y_at(x) - 40.0};
            s.pose.vel = {phase < 0.5 ? 300.0 : -300.0, 0.0};
            NetCodec::encode_client_state(s, bytes);
            h.server->on_state(peer, bytes);
        }
        h.now += 50;
        h.server->tick(0.05);  // one state per racer per tick: 20 a second
    };
    // 200 frames of 50 ms are 10 s: 5.5 s until the start and then 4.5 s of riding, more than one
    // full cycle, so the measured part meets nothing new.
    for (int i = 0; i < 200; ++i) frame();  // countdown, start and the buffers' growth
    std::size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 100; ++i) frame();
        // Read before the counter goes out of scope and kept in a plain variable, so that the
        // expectations, which may allocate, run outside the measured block.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0U) << "allocations in 100 ticks with 16 racers";
    EXPECT_GT(h.transport->sent_count, 0U);
    // Guards against an empty success: had the race ended or the states been rejected, the ticks
    // would have had less to do and the zero would prove little.
    for (const auto& room : h.server->rooms().rooms()) {
        EXPECT_EQ(room->state, Room::State::RACING);
        EXPECT_EQ(room->race->racer(3)->rejected_count, 0);
    }
}

}  // namespace
}  // namespace zk
