// A client's network node whose transport records what is sent, placed in a tree whose frames the
// test runs: connecting, the server's messages injected, and the calls the client sent.
#pragma once

#include "engine/core/SceneTree.h"
#include "multiplayer/NetworkNode.h"
#include "support/NetFrames.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zk::test {

class RecordedClient {
public:
    static constexpr int CLIENT_ID = 7;

    // The node is made under `parent` (the root of `tree`, or anything below it).
    RecordedClient(SceneTree& tree, Node& parent) : _tree(tree) {
        net = parent.make_child<NetworkNode>([this] {
            auto t = std::make_unique<RecordingTransport>();
            t->client_id = CLIENT_ID;
            t->open_error = open_error;
            made.push_back(t.get());
            return t;
        });
    }

    RecordingTransport& transport() { return *made.back(); }
    // One very short frame, in which the node takes in what was injected.
    void pump() { _tree.process_step(0.0001); }
    // Connected and identified, welcomed with peer id `peer`.
    void connect(int peer = CLIENT_ID) {
        ASSERT_EQ(net->connect_to_server("127.0.0.1", 24680, "Ana", "abc123"), 0);
        transport().inject_connect(NetTransport::SERVER_PEER);
        pump();
        from_server("cli_welcome", Json::array({{{"peer_id", peer}}}));
        sent();
    }
    void from_server(const std::string& name, const Json& args) {
        transport().inject_receive(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL, frame(name, args));
        pump();
    }
    void snapshot(std::span<const std::uint8_t> packet) {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(RemoteCallCodec::encode_bytes("cli_snapshot", packet, out));
        transport().inject_receive(NetTransport::SERVER_PEER, NetTransport::UNRELIABLE_CHANNEL, out);
        pump();
    }
    void lose_server() {
        transport().inject_disconnect(NetTransport::SERVER_PEER);
        pump();
    }
    std::vector<Call> sent() { return take_sent(transport()); }

    NetworkNode* net = nullptr;
    std::vector<RecordingTransport*> made;
    // What the next transports' listen and connect give.
    int open_error = NetTransport::OK;

private:
    SceneTree& _tree;
};

}  // namespace zk::test
