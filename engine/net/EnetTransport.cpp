/*
 * Runs one ENet host as either server or client and turns its events into NetEvents. listen and
 * connect open the host; poll and wait service it and pass each ENet event to _translate, which
 * picks the handler for the role and frees the packet. The server names each new client in a
 * FRAME_PEER_ID packet, and until that arrives the client neither sends nor accepts data. What
 * wait receives is kept in a ring of reusable slots that poll empties before it services the host,
 * so events keep their order.
 */
#include "engine/net/EnetTransport.h"

#include "engine/os/LittleEndian.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace zk {
namespace {

// These values travel as the first byte of each packet, so both ends must agree on them.
enum FrameKind : std::uint8_t { FRAME_DATA = 0, FRAME_PEER_ID = 1 };
constexpr std::size_t PEER_ID_FRAME_BYTES = 5;
// Room for a peer's reliable messages still waiting to be put together.
constexpr std::size_t MAX_WAITING_BYTES = 256 * 1024;

// ENet is started once for the process and stopped at its end.
bool enet_ready() {
    // The function's static runs this once, on the first call. A failed start is remembered, not
    // retried.
    struct Library {
        bool ok = enet_initialize() == 0;
        ~Library() {
            if (ok) enet_deinitialize();
        }
    };
    static Library library;
    return library.ok;
}

// Client ids count on across every server the process opens, so none is ever given twice.
int g_next_peer_id = NetTransport::SERVER_PEER + 1;

// The id is stored in ENet's user pointer itself, so there is nothing to free, and a null pointer
// reads as 0, meaning no id.
int peer_id(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data)); }

void set_peer_id(ENetPeer* peer, int id) { peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id)); }

void limit_host(ENetHost* host) {
    host->maximumPacketSize = EnetTransport::MAX_PACKET_BYTES + 1;  // the kind byte
    host->maximumWaitingData = MAX_WAITING_BYTES;
}

}  // namespace

EnetTransport::EnetTransport() = default;

EnetTransport::~EnetTransport() { close(); }

int EnetTransport::listen(int port, int max_peers) {
    // Closing comes before the checks, so even a call refused for its arguments ends the previous
    // session.
    close();
    if (port < 1 || port > MAX_PORT || max_peers < 1 || max_peers > MAX_PEERS) return ERR_ARGUMENT;
    if (!enet_ready()) return ERR_INIT;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    _host = enet_host_create(&address, static_cast<std::size_t>(max_peers), CHANNEL_COUNT, 0, 0);
    if (_host == nullptr) return ERR_CANT_CREATE;
    limit_host(_host);
    _listening = true;
    _own_id = SERVER_PEER;
    return OK;
}

int EnetTransport::connect(std::string_view host, int port) {
    close();
    if (port < 1 || port > MAX_PORT) return ERR_ARGUMENT;
    if (!enet_ready()) return ERR_INIT;
    ENetAddress address{};
    // The copy adds the terminating zero that a string_view need not have. Looking up a name can
    // block the caller.
    if (enet_address_set_host(&address, std::string(host).c_str()) != 0) return ERR_ADDRESS;
    address.port = static_cast<enet_uint16>(port);
    // No address and a single peer slot: this host takes no incoming connections and only holds
    // the one to the server.
    _host = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    if (_host == nullptr) return ERR_CANT_CREATE;
    limit_host(_host);
    ENetPeer* server = enet_host_connect(_host, &address, CHANNEL_COUNT, 0);
    if (server == nullptr) {
        close();
        return ERR_CANT_CREATE;
    }
    set_peer_id(server, SERVER_PEER);
    _server = server;
    return OK;
}

void EnetTransport::close() {
    if (_host != nullptr) {
        // Tell every peer at once, so the other end need not wait for a time-out.
        for (auto& [id, peer] : _peers) enet_peer_disconnect_now(peer, 0);
        if (_server != nullptr) enet_peer_disconnect_now(_server, 0);
        enet_host_flush(_host);
        // The peers belong to the host and are freed with it, so they are told before this, and
        // the pointers to them are dropped right after.
        enet_host_destroy(_host);
    }
    _host = nullptr;
    _server = nullptr;
    _listening = false;
    _own_id = 0;
    _peers.clear();
    // Unread events are discarded, but the slots stay in _pending so their buffers can be used
    // again.
    _pending_head = 0;
    _pending_count = 0;
}

bool EnetTransport::poll(NetEvent& out) {
    if (_pending_count > 0) {
        // Swapping hands the event over without copying and leaves the caller's old buffer in the
        // slot for reuse.
        std::swap(out, _pending[_pending_head]);
        _pending_head = (_pending_head + 1) % _pending.size();
        --_pending_count;
        return true;
    }
    if (_host == nullptr) return false;
    ENetEvent event;
    // A rejected event, such as a handshake step, must not end the loop, or poll would report an
    // empty queue while more is waiting.
    while (enet_host_service(_host, &event, 0) > 0) {
        if (_translate(event, out)) return true;
    }
    return false;
}

void EnetTransport::wait(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    if (_host == nullptr) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    for (;;) {
        // Whole milliseconds are cut off, so a remainder below 1 ms ends the wait instead of
        // spinning with a time-out of 0.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        ENetEvent event;
        const int got = enet_host_service(_host, &event, static_cast<enet_uint32>(left));
        if (got < 0) {
            // Sleeping out the rest keeps a failing host from turning this loop into a busy one.
            std::this_thread::sleep_until(deadline);
            return;
        }
        if (got > 0) {
            // The event is written straight into the pooled slot. The reference holds only until
            // the next _push_pending, which may move the vector.
            NetEvent& slot = _push_pending();
            if (!_translate(event, slot)) {
                --_pending_count;  // nothing to keep: give the slot back
            }
        }
    }
}

void EnetTransport::flush() {
    if (_host != nullptr) enet_host_flush(_host);
}

bool EnetTransport::send(int peer, int channel, std::span<const std::uint8_t> data) {
    if (channel < 0 || channel >= CHANNEL_COUNT || data.size() > MAX_PACKET_BYTES) return false;
    ENetPeer* target = _peer(peer);
    return target != nullptr && _send_frame(target, channel, FRAME_DATA, data);
}

void EnetTransport::disconnect_later(int peer) {
    if (!_listening) return;
    if (ENetPeer* target = _peer(peer)) enet_peer_disconnect_later(target, 0);
}

int EnetTransport::round_trip_ms(int peer) const {
    const ENetPeer* target = _peer(peer);
    return target != nullptr ? static_cast<int>(target->roundTripTime) : 0;
}

bool EnetTransport::_translate(const ENetEvent& event, NetEvent& out) {
    const bool kept = _listening ? _translate_server(event, out) : _translate_client(event, out);
    // The handlers copy the payload out, so the packet can go here, whether or not the event was
    // kept.
    if (event.packet != nullptr) enet_packet_destroy(event.packet);
    return kept;
}

bool EnetTransport::_translate_server(const ENetEvent& event, NetEvent& out) {
    out.data.clear();
    out.channel = 0;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const int id = g_next_peer_id++;
            set_peer_id(event.peer, id);
            _peers[id] = event.peer;
            std::uint8_t id_bytes[4];
            LittleEndian::put_u32(id_bytes, static_cast<std::uint32_t>(id));
            // Queued before the layer above hears of the peer, so on the reliable channel the id
            // precedes any data. Unreliable data that overtakes it is dropped by the client.
            _send_frame(event.peer, RELIABLE_CHANNEL, FRAME_PEER_ID, id_bytes);
            out.type = NetEvent::Type::PEER_CONNECTED;
            out.peer = id;
            return true;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const int id = peer_id(event.peer);
            // ENet reuses peer slots, so the old id is wiped before a later client gets this one.
            set_peer_id(event.peer, 0);
            if (id == 0 || _peers.erase(id) == 0) return false;
            out.type = NetEvent::Type::PEER_DISCONNECTED;
            out.peer = id;
            return true;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const ENetPacket* packet = event.packet;
            const int id = peer_id(event.peer);
            // Only data frames count here; a client cannot send the server an id. A frame with
            // nothing after its kind byte still gives a RECEIVED event, with empty data.
            if (id == 0 || packet->dataLength == 0 || packet->data[0] != FRAME_DATA) return false;
            out.type = NetEvent::Type::RECEIVED;
            out.peer = id;
            out.channel = event.channelID;
            out.data.assign(packet->data + 1, packet->data + packet->dataLength);
            return true;
        }
        case ENET_EVENT_TYPE_NONE: break;
    }
    return false;
}

bool EnetTransport::_translate_client(const ENetEvent& event, NetEvent& out) {
    out.data.clear();
    out.channel = 0;
    out.peer = SERVER_PEER;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: return false;  // usable once the server has named us
        case ENET_EVENT_TYPE_DISCONNECT:
            // Whether an id was ever given tells a lost connection from a failed attempt, so this
            // must be read before _own_id is reset.
            out.type = _own_id != 0 ? NetEvent::Type::SERVER_DISCONNECTED : NetEvent::Type::CONNECTION_FAILED;
            _server = nullptr;
            _own_id = 0;
            return true;
        case ENET_EVENT_TYPE_RECEIVE: {
            const ENetPacket* packet = event.packet;
            if (packet->dataLength == 0) return false;
            if (packet->data[0] == FRAME_PEER_ID) {
                // A wrong length becomes id 0, which the next check rejects along with 1, the
                // server's own id, values too large for an int and a second naming.
                const std::uint32_t id = packet->dataLength == PEER_ID_FRAME_BYTES ? LittleEndian::get_u32(packet->data + 1) : 0;
                if (_own_id != 0 || id <= static_cast<std::uint32_t>(SERVER_PEER) || id > INT32_MAX) return false;
                _own_id = static_cast<int>(id);
                out.type = NetEvent::Type::CONNECTED_TO_SERVER;
                return true;
            }
            if (packet->data[0] != FRAME_DATA || _own_id == 0) return false;
            out.type = NetEvent::Type::RECEIVED;
            out.channel = event.channelID;
            out.data.assign(packet->data + 1, packet->data + packet->dataLength);
            return true;
        }
        case ENET_EVENT_TYPE_NONE: break;
    }
    return false;
}

bool EnetTransport::_send_frame(ENetPeer* peer, int channel, std::uint8_t kind, std::span<const std::uint8_t> data) {
    const enet_uint32 flags = channel == RELIABLE_CHANNEL ? ENET_PACKET_FLAG_RELIABLE : 0;
    // With null data ENet only allocates, so the kind byte and payload are written in directly,
    // without building a joined buffer first.
    ENetPacket* packet = enet_packet_create(nullptr, data.size() + 1, flags);
    if (packet == nullptr) return false;
    packet->data[0] = kind;
    if (!data.empty()) std::memcpy(packet->data + 1, data.data(), data.size());
    // A successful send passes ownership of the packet to ENet; after a failure it is still ours
    // to destroy.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

ENetPeer* EnetTransport::_peer(int id) const {
    if (!_listening) return id == SERVER_PEER && is_connected() ? _server : nullptr;
    const auto it = _peers.find(id);
    return it != _peers.end() ? it->second : nullptr;
}

NetEvent& EnetTransport::_push_pending() {
    // Also true for an empty pool, so the modulo below never divides by zero. With 4 slots and
    // head 2, the rotation orders them 2, 3, 0, 1 and the new slot follows as index 4; growing
    // without it would break the wrapped order.
    if (_pending_count == _pending.size()) {
        // Full: unroll the ring into order and grow it.
        std::rotate(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(_pending_head), _pending.end());
        _pending_head = 0;
        _pending.emplace_back();
    }
    NetEvent& slot = _pending[(_pending_head + _pending_count) % _pending.size()];
    ++_pending_count;
    return slot;
}

}  // namespace zk
