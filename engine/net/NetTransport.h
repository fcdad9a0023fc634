// A message transport between one server and its clients, addressed by peer id: the server is
// peer 1, every client gets an id from the server that is never used again in the server's run.
// Channel 0 is reliable and ordered, channel 1 unreliable and sequenced (a late packet is
// dropped); the two are not ordered against each other. Polled from the main thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zk {

struct NetEvent {
    enum class Type {
        PEER_CONNECTED,       // server: a client joined (peer)
        PEER_DISCONNECTED,    // server: a client left or timed out (peer)
        CONNECTED_TO_SERVER,  // client: connected and given its id
        CONNECTION_FAILED,    // client: the attempt failed
        SERVER_DISCONNECTED,  // client: the server connection ended
        RECEIVED,             // a message (peer, channel, data)
    };
    Type type = Type::RECEIVED;
    int peer = 0;
    int channel = 0;
    std::vector<std::uint8_t> data;
};

class NetTransport {
public:
    static constexpr int SERVER_PEER = 1;
    static constexpr int RELIABLE_CHANNEL = 0;
    static constexpr int UNRELIABLE_CHANNEL = 1;
    static constexpr int CHANNEL_COUNT = 2;

    enum Error : int {
        OK = 0,
        ERR_INIT = 1,         // the transport library could not start
        ERR_CANT_CREATE = 2,  // no socket (the port is taken, or no resources)
        ERR_ADDRESS = 3,      // the host name does not resolve
        ERR_ARGUMENT = 4,     // a port or peer limit outside what the transport allows
    };

    virtual ~NetTransport() = default;

    // Server role: listens on the UDP port for at most max_peers clients.
    virtual int listen(int port, int max_peers) = 0;
    // Client role: starts connecting; the outcome arrives as an event.
    virtual int connect(std::string_view host, int port) = 0;
    // Ends every connection at once and releases the socket; idle afterwards.
    virtual void close() = 0;

    // The next event, without blocking; false when there is none. `out` keeps its buffer.
    virtual bool poll(NetEvent& out) = 0;
    // Blocks for up to `seconds` in the socket's wait, keeping what arrives for poll.
    virtual void wait(double seconds) = 0;
    // Sends what is queued now instead of at the next poll or wait.
    virtual void flush() = 0;

    // To a connected peer (a client sends to SERVER_PEER); false when there is no such peer.
    virtual bool send(int peer, int channel, std::span<const std::uint8_t> data) = 0;
    // Server: ends the peer's connection once its queued reliable messages have left.
    virtual void disconnect_later(int peer) = 0;
    // Mean round trip in ms, 0 for a peer the transport does not know.
    virtual int round_trip_ms(int peer) const = 0;

    virtual bool is_listening() const = 0;
    // Client: connected and given its id.
    virtual bool is_connected() const = 0;
    // SERVER_PEER on the server, the id given by the server on a client, 0 before.
    virtual int unique_id() const = 0;
};

}  // namespace zk
