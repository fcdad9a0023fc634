// A transport without a socket, for tests and benchmarks: what the other side does is injected
// as events, and what this side sends is recorded (or only counted).
#pragma once

#include "engine/net/NetTransport.h"

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>

namespace zk {

class RecordingTransport final : public NetTransport {
public:
    struct Sent {
        int peer = 0;
        int channel = 0;
        std::vector<std::uint8_t> data;
    };

    // The other side.
    void inject(NetEvent event) { _incoming.push_back(std::move(event)); }
    void inject_connect(int peer);
    void inject_disconnect(int peer);
    void inject_receive(int peer, int channel, std::span<const std::uint8_t> data);

    // What was sent, in order; with keep_sent false only counted.
    std::vector<Sent> sent;
    bool keep_sent = true;
    std::size_t sent_count = 0;
    std::size_t sent_bytes = 0;
    // Peers asked to disconnect, in order.
    std::vector<int> disconnects;
    // The round trip reported for every known peer.
    int round_trip = 0;
    // The error listen and connect give.
    int open_error = OK;
    // Where the last connect went.
    std::string connect_host;
    int connect_port = 0;

    int listen(int port, int max_peers) override;
    int connect(std::string_view host, int port) override;
    void close() override;
    bool poll(NetEvent& out) override;
    void wait(double /*seconds*/) override {}
    void flush() override {}
    bool send(int peer, int channel, std::span<const std::uint8_t> data) override;
    void disconnect_later(int peer) override { disconnects.push_back(peer); }
    int round_trip_ms(int peer) const override { return _peers.contains(peer) ? round_trip : 0; }
    bool is_listening() const override { return _listening; }
    bool is_connected() const override { return _connected; }
    int unique_id() const override { return _own_id; }

    // Client role: the id the "server" gives when CONNECTED_TO_SERVER is injected.
    int client_id = 2;

private:
    std::deque<NetEvent> _incoming;
    std::set<int> _peers;
    bool _listening = false;
    bool _connected = false;
    bool _connecting = false;
    int _own_id = 0;
};

}  // namespace zk
