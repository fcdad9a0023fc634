// The program's one point of contact with the network, as a client of one server or as the
// dedicated server of many clients: the transport, the role, the own connection's identity,
// the estimate of the server's clock and every remote call in both directions. On a client each
// server message becomes a signal; on the server each client request goes, with the sender's
// peer id, to the game server child. The global singleton "NetworkManager".
#pragma once

#include "engine/core/Node.h"
#include "engine/net/NetTransport.h"
#include "engine/net/RemoteCalls.h"
#include "engine/os/JsonText.h"
#include "multiplayer/NetServerHandler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zk {

class LobbyManager;

class NetworkNode : public Node {
public:
    enum class Role { NONE, SERVER, CLIENT };

    static constexpr int BEST_ROUND_TRIP_START = 1 << 30;  // ms
    // Pings per burst: the best round trip of several sets the clock offset, so one uneven
    // exchange cannot shift it. A burst follows the welcome and every race preparation, which
    // also keeps the offset fresh against clock drift over a long session.
    static constexpr int PING_BURST = 5;
    static constexpr double PING_SPACING = 0.2;  // s between the pings of a burst
    static constexpr double KICK_DELAY = 0.4;    // s between a refusal's error and the kick

    using TransportFactory = std::function<std::unique_ptr<NetTransport>()>;
    using ServerFactory = std::function<std::unique_ptr<NetServerHandler>()>;

    // Without a factory the transport is ENet.
    explicit NetworkNode(TransportFactory transports = {});
    ~NetworkNode() override;
    // The first node made, until it is destroyed.
    static NetworkNode* instance();

    // How start_server makes its game server; set by the server scene.
    ServerFactory server_factory;

    Role role() const { return _role; }
    NetServerHandler* server() const { return _server; }
    // The client's room cache and lobby requests, the child "Lobby", made with the node.
    LobbyManager* lobby() const { return _lobby; }
    int my_peer_id = 0;
    bool is_welcomed = false;
    std::int64_t clock_offset_ms = 0;

    bool is_server() const { return _role == Role::SERVER; }
    bool is_client_connected() const;
    // The client's estimate of the server clock; elsewhere the local clock.
    std::int64_t server_now_msec() const;
    // The transport's round trip to a peer in ms; 0 for a peer it does not know.
    int peer_ping_ms(int peer) const;

    // The transport's error code, 0 for success. Both run stop first.
    int start_server(int port, int max_clients = 128, const ServerConfig& config = {});
    int connect_to_server(const std::string& address, int port, const std::string& player_name,
                          const std::string& player_id);
    // Ends the role; the lobby forgets its room, which no later connection can answer for.
    void stop();
    // Server role: disconnects the peer, after `delay` s of real time when positive.
    void kick(int peer, double delay = 0.0);

    // Requests to the server. Without a live connection nothing is delivered.
    void create_room(const std::string& vehicle_id, const std::string& track_id);
    void join_room(const std::string& code, const std::string& vehicle_id);  // the code is normalised
    void leave_room();
    void set_vehicle(const std::string& vehicle_id);
    void set_look(int paint, int suit);
    void set_ready(bool ready);
    void set_track(const std::string& track_id);
    void start_race();
    void report_respawn(int checkpoint_index);
    void back_to_lobby();
    // Sent only while is_client_connected(), on the unreliable channel.
    void send_state(std::span<const std::uint8_t> packet);

    // Server messages, each to one client.
    void send_welcome(int peer, const Json& info);
    void send_error(int peer, const std::string& code);  // with the code's English text
    void send_pong(int peer, std::int64_t client_msec, std::int64_t server_msec);
    void send_room_state(int peer, const Json& state);
    void send_left_room(int peer, const std::string& reason);
    void send_race_prepare(int peer, const Json& info);
    void send_event(int peer, const std::string& kind, const Json& data);
    void send_results(int peer, const Json& results);
    void send_snapshot(int peer, std::span<const std::uint8_t> packet);  // unreliable channel

    // Client side, in declaration order.
    Signal<> connection_failed;
    Signal<> disconnected;
    Signal<const Json&> welcomed;
    Signal<const std::string&, const std::string&> error_received;  // code, message
    Signal<const Json&> room_state_received;
    Signal<const std::string&> left_room;
    Signal<const Json&> race_prepare_received;
    Signal<const std::string&, const Json&> event_received;  // kind, data
    Signal<const Json&> results_received;
    // The packet's bytes live only while the signal runs.
    Signal<std::span<const std::uint8_t>> snapshot_received;

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    void _register_calls();
    void _register_server_calls();
    void _register_client_calls();
    // Makes the transport and hands the app's idle wait to it.
    NetTransport& _open_transport();
    void _handle(NetEvent& event);
    void _on_connected_to_server();
    void _on_pong(std::int64_t client_msec, std::int64_t server_msec);
    void _start_ping_burst();
    void _ping(int left, std::uint64_t generation);
    void _to_server(const char* call, const Json& args);
    void _to_client(int peer, const char* call, const Json& args);
    void _send(int peer, int channel, const char* call, const Json& args);
    // Runs fn after `seconds` of real time, also while paused; at once outside a tree.
    void _after(double seconds, std::function<void()> fn);

    TransportFactory _transports;
    std::unique_ptr<NetTransport> _transport;
    RemoteCalls _calls;
    NetServerHandler* _server = nullptr;
    LobbyManager* _lobby = nullptr;
    Role _role = Role::NONE;
    int _best_round_trip = BEST_ROUND_TRIP_START;
    std::string _pending_name;
    std::string _pending_player_id;
    // Counts connections and stops, so timers of an earlier one do nothing.
    std::uint64_t _generation = 0;
    bool _owns_idle_wait = false;
    NetEvent _event;                   // reused by every poll
    std::vector<std::uint8_t> _frame;  // reused by every send
};

}  // namespace zk
