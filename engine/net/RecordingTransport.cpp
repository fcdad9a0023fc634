/*
 * Acts as a transport without a socket: the inject_ methods make up events, poll hands out what is
 * queued, and send counts messages and can keep them. Peers and the connected state change when
 * poll delivers an event, not when it is injected, so sending to a new peer fails until its
 * connect event has been polled.
 */
#include "engine/net/RecordingTransport.h"

#include <utility>

namespace zk {

void RecordingTransport::inject_connect(int peer) {
    NetEvent e;
    // The role at the time of the call picks the type, so listen must come first to get a server
    // event.
    e.type = _listening ? NetEvent::Type::PEER_CONNECTED : NetEvent::Type::CONNECTED_TO_SERVER;
    e.peer = peer;
    inject(std::move(e));
}

void RecordingTransport::inject_disconnect(int peer) {
    NetEvent e;
    e.type = _listening ? NetEvent::Type::PEER_DISCONNECTED : NetEvent::Type::SERVER_DISCONNECTED;
    e.peer = peer;
    inject(std::move(e));
}

void RecordingTransport::inject_receive(int peer, int channel, std::span<const std::uint8_t> data) {
    NetEvent e;
    e.type = NetEvent::Type::RECEIVED;
    e.peer = peer;
    e.channel = channel;
    e.data.assign(data.begin(), data.end());
    inject(std::move(e));
}

int RecordingTransport::listen(int /*port*/, int /*max_peers*/) {
    if (open_error != OK) return open_error;
    _listening = true;
    _own_id = SERVER_PEER;
    return OK;
}

int RecordingTransport::connect(std::string_view host, int port) {
    // Noted before the error check, so the target can be read even after a refused attempt.
    connect_host = std::string(host);
    connect_port = port;
    if (open_error != OK) return open_error;
    _connecting = true;
    return OK;
}

// Drops peers and queued events, but leaves the record of sent messages and its totals.
void RecordingTransport::close() {
    _listening = false;
    _connected = false;
    _connecting = false;
    _own_id = 0;
    _peers.clear();
    _incoming.clear();
}

bool RecordingTransport::poll(NetEvent& out) {
    if (_incoming.empty()) return false;
    out = std::move(_incoming.front());
    _incoming.pop_front();
    using T = NetEvent::Type;
    switch (out.type) {
        case T::PEER_CONNECTED: _peers.insert(out.peer); break;
        case T::PEER_DISCONNECTED: _peers.erase(out.peer); break;
        case T::CONNECTED_TO_SERVER:
            // Without an earlier connect, _connecting is false and so _connected stays false.
            _connected = _connecting;
            _own_id = client_id;
            _peers.insert(SERVER_PEER);
            break;
        case T::CONNECTION_FAILED:
        case T::SERVER_DISCONNECTED:
            _connected = false;
            _peers.erase(SERVER_PEER);
            break;
        case T::RECEIVED: break;
    }
    return true;
}

bool RecordingTransport::send(int peer, int channel, std::span<const std::uint8_t> data) {
    if (!_peers.contains(peer)) return false;
    ++sent_count;
    sent_bytes += data.size();
    if (keep_sent) sent.push_back({peer, channel, std::vector<std::uint8_t>(data.begin(), data.end())});
    return true;
}

}  // namespace zk
