/*
 * Plays one scripted client as a small state machine: poll() drains the connection and moves the
 * stage on as server messages arrive, and ride() sends states once a race has been prepared. The
 * caller must keep calling both, since nothing runs in the background. Position is computed from
 * the server's race clock and not added up step by step, so a late or skipped state does not slow
 * the ride.
 */
#include "tools/net_load/LoadRacer.h"

#include "engine/net/RemoteCallCodec.h"
#include "multiplayer/protocol/NetCodec.h"
#include "multiplayer/protocol/NetProtocol.h"

#include <algorithm>
#include <vector>

namespace zk {
namespace {

constexpr std::int64_t STATE_INTERVAL_MS = 1000 / NetProtocol::STATE_SEND_HZ;
constexpr double RIDE_HEIGHT = 40.0;  // px of the chassis above the ground

}  // namespace

bool LoadRacer::connect(int port) {
    if (_net.connect(NetProtocol::LOOPBACK_HOST, port) == NetTransport::OK) return true;
    _stage = Stage::FAILED;
    return false;
}

void LoadRacer::_send(const char* call, const Json& args) {
    std::vector<std::uint8_t> frame;
    // A call that cannot be encoded is dropped without notice to the caller.
    if (RemoteCallCodec::encode(call, args, frame)) _net.send(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL, frame);
}

bool LoadRacer::poll(std::int64_t now_ms) {
    NetEvent e;
    std::string name;
    Json args;
    while (_net.poll(e)) {
        switch (e.type) {
            case NetEvent::Type::CONNECTED_TO_SERVER:
                // The hello waits for this event; connect() returning true leaves the stage at
                // CONNECTING until the welcome arrives. The index gives each player its own name
                // and id.
                _send("srv_hello", Json::array({NetProtocol::PROTOCOL_VERSION, NetProtocol::GAME_VERSION,
                                                "Load " + std::to_string(_index), "load" + std::to_string(_index)}));
                break;
            case NetEvent::Type::RECEIVED:
                if (RemoteCallCodec::decode(e.data, name, args)) _handle(name, args, now_ms);
                break;
            default: _stage = Stage::FAILED; break;
        }
    }
    return _stage != Stage::FAILED;
}

void LoadRacer::_handle(const std::string& name, const Json& args, std::int64_t now_ms) {
    if (name == "cli_welcome") {
        // With a server time of 500000 and a local time of 2000 the offset is 498000. The
        // welcome's travel time is part of it.
        _clock_offset = args[0].value("server_time", std::int64_t{0}) - now_ms;
        _stage = Stage::WELCOMED;
    } else if (name == "cli_room_state") {
        _room_code = args[0].value("code", "");
        const Json players = args[0].value("players", Json::array());
        _room_members = static_cast<int>(players.size());
        // all_of is true for an empty list, so this flag means little without the member count.
        _room_all_ready = std::all_of(players.begin(), players.end(), [](const Json& p) { return p.value("ready", false); });
        // Later room updates must not pull a prepared or racing player back to IN_ROOM.
        if (_stage == Stage::WELCOMED) _stage = Stage::IN_ROOM;
    } else if (name == "cli_race_prepare") {
        _start_ms = args[0].value("start_server_msec", std::int64_t{0});
        _stage = Stage::PREPARED;
    } else if (name == "cli_snapshot") {
        if (_stage == Stage::RACING) ++snapshots;
    } else if (name == "cli_event" && args[0] == "correction") {
        ++corrections;
    } else if (name == "cli_error") {
        ++errors;
    }
}

void LoadRacer::create_room(const std::string& track_id) { _send("srv_create_room", Json::array({"rookie", track_id})); }

void LoadRacer::join_room(const std::string& code) {
    _send("srv_join_room", Json::array({code, "rookie"}));
    _send("srv_set_ready", Json::array({true}));
}

void LoadRacer::start_race() { _send("srv_start_race", Json::array()); }

void LoadRacer::ride(std::int64_t now_ms) {
    if (!ready_to_race() || now_ms < _next_state_ms) return;
    // A state due at 1000 but sent at 1003 puts the next at 1050, so small delays do not add up.
    // After a long pause the schedule jumps to now instead of sending every missed state.
    _next_state_ms = std::max(_next_state_ms + STATE_INTERVAL_MS, now_ms);
    // Race time stays at 0 until the start, so the player waits at the spawn point with zero
    // velocity.
    const std::int64_t t = std::max<std::int64_t>(0, now_ms + _clock_offset - _start_ms);
    if (t > 0 && _stage == Stage::PREPARED) {
        _stage = Stage::RACING;
        racing_since_ms = now_ms;
    }
    const double x = TrackGeometry::SPAWN_X + _speed * static_cast<double>(t) / 1000.0;
    ClientState s;
    s.t = t;
    s.seq = ++_seq;
    // y grows downward, so subtracting the ride height lifts the chassis above the ground.
    s.pose.pos = {x, _track.ground_y_at(x) - RIDE_HEIGHT};
    s.pose.vel = {t > 0 ? _speed : 0.0, 0.0};
    NetCodec::StateBytes bytes{};
    std::vector<std::uint8_t> frame;
    if (!NetCodec::encode_client_state(s, bytes) || !RemoteCallCodec::encode_bytes("srv_state", bytes, frame)) return;
    _net.send(NetTransport::SERVER_PEER, NetTransport::UNRELIABLE_CHANNEL, frame);
    // States sent while waiting for the start are not counted.
    if (_stage == Stage::RACING) ++states_sent;
}

void LoadRacer::leave() { _net.close(); }

}  // namespace zk
