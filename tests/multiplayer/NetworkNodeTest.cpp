#include "multiplayer/NetworkNode.h"

#include "engine/core/SceneTree.h"
#include "multiplayer/NetClock.h"
#include "support/NetFrames.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

using test::Call;
using test::frame;

// A node whose transports record what is sent, in a tree whose frames the test runs.
struct Node_ : ::testing::Test {
    test::TempUserDir user;
    SceneTree tree;
    std::vector<RecordingTransport*> made;
    NetworkNode* net = nullptr;

    void SetUp() override {
        net = tree.root()->make_child<NetworkNode>([this] {
            auto t = std::make_unique<RecordingTransport>();
            t->client_id = 7;
            made.push_back(t.get());
            return t;
        });
    }
    RecordingTransport& transport() { return *made.back(); }
    void frames(double seconds, double step = 0.05) {
        for (double t = 0.0; t < seconds - 1e-9; t += step) tree.process_step(step);
    }
    void from_server(const std::string& name, const Json& args) {
        transport().inject_receive(NetTransport::SERVER_PEER, 0, frame(name, args));
        frames(0.0001, 0.0001);
    }
    // Connected and welcomed, the welcome's ping answered with a server clock `ahead` ms ahead.
    void connect() {
        ASSERT_EQ(net->connect_to_server("127.0.0.1", 24680, "Ana", "abc123"), 0);
        transport().inject_connect(NetTransport::SERVER_PEER);
        frames(0.0001, 0.0001);
    }
    std::vector<Call> sent() { return test::take_sent(transport()); }
    // The client stamp of the one ping among the calls.
    static std::int64_t ping_stamp(const std::vector<Call>& calls) {
        for (const Call& c : calls) {
            if (c.name == "srv_ping") return c.args[0].get<std::int64_t>();
        }
        ADD_FAILURE() << "no ping was sent";
        return 0;
    }
    // Answers a ping as a server whose clock runs `offset` ms ahead, the ping having taken
    // `out_ms` to arrive and `back_ms` to return.
    void pong(std::int64_t stamp, std::int64_t offset, std::int64_t out_ms, std::int64_t back_ms) {
        const std::int64_t sent_at = stamp - out_ms - back_ms;  // as if it left that long ago
        from_server("cli_pong", Json::array({sent_at, sent_at + out_ms + offset}));
    }
};

TEST_F(Node_, ConnectingSendsTheHelloAndTheWelcomeStartsTheClock) {
    connect();
    EXPECT_EQ(net->my_peer_id, 7);
    std::vector<Call> calls = sent();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].name, "srv_hello");
    EXPECT_EQ(calls[0].args, Json::array({1, "0.1.0", "Ana", "abc123"}));
    EXPECT_EQ(calls[0].peer, NetTransport::SERVER_PEER);

    std::vector<Json> welcomes;
    net->welcomed.connect([&](const Json& info) { welcomes.push_back(info); });
    from_server("cli_welcome", Json::array({{{"name", "Ana"}}}));
    EXPECT_TRUE(net->is_welcomed);
    EXPECT_EQ(net->my_peer_id, 7) << "a welcome without peer_id keeps the transport's id";
    EXPECT_EQ(welcomes.size(), 1U);
    EXPECT_EQ(test::names(sent()), std::vector<std::string>{"srv_ping"});
    from_server("cli_welcome", Json::array({{{"peer_id", 9}}}));
    EXPECT_EQ(net->my_peer_id, 9);
}

TEST_F(Node_, TheOffsetIsTheBestOfSeveralPingsAndIsRefreshedBeforeEachRace) {
    connect();
    sent();
    from_server("cli_welcome", Json::array({{{"peer_id", 7}}}));
    // An uneven first exchange: 550 ms out, 50 back. Alone it would put the clock 250 ms off.
    pong(ping_stamp(sent()), 1000, 550, 50);
    EXPECT_NEAR(static_cast<double>(net->clock_offset_ms), 1250.0, 5.0);
    // The rest of the burst, spaced out; an even exchange of 10 ms is the best and wins.
    frames(NetworkNode::PING_SPACING);
    pong(ping_stamp(sent()), 1000, 5, 5);
    EXPECT_NEAR(static_cast<double>(net->clock_offset_ms), 1000.0, 5.0);
    frames(NetworkNode::PING_SPACING);
    pong(ping_stamp(sent()), 1000, 300, 20);  // worse than the best: ignored
    EXPECT_NEAR(static_cast<double>(net->clock_offset_ms), 1000.0, 5.0);
    frames(NetworkNode::PING_SPACING * NetworkNode::PING_BURST);
    std::vector<Call> rest = sent();
    EXPECT_EQ(test::names(rest), (std::vector<std::string>{"srv_ping", "srv_ping"})) << "a burst is five pings";

    // An evening later the server's clock has drifted 400 ms. Every exchange of the new burst
    // is longer than the old best, yet the new offset counts: the race runs on it.
    from_server("cli_race_prepare", Json::array({{{"track", "valle_rojo"}}}));
    pong(ping_stamp(sent()), 1400, 30, 30);
    EXPECT_NEAR(static_cast<double>(net->clock_offset_ms), 1400.0, 5.0);
    EXPECT_NEAR(static_cast<double>(net->server_now_msec() - NetClock::now_msec()), 1400.0, 5.0);
}

TEST_F(Node_, AStampFromTheFutureIsNotOurPing) {
    connect();
    from_server("cli_welcome", Json::array({{{"peer_id", 7}}}));
    from_server("cli_pong", Json::array({NetClock::now_msec() + 100000, 5}));
    EXPECT_EQ(net->clock_offset_ms, 0);
}

TEST_F(Node_, LosingTheServerEndsTheRoleButKeepsTheId) {
    connect();
    from_server("cli_welcome", Json::array({{{"peer_id", 7}}}));
    int drops = 0;
    net->disconnected.connect([&] { ++drops; });
    transport().inject_disconnect(NetTransport::SERVER_PEER);
    frames(0.0001, 0.0001);
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(net->is_client_connected());
    EXPECT_FALSE(net->is_welcomed);
    EXPECT_EQ(net->my_peer_id, 7);
    EXPECT_EQ(net->role(), NetworkNode::Role::NONE);
    sent();
    const std::vector<std::uint8_t> state(32, 0);
    net->send_state(state);
    EXPECT_TRUE(sent().empty()) << "states go out only over a live connection";
    net->stop();
    EXPECT_EQ(net->my_peer_id, 0);
    net->stop();  // on an idle node: nothing happens
    EXPECT_EQ(net->role(), NetworkNode::Role::NONE);
}

TEST_F(Node_, ASecondConnectionReplacesTheFirst) {
    connect();
    connect();
    EXPECT_EQ(made.size(), 2U) << "the first transport was closed and replaced";
    EXPECT_TRUE(net->is_client_connected());
    EXPECT_EQ(test::names(sent()), std::vector<std::string>{"srv_hello"});
}

TEST_F(Node_, CallsForTheOtherRoleAreIgnored) {
    connect();
    sent();
    std::vector<std::string> errors;
    net->error_received.connect([&](const std::string& code, const std::string&) { errors.push_back(code); });
    from_server("srv_start_race", Json::array());
    from_server("cli_error", Json::array({"room_full", "The room is full"}));
    EXPECT_EQ(errors, std::vector<std::string>{"room_full"});
    EXPECT_TRUE(sent().empty());

    ASSERT_EQ(net->start_server(24680, 8), 0);
    ASSERT_TRUE(net->is_server());
    EXPECT_EQ(net->server_now_msec(), NetClock::now_msec());
    transport().inject_connect(3);
    transport().inject_receive(3, 0, frame("cli_error", Json::array({"version", "x"})));
    frames(0.0001, 0.0001);
    EXPECT_EQ(errors.size(), 1U);
}

TEST_F(Node_, AnUnopenablePortLeavesTheNodeIdle) {
    made.clear();
    NetworkNode failing([this] {
        auto t = std::make_unique<RecordingTransport>();
        t->open_error = NetTransport::ERR_CANT_CREATE;
        made.push_back(t.get());
        return t;
    });
    EXPECT_EQ(failing.start_server(24680, 8), NetTransport::ERR_CANT_CREATE);
    EXPECT_EQ(failing.role(), NetworkNode::Role::NONE);
    EXPECT_NE(user.log_text().find("Could not open the server on port 24680 (error 2)"), std::string::npos);
}

TEST_F(Node_, ADelayedKickDoesNothingOnceTheNodeStopped) {
    ASSERT_EQ(net->start_server(24680, 8), 0);
    RecordingTransport* server = &transport();
    transport().inject_connect(4);
    transport().inject_connect(5);
    frames(0.0001, 0.0001);
    net->kick(4, NetworkNode::KICK_DELAY);
    net->kick(5, NetworkNode::KICK_DELAY);
    frames(0.3);
    EXPECT_TRUE(server->disconnects.empty());
    frames(0.2);
    EXPECT_EQ(server->disconnects, (std::vector<int>{4, 5}));

    ASSERT_EQ(net->start_server(24680, 8), 0);
    transport().inject_connect(6);
    frames(0.0001, 0.0001);
    net->kick(6, NetworkNode::KICK_DELAY);
    net->stop();
    ASSERT_EQ(net->start_server(24680, 8), 0);
    frames(0.5);
    EXPECT_TRUE(transport().disconnects.empty()) << "the kick belonged to the stopped server";
}

}  // namespace
}  // namespace zk
