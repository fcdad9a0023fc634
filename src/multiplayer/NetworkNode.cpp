/*
 * Runs one network role at a time, server or client, over a transport made by a factory. process
 * polls the transport, and _handle turns its events into server handler calls, signals or a
 * dispatch to the remote calls registered in the constructor, whose wrappers check the role before
 * anything runs. Outgoing messages are encoded into the shared _frame buffer and sent at once.
 * Starting either role stops the former one first, and stop raises _generation so that delayed
 * work of an earlier connection does nothing.
 */
#include "multiplayer/NetworkNode.h"

#include "core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/RemoteCallCodec.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NetClock.h"
#include "multiplayer/protocol/NetProtocol.h"

#include <utility>

namespace zk {
namespace {

constexpr const char* CTX = "Network";

// The first node made while none is registered. Further nodes work, but instance() does not return
// them and they leave the main loop's idle wait alone.
NetworkNode* g_instance = nullptr;

// Client to server.
constexpr const char* SRV_HELLO = "srv_hello";
constexpr const char* SRV_PING = "srv_ping";
constexpr const char* SRV_CREATE_ROOM = "srv_create_room";
constexpr const char* SRV_JOIN_ROOM = "srv_join_room";
constexpr const char* SRV_LEAVE_ROOM = "srv_leave_room";
constexpr const char* SRV_SET_VEHICLE = "srv_set_vehicle";
constexpr const char* SRV_SET_LOOK = "srv_set_look";
constexpr const char* SRV_SET_READY = "srv_set_ready";
constexpr const char* SRV_SET_TRACK = "srv_set_track";
constexpr const char* SRV_START_RACE = "srv_start_race";
constexpr const char* SRV_RESPAWN = "srv_respawn";
constexpr const char* SRV_BACK_TO_LOBBY = "srv_back_to_lobby";
constexpr const char* SRV_STATE = "srv_state";
// Server to client.
constexpr const char* CLI_WELCOME = "cli_welcome";
constexpr const char* CLI_ERROR = "cli_error";
constexpr const char* CLI_PONG = "cli_pong";
constexpr const char* CLI_ROOM_STATE = "cli_room_state";
constexpr const char* CLI_LEFT_ROOM = "cli_left_room";
constexpr const char* CLI_RACE_PREPARE = "cli_race_prepare";
constexpr const char* CLI_EVENT = "cli_event";
constexpr const char* CLI_RESULTS = "cli_results";
constexpr const char* CLI_SNAPSHOT = "cli_snapshot";

using A = ArgType;

// The index and type read here have to match the signature registered with the call.
const std::string& str(const Json& args, std::size_t i) { return args[i].get_ref<const std::string&>(); }
std::int64_t num(const Json& args, std::size_t i) { return args[i].get<std::int64_t>(); }

}  // namespace

NetworkNode::NetworkNode(TransportFactory transports) : Node("NetworkManager"), _transports(std::move(transports)) {
    if (g_instance == nullptr) g_instance = this;
    if (!_transports) _transports = [] { return std::make_unique<EnetTransport>(); };
    // Calls and lobby connections are made once per node and survive stop(), so a restart
    // registers nothing again.
    _register_calls();
    _lobby = make_child<LobbyManager>();
    _lobby->setup(*this);
}

NetworkNode::~NetworkNode() {
    // Comes first because the idle wait installed by _open_transport captures this node; stop()
    // takes it out before the node is gone.
    stop();
    if (g_instance == this) g_instance = nullptr;
}

NetworkNode* NetworkNode::instance() { return g_instance; }

// Polling has to go on while the game is paused, or no packets would be taken in and no answers
// sent.
void NetworkNode::enter_tree() { set_process_mode(ProcessMode::ALWAYS); }

bool NetworkNode::is_client_connected() const {
    return _role == Role::CLIENT && _transport != nullptr && _transport->is_connected();
}

std::int64_t NetworkNode::server_now_msec() const {
    // Only a client adds the offset, since the server's own clock is the reference. With a local
    // time of 5000 and an offset of 1200 a client gets 6200.
    return NetClock::now_msec() + (_role == Role::CLIENT ? clock_offset_ms : 0);
}

int NetworkNode::peer_ping_ms(int peer) const { return _transport != nullptr ? _transport->round_trip_ms(peer) : 0; }

// Start and stop ---------------------------------------------------------------------------

int NetworkNode::start_server(int port, int max_clients, const ServerConfig& config) {
    // Ends whatever role was running, so a failed start also leaves the node idle rather than in
    // its former role.
    stop();
    NetTransport& transport = _open_transport();
    const int error = transport.listen(port, max_clients);
    if (error != NetTransport::OK) {
        Log::error(Log::fmt("Could not open the server on port %d (error %d)", port, error), CTX);
        stop();
        return error;
    }
    // Set before the handler's setup, because _to_client sends nothing unless the role is SERVER.
    _role = Role::SERVER;
    if (server_factory) {
        // A factory may return null. The server then listens without a handler, and _handle and
        // the call wrappers drop what arrives.
        std::unique_ptr<NetServerHandler> made = server_factory();
        if (made != nullptr) {
            made->set_name("GameServer");
            _server = adopt(std::move(made));
            _server->setup(*this, config);
        }
    }
    Log::info(Log::fmt("Server listening on port %d", port), CTX);
    return NetTransport::OK;
}

int NetworkNode::connect_to_server(const std::string& address, int port, const std::string& player_name,
                                   const std::string& player_id) {
    stop();
    // Kept because connect only begins the attempt. _on_connected_to_server sends both in the
    // hello once the connection stands.
    _pending_name = player_name;
    _pending_player_id = player_id;
    NetTransport& transport = _open_transport();
    const int error = transport.connect(address, port);
    if (error != NetTransport::OK) {
        Log::error(Log::fmt("Could not start the connection to %s:%d (error %d)", address.c_str(), port, error), CTX);
        stop();
        return error;
    }
    // The role alone does not mean connected; is_client_connected also asks the transport.
    _role = Role::CLIENT;
    Log::info(Log::fmt("Connecting to %s:%d...", address.c_str(), port), CTX);
    return NetTransport::OK;
}

void NetworkNode::stop() {
    // Timers started by kick and _ping carry the number they were made under. Once it has moved on
    // they do nothing, even if a new connection is already running.
    ++_generation;
    if (_server != nullptr) {
        // The handler may live on until the end of the frame, so its ticking is switched off now
        // to keep it from working for a server that has stopped.
        _server->set_physics_process_enabled(false);
        // Freed at the end of the frame: stop may be reached from inside one of its handlers.
        if (!_server->queue_free()) remove_child(_server);
        // Cleared at once, so the call wrappers stop reaching the old handler even while it still
        // exists.
        _server = nullptr;
    }
    // Only the node that installed the wait removes it; otherwise stopping a second node would
    // take away the first one's.
    if (_owns_idle_wait) MainLoop::set_idle_wait({});
    _owns_idle_wait = false;
    if (_transport != nullptr) _transport->close();
    _transport.reset();
    _role = Role::NONE;
    is_welcomed = false;
    my_peer_id = 0;
    clock_offset_ms = 0;
    // Raises no signal, so a deliberate stop does not look like a lost connection to the room
    // screen.
    _lobby->forget_room();
    _best_round_trip = BEST_ROUND_TRIP_START;
}

NetTransport& NetworkNode::_open_transport() {
    // Replaces the transport held before, so callers run stop() first to close the old one.
    _transport = _transports();
    if (g_instance == this) {
        // The program then sleeps inside the transport's wait, taking packets in as they come.
        MainLoop::set_idle_wait([this](double seconds) {
            if (_transport != nullptr) _transport->wait(seconds);
        });
        _owns_idle_wait = true;
    }
    return *_transport;
}

void NetworkNode::kick(int peer, double delay) {
    if (!is_server()) return;
    // The generation is captured by value. If peer 7 is to be kicked in half a second and the
    // server restarts meanwhile, the numbers differ and a new peer 7 stays connected.
    const auto disconnect = [this, peer, generation = _generation] {
        if (generation == _generation && is_server() && _transport != nullptr) _transport->disconnect_later(peer);
    };
    if (delay > 0.0) {
        _after(delay, disconnect);
    } else {
        disconnect();
    }
}

void NetworkNode::_after(double seconds, std::function<void()> fn) {
    // Outside the tree there is no timer to wait on, so the work runs at once. A ping burst then
    // goes out without spacing.
    if (!is_inside_tree()) {
        fn();
        return;
    }
    TimerOptions options;
    // Neither a pause nor a changed time scale may stretch these delays, as they concern the
    // connection and not the game.
    options.process_always = true;
    options.ignore_time_scale = true;
    tree()->create_timer(seconds, options)->timeout.connect(this, std::move(fn));
}

// Polling ----------------------------------------------------------------------------------

void NetworkNode::process(double /*delta*/) {
    // A handler may stop or replace the transport, so it is looked up again for every event.
    while (_transport != nullptr && _transport->poll(_event)) _handle(_event);
    // Comes after all waiting events, so the answers their handlers queued leave in this same
    // frame.
    if (_transport != nullptr) _transport->flush();
}

void NetworkNode::_handle(NetEvent& event) {
    using T = NetEvent::Type;
    switch (event.type) {
        case T::PEER_CONNECTED:
            // The role and the handler are tested separately, since a server may run without a
            // handler.
            if (is_server() && _server != nullptr) _server->on_peer_connected(event.peer);
            break;
        case T::PEER_DISCONNECTED:
            if (is_server() && _server != nullptr) _server->on_peer_disconnected(event.peer);
            break;
        case T::CONNECTED_TO_SERVER:
            if (_role == Role::CLIENT) _on_connected_to_server();
            break;
        case T::CONNECTION_FAILED:
            if (_role != Role::CLIENT) break;
            Log::warn("The connection to the server failed", CTX);
            // Reset before the signal, so a listener may call connect_to_server at once and the
            // role it sets is not overwritten afterwards.
            _role = Role::NONE;
            connection_failed.emit();
            break;
        case T::SERVER_DISCONNECTED:
            if (_role != Role::CLIENT) break;
            Log::warn("Disconnected from the server", CTX);
            is_welcomed = false;
            // As with a failed connection, the state is settled before listeners run. The lobby is
            // one of them and reports the room as left.
            _role = Role::NONE;
            disconnected.emit();
            break;
        // Serves both roles; the registered wrappers decide whether the call may run here.
        case T::RECEIVED: _calls.dispatch(event.peer, event.data); break;
    }
}

void NetworkNode::_on_connected_to_server() {
    // A first id from the transport, which the server's welcome may replace.
    my_peer_id = _transport->unique_id();
    // The order must match the signature registered for SRV_HELLO: the protocol number, then three
    // strings.
    _to_server(SRV_HELLO, Json::array({NetProtocol::PROTOCOL_VERSION, NetProtocol::GAME_VERSION, _pending_name,
                                       _pending_player_id}));
}

// Clock ------------------------------------------------------------------------------------

void NetworkNode::_start_ping_burst() {
    // Forgets the best time of earlier bursts. Otherwise one very quick old answer would keep
    // turning away new ones, and the offset would never follow a drift between the two clocks.
    _best_round_trip = BEST_ROUND_TRIP_START;
    _ping(PING_BURST, _generation);
}

void NetworkNode::_ping(int left, std::uint64_t generation) {
    // Ends the chain when the connection is gone or replaced, so each step checks again after its
    // delay.
    if (left <= 0 || generation != _generation || !is_client_connected()) return;
    _to_server(SRV_PING, Json::array({NetClock::now_msec()}));
    // Each ping schedules the next: with left = 3 the calls run with 3, 2 and 1, and the last
    // schedules nothing. Bursts of one connection may overlap, since they share a generation.
    if (left > 1) _after(PING_SPACING, [this, left, generation] { _ping(left - 1, generation); });
}

// Estimates the offset from one answer, assuming the trip took equally long both ways, and keeps
// the estimate with the shortest round trip, where that assumption can be least wrong.
void NetworkNode::_on_pong(std::int64_t client_msec, std::int64_t server_msec) {
    const std::int64_t now = NetClock::now_msec();
    const std::int64_t round_trip = now - client_msec;
    // A stamp from the future is none of ours.
    if (round_trip < 0 || round_trip > _best_round_trip) return;
    _best_round_trip = static_cast<int>(round_trip);
    // Sent at 1000, stamped 5020 by the server and back at 1040, the round trip is 40 and the
    // offset 5020 + 20 - 1040 = 4000. A later answer that took 90 ms is ignored, while one of 40
    // or less replaces it.
    clock_offset_ms = server_msec + round_trip / 2 - now;
}

// Remote calls -----------------------------------------------------------------------------

void NetworkNode::_register_calls() {
    _register_server_calls();
    _register_client_calls();
}

void NetworkNode::_register_server_calls() {
    // Each runs on the server only, for the sender the transport names.
    const auto on = [this](const char* name, std::vector<ArgType> signature,
                           std::function<void(NetServerHandler&, int, const Json&)> fn) {
        // The role is tested when the call arrives, not when it is registered, because one node
        // can be a client now and a server later.
        _calls.add(name, std::move(signature), [this, fn = std::move(fn)](int sender, const Json& args) {
            if (is_server() && _server != nullptr) fn(*_server, sender, args);
        });
    };
    on(SRV_HELLO, {A::INT, A::STRING, A::STRING, A::STRING}, [](NetServerHandler& s, int p, const Json& a) {
        s.on_hello(p, num(a, 0), str(a, 1), str(a, 2), str(a, 3));
    });
    on(SRV_PING, {A::INT}, [](NetServerHandler& s, int p, const Json& a) { s.on_ping(p, num(a, 0)); });
    on(SRV_CREATE_ROOM, {A::STRING, A::STRING},
       [](NetServerHandler& s, int p, const Json& a) { s.on_create_room(p, str(a, 0), str(a, 1)); });
    on(SRV_JOIN_ROOM, {A::STRING, A::STRING},
       [](NetServerHandler& s, int p, const Json& a) { s.on_join_room(p, str(a, 0), str(a, 1)); });
    on(SRV_LEAVE_ROOM, {}, [](NetServerHandler& s, int p, const Json&) { s.on_leave_room(p); });
    on(SRV_SET_VEHICLE, {A::STRING}, [](NetServerHandler& s, int p, const Json& a) { s.on_set_vehicle(p, str(a, 0)); });
    on(SRV_SET_LOOK, {A::INT, A::INT}, [](NetServerHandler& s, int p, const Json& a) { s.on_set_look(p, num(a, 0), num(a, 1)); });
    on(SRV_SET_READY, {A::BOOL}, [](NetServerHandler& s, int p, const Json& a) { s.on_set_ready(p, a[0].get<bool>()); });
    on(SRV_SET_TRACK, {A::STRING}, [](NetServerHandler& s, int p, const Json& a) { s.on_set_track(p, str(a, 0)); });
    on(SRV_START_RACE, {}, [](NetServerHandler& s, int p, const Json&) { s.on_start_race(p); });
    on(SRV_RESPAWN, {A::INT}, [](NetServerHandler& s, int p, const Json& a) { s.on_respawn(p, num(a, 0)); });
    on(SRV_BACK_TO_LOBBY, {}, [](NetServerHandler& s, int p, const Json&) { s.on_back_to_lobby(p); });
    // Takes the packet as raw bytes instead of a JSON argument list, so it needs its own role
    // check outside the shared wrapper.
    _calls.add_bytes(SRV_STATE, [this](int sender, std::span<const std::uint8_t> packet) {
        if (is_server() && _server != nullptr) _server->on_state(sender, packet);
    });
}

void NetworkNode::_register_client_calls() {
    // Each runs on a client only, and only from the server.
    const auto on = [this](const char* name, std::vector<ArgType> signature, std::function<void(const Json&)> fn) {
        _calls.add(name, std::move(signature), [this, fn = std::move(fn)](int sender, const Json& args) {
            // The sender test keeps a client from acting on a call from a peer other than the
            // server.
            if (_role == Role::CLIENT && sender == NetTransport::SERVER_PEER) fn(args);
        });
    };
    on(CLI_WELCOME, {A::DICT}, [this](const Json& a) {
        is_welcomed = true;
        // A welcome without peer_id yields a null value, which fails the integer test below, so
        // the id from the transport stays.
        const Json& id = a[0].contains("peer_id") ? a[0]["peer_id"] : Json();
        if (id.is_number_integer()) my_peer_id = id.get<int>();
        welcomed.emit(a[0]);
        // Follows the signal. If a listener stopped the node, _ping finds no connection and sends
        // nothing.
        _start_ping_burst();
    });
    on(CLI_ERROR, {A::STRING, A::STRING}, [this](const Json& a) { error_received.emit(str(a, 0), str(a, 1)); });
    on(CLI_PONG, {A::INT, A::INT}, [this](const Json& a) { _on_pong(num(a, 0), num(a, 1)); });
    on(CLI_ROOM_STATE, {A::DICT}, [this](const Json& a) { room_state_received.emit(a[0]); });
    on(CLI_LEFT_ROOM, {A::STRING}, [this](const Json& a) { left_room.emit(str(a, 0)); });
    on(CLI_RACE_PREPARE, {A::DICT}, [this](const Json& a) {
        _start_ping_burst();  // a fresh offset for the countdown about to run on the server's clock
        race_prepare_received.emit(a[0]);
    });
    on(CLI_EVENT, {A::STRING, A::DICT}, [this](const Json& a) { event_received.emit(str(a, 0), a[1]); });
    on(CLI_RESULTS, {A::DICT}, [this](const Json& a) { results_received.emit(a[0]); });
    // Raw bytes like the state packets, with the same role and sender tests as the calls above.
    _calls.add_bytes(CLI_SNAPSHOT, [this](int sender, std::span<const std::uint8_t> packet) {
        if (_role == Role::CLIENT && sender == NetTransport::SERVER_PEER) snapshot_received.emit(packet);
    });
}

void NetworkNode::_send(int peer, int channel, const char* call, const Json& args) {
    // Without a transport a request is dropped silently, so the callers need no check of their
    // own.
    if (_transport == nullptr) return;
    // Overwrites _frame, which all sends share, so a frame is complete only until the next call. A
    // message that cannot be encoded is logged and not sent.
    if (!RemoteCallCodec::encode(call, args, _frame)) {
        Log::error(Log::fmt("Could not frame %s: a value is past the protocol's limits", call), CTX);
        return;
    }
    _transport->send(peer, channel, _frame);
}

void NetworkNode::_to_server(const char* call, const Json& args) {
    _send(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL, call, args);
}

void NetworkNode::_to_client(int peer, const char* call, const Json& args) {
    // A node that is not a server sends nothing here, so the send_ methods built on this do
    // nothing on a client.
    if (is_server()) _send(peer, NetTransport::RELIABLE_CHANNEL, call, args);
}

// Client requests --------------------------------------------------------------------------

void NetworkNode::create_room(const std::string& vehicle_id, const std::string& track_id) {
    _to_server(SRV_CREATE_ROOM, Json::array({vehicle_id, track_id}));
}

void NetworkNode::join_room(const std::string& code, const std::string& vehicle_id) {
    // Normalised on this side, so the server receives the code in one form however the player
    // typed it.
    _to_server(SRV_JOIN_ROOM, Json::array({NetProtocol::normalize_code(code), vehicle_id}));
}

void NetworkNode::leave_room() { _to_server(SRV_LEAVE_ROOM, Json::array()); }

void NetworkNode::set_vehicle(const std::string& vehicle_id) { _to_server(SRV_SET_VEHICLE, Json::array({vehicle_id})); }

void NetworkNode::set_look(int paint, int suit) { _to_server(SRV_SET_LOOK, Json::array({paint, suit})); }

void NetworkNode::set_ready(bool ready) { _to_server(SRV_SET_READY, Json::array({ready})); }

void NetworkNode::set_track(const std::string& track_id) { _to_server(SRV_SET_TRACK, Json::array({track_id})); }

void NetworkNode::start_race() { _to_server(SRV_START_RACE, Json::array()); }

void NetworkNode::report_respawn(int checkpoint_index) { _to_server(SRV_RESPAWN, Json::array({checkpoint_index})); }

void NetworkNode::back_to_lobby() { _to_server(SRV_BACK_TO_LOBBY, Json::array()); }

void NetworkNode::send_state(std::span<const std::uint8_t> packet) {
    // is_client_connected comes first because it also proves the transport exists, which the send
    // below relies on.
    if (!is_client_connected() || !RemoteCallCodec::encode_bytes(SRV_STATE, packet, _frame)) return;
    // Unreliable on purpose of use: a lost state is simply followed by a newer one, and waiting
    // for a resend would only delay it.
    _transport->send(NetTransport::SERVER_PEER, NetTransport::UNRELIABLE_CHANNEL, _frame);
}

// Server messages --------------------------------------------------------------------------

void NetworkNode::send_welcome(int peer, const Json& info) { _to_client(peer, CLI_WELCOME, Json::array({info})); }

void NetworkNode::send_error(int peer, const std::string& code) {
    // The text is looked up on the server, so the client shows it without having to know the code.
    _to_client(peer, CLI_ERROR, Json::array({code, NetProtocol::error_text(code)}));
}

void NetworkNode::send_pong(int peer, std::int64_t client_msec, std::int64_t server_msec) {
    // The client's stamp goes back unchanged, which lets _on_pong measure the round trip on the
    // client's clock alone.
    _to_client(peer, CLI_PONG, Json::array({client_msec, server_msec}));
}

void NetworkNode::send_room_state(int peer, const Json& state) { _to_client(peer, CLI_ROOM_STATE, Json::array({state})); }

void NetworkNode::send_left_room(int peer, const std::string& reason) {
    _to_client(peer, CLI_LEFT_ROOM, Json::array({reason}));
}

void NetworkNode::send_race_prepare(int peer, const Json& info) {
    // On arrival the client also starts a fresh ping burst, before its listeners hear of the race.
    _to_client(peer, CLI_RACE_PREPARE, Json::array({info}));
}

void NetworkNode::send_event(int peer, const std::string& kind, const Json& data) {
    _to_client(peer, CLI_EVENT, Json::array({kind, data}));
}

void NetworkNode::send_results(int peer, const Json& results) { _to_client(peer, CLI_RESULTS, Json::array({results})); }

void NetworkNode::send_snapshot(int peer, std::span<const std::uint8_t> packet) {
    // Tests the transport itself because, unlike the JSON messages, this does not pass through
    // _send. A packet that cannot be encoded is dropped without a log line.
    if (!is_server() || _transport == nullptr || !RemoteCallCodec::encode_bytes(CLI_SNAPSHOT, packet, _frame)) return;
    _transport->send(peer, NetTransport::UNRELIABLE_CHANNEL, _frame);
}

}  // namespace zk
