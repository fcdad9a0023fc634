/*
 * Answers questions about the current room from a cached copy of the server's last room message
 * and forwards requests to the network node. Requests never touch the cache: data comes back
 * through the signals that setup connects, is stored first and only then announced to listeners.
 * The queries read loosely typed JSON and treat missing or mistyped members as absent, so they
 * also work on the empty object held outside a room.
 */
#include "multiplayer/LobbyManager.h"

#include "core/SafeConvert.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/protocol/NetProtocol.h"

#include <algorithm>
#include <climits>

namespace zk {
namespace {

// Static, because players() hands out a reference that has to outlive the call.
const Json& empty_array() {
    static const Json none = Json::array();
    return none;
}

// Only a JSON true counts. A missing key, or a number such as 1, reads as false.
bool flag(const Json& entry, const char* key) {
    const Json* value = SafeConvert::member(entry, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

std::int64_t peer_id(const Json& entry, const char* key) { return SafeConvert::member_int(entry, key, 0, INT_MAX, 0); }

}  // namespace

LobbyManager::LobbyManager() : Node("Lobby") {}

void LobbyManager::setup(NetworkNode& net) {
    _net = &net;
    net.room_state_received.connect(this, [this](const Json& state) { _on_room_state(state); });
    net.left_room.connect(this, [this](const std::string& reason) { _on_left_room(reason); });
    net.error_received.connect(this, [this](const std::string& code, const std::string& message) {
        error_raised.emit(code, message);
    });
    net.race_prepare_received.connect(this, [this](const Json& info) { race_starting.emit(info); });
    net.disconnected.connect(this, [this] { _on_connection_lost(); });
}

// Queries ----------------------------------------------------------------------------------

std::string LobbyManager::code() const {
    const Json* value = SafeConvert::member(_room, "code");
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

const Json& LobbyManager::players() const {
    const Json* list = SafeConvert::member(_room, "players");
    return list != nullptr && list->is_array() ? *list : empty_array();
}

// Returns a copy, so the result stays valid when the next room state replaces the cache.
Json LobbyManager::my_entry() const {
    const int me = _net != nullptr ? _net->my_peer_id : 0;
    for (const Json& entry : players()) {
        if (entry.is_object() && peer_id(entry, "id") == me) return entry;
    }
    return Json::object();
}

bool LobbyManager::is_host() const {
    // The _in_room test matters: with an empty cache and no connection both ids could be 0 and
    // would compare equal.
    return _in_room && _net != nullptr && peer_id(_room, "host") == _net->my_peer_id;
}

bool LobbyManager::all_ready() const {
    const Json& list = players();
    // An empty list gives true as well, which is why can_start also asks for a connected count.
    return std::all_of(list.begin(), list.end(), [](const Json& e) { return !flag(e, "connected") || flag(e, "ready"); });
}

int LobbyManager::_connected_count() const {
    const Json& list = players();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Json& e) { return flag(e, "connected"); }));
}

bool LobbyManager::can_start() const {
    const std::int64_t need = SafeConvert::member_int(_room, "min_players", 0, INT_MAX, NetProtocol::MIN_PLAYERS_TO_START);
    // With min_players 2 and two connected, ready riders this is true for the host. If one drops
    // out, all_ready stays true but the count falls to 1, so the race cannot start.
    return is_host() && _connected_count() >= need && all_ready();
}

// Requests ---------------------------------------------------------------------------------

void LobbyManager::create_room(const std::string& vehicle_id, const std::string& track_id) {
    if (_net == nullptr) return;
    _net->create_room(vehicle_id, track_id);
    _send_look(vehicle_id);
}

void LobbyManager::join_room(const std::string& code_text, const std::string& vehicle_id) {
    if (_net == nullptr) return;
    _net->join_room(code_text, vehicle_id);
    _send_look(vehicle_id);
}

void LobbyManager::set_vehicle(const std::string& vehicle_id) {
    if (_net == nullptr) return;
    _net->set_vehicle(vehicle_id);
    _send_look(vehicle_id);
}

void LobbyManager::_send_look(const std::string& vehicle_id) {
    // On the same ordered channel as the request before it, so the server applies it after the
    // room exists or the bike has changed.
    const BikeLook look = look_source ? look_source(vehicle_id) : BikeLook{};
    // Sent even without a look source, as paint 0 and suit 0.
    _net->set_look(look.paint, look.suit);
}

void LobbyManager::leave() {
    if (_net != nullptr) _net->leave_room();
}

void LobbyManager::set_ready(bool ready) {
    if (_net != nullptr) _net->set_ready(ready);
}

void LobbyManager::set_track(const std::string& track_id) {
    if (_net != nullptr) _net->set_track(track_id);
}

void LobbyManager::start_race() {
    if (_net != nullptr) _net->start_race();
}

// Messages ---------------------------------------------------------------------------------

void LobbyManager::_on_room_state(const Json& state) {
    // Replaces the whole cache, with no merging. A message that is not an object still marks the
    // player as in a room, with every query finding nothing.
    _room = state.is_object() ? state : Json::object();
    _in_room = true;
    room_changed.emit(_room);
}

void LobbyManager::_on_left_room(const std::string& reason) {
    // The cache is emptied before the signal, so a listener that asks in_room() or players()
    // already sees the player outside.
    forget_room();
    left.emit(reason);
}

void LobbyManager::_on_connection_lost() {
    // A room of a server that is gone would never answer its LEAVE: the room screen is told the
    // room is over, as if the server had said so.
    const bool was_in_room = _in_room;
    // Clears _in_room, so the flag had to be copied first. A connection lost outside a room raises
    // no left signal.
    forget_room();
    if (was_in_room) left.emit(NetProtocol::REASON_DISCONNECTED);
}

void LobbyManager::forget_room() {
    _room = Json::object();
    _in_room = false;
}

}  // namespace zk
