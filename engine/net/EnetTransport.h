// The transport over ENet (UDP). Every packet starts with one byte of its kind: data for the
// layer above, or the id the server gives a client right after it connects.
#pragma once

#include "engine/net/NetTransport.h"

#include <cstddef>
#include <unordered_map>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace zk {

class EnetTransport final : public NetTransport {
public:
    // Larger packets are dropped by the transport before anything reads them.
    static constexpr std::size_t MAX_PACKET_BYTES = 8192;
    // ENet's peer numbers have 12 bits.
    static constexpr int MAX_PEERS = 4095;
    static constexpr int MAX_PORT = 65535;

    EnetTransport();
    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    int listen(int port, int max_peers) override;
    int connect(std::string_view host, int port) override;
    void close() override;

    bool poll(NetEvent& out) override;
    void wait(double seconds) override;
    void flush() override;

    bool send(int peer, int channel, std::span<const std::uint8_t> data) override;
    void disconnect_later(int peer) override;
    int round_trip_ms(int peer) const override;

    bool is_listening() const override { return _listening; }
    bool is_connected() const override { return _server != nullptr && _own_id != 0; }
    int unique_id() const override { return _own_id; }

private:
    // False when the ENet event means nothing to the layer above (a handshake step).
    bool _translate(const _ENetEvent& event, NetEvent& out);
    bool _translate_server(const _ENetEvent& event, NetEvent& out);
    bool _translate_client(const _ENetEvent& event, NetEvent& out);
    // Sends one framed packet; false when the peer is unknown or the send fails.
    bool _send_frame(_ENetPeer* peer, int channel, std::uint8_t kind, std::span<const std::uint8_t> data);
    _ENetPeer* _peer(int id) const;
    NetEvent& _push_pending();

    _ENetHost* _host = nullptr;
    _ENetPeer* _server = nullptr;  // client role: the connection to the server
    bool _listening = false;
    int _own_id = 0;
    std::unordered_map<int, _ENetPeer*> _peers;
    // Events that arrived during wait, in a pool whose buffers are reused.
    std::vector<NetEvent> _pending;
    std::size_t _pending_head = 0;
    std::size_t _pending_count = 0;
};

}  // namespace zk
