// A game server behind a network node whose transport records: the test plays every client by
// injecting its connection and its calls, reads what the server sent each peer, and sets the
// server clock by hand.
#pragma once

#include "engine/core/SceneTree.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/protocol/NetCodec.h"
#include "multiplayer/server/GameServer.h"
#include "support/NetFrames.h"
#include "support/TempUserDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zk::test {

class ServerHarness {
public:
    explicit ServerHarness(const ServerConfig& config = {}) {
        net = tree.root()->make_child<NetworkNode>([this] {
            auto t = std::make_unique<RecordingTransport>();
            transport = t.get();
            return t;
        });
        net->server_factory = [this] {
            auto s = std::make_unique<GameServer>();
            s->clock = [this] { return now; };
            return s;
        };
        EXPECT_EQ(net->start_server(24680, 64, config), 0);
        server = static_cast<GameServer*>(net->server());
    }

    void connect(int peer) {
        transport->inject_connect(peer);
        pump();
    }
    void disconnect(int peer) {
        transport->inject_disconnect(peer);
        pump();
    }
    void call(int peer, const std::string& name, const Json& args = Json::array()) {
        transport->inject_receive(peer, 0, frame(name, args));
        pump();
    }
    void state(int peer, std::span<const std::uint8_t> packet) {
        std::vector<std::uint8_t> out;
        RemoteCallCodec::encode_bytes("srv_state", packet, out);
        transport->inject_receive(peer, 1, out);
        pump();
    }
    // Connected and welcomed.
    void hello(int peer, const std::string& name = "Rider") {
        connect(peer);
        call(peer, "srv_hello", Json::array({1, "0.1.0", name, "id" + std::to_string(peer)}));
        take(peer);
    }
    // The host creates a room on the track; every guest joins and is ready. The room's code.
    std::string room_of(const std::vector<int>& peers, const std::string& track = "valle_rojo") {
        call(peers[0], "srv_create_room", Json::array({"rookie", track}));
        const Call state = last(peers[0], "cli_room_state");
        const Json* room = state.args.empty() ? nullptr : &state.args[0];
        const std::string code = room != nullptr && room->contains("code") ? (*room)["code"].get<std::string>() : "";
        for (std::size_t i = 1; i < peers.size(); ++i) {
            call(peers[i], "srv_join_room", Json::array({code, "rookie"}));
            call(peers[i], "srv_set_ready", Json::array({true}));
        }
        for (int p : peers) take(p);
        return code;
    }
    // The peers welcomed, in one room (the first its host) whose race is prepared; its code.
    // What was sent to them so far is forgotten.
    std::string race_of(const std::vector<int>& peers) {
        for (int p : peers) hello(p);
        const std::string code = room_of(peers);
        call(peers[0], "srv_start_race");
        for (int p : peers) take(p);
        return code;
    }
    // Runs the node's frame, which delivers what was injected.
    void pump() {
        tree.process_step(0.0);
        _collect();
    }
    // Server ticks of 1/30 s, the clock moving with them.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            now += 33;
            server->tick(1.0 / 30.0);
        }
        _collect();
    }
    // The node's timers (the delayed kick) run on frames of real time.
    void frames(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) tree.process_step(0.05);
        _collect();
    }

    // Everything sent to the peer since the last take, and forgets it.
    std::vector<Call> take(int peer) {
        _collect();
        std::vector<Call> out = std::move(_inbox[peer]);
        _inbox[peer].clear();
        return out;
    }
    // The last call of that name sent to the peer since the last take (others are kept).
    Call last(int peer, const std::string& name) {
        _collect();
        Call found;
        for (const Call& c : _inbox[peer]) {
            if (c.name == name) found = c;
        }
        EXPECT_FALSE(found.name.empty()) << "peer " << peer << " got no " << name;
        return found;
    }
    // The error codes sent to the peer since the last take, and forgets everything sent.
    std::vector<std::string> errors(int peer) {
        std::vector<std::string> out;
        for (const Call& c : take(peer)) {
            if (c.name == "cli_error") out.push_back(c.args[0].get<std::string>());
        }
        return out;
    }

    TempUserDir user;
    SceneTree tree;
    RecordingTransport* transport = nullptr;
    NetworkNode* net = nullptr;
    GameServer* server = nullptr;
    std::int64_t now = 1000000;

private:
    void _collect() {
        for (Call& c : take_sent(*transport)) _inbox[c.peer].push_back(std::move(c));
    }

    std::map<int, std::vector<Call>> _inbox;
};

}  // namespace zk::test
