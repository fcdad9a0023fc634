/*
 * Serves the requests of connected peers, keeps their rooms and runs the races in them. A peer is
 * registered on connection and must say hello; after that its requests pass through _gate, while
 * state packets have their own checks and allowance. A handler changes the player or room and
 * usually sends the whole room state to the connected members. _prepare_race creates a ServerRace,
 * whose signals come back through _relay and _race_over. tick drives timeouts, races, room closing
 * and snapshots. Players point to their room with a plain pointer, so code that may drop a room
 * first takes a shared_ptr to it.
 */
#include "multiplayer/server/GameServer.h"

#include "core/Log.h"
#include "data/GameData.h"
#include "engine/os/Crypto.h"
#include "engine/os/Utf8.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/server/ServerRace.h"

#include <algorithm>
#include <cctype>

namespace zk {
namespace {

constexpr const char* CTX = "GameServer";
constexpr std::size_t RANDOM_ID_BYTES = 8;
constexpr double SNAPSHOT_INTERVAL = 1.0 / NetProtocol::SNAPSHOT_HZ;
// Tick lengths summed with a rounding error still count as the interval.
constexpr double TIME_EPSILON = 1e-9;

// The countdown counts too: slots are dealt before it begins, so a racer who goes during it must
// be reported to the race.
bool racing(const Room& room) { return room.state == Room::State::COUNTDOWN || room.state == Room::State::RACING; }

// The first listed member that holds the slot.
NetPlayer* member_in_slot(const Room& room, int slot) {
    // The pointer is borrowed from the room's list; null means that no listed member has the slot.
    for (const auto& p : room.players) {
        if (p->slot == slot) return p.get();
    }
    return nullptr;
}

}  // namespace

GameServer::GameServer() : NetServerHandler("GameServer") {}

GameServer::~GameServer() = default;

// Must run before any peer event arrives, because the handlers use _net without testing it.
void GameServer::setup(NetworkNode& net, const ServerConfig& config) {
    _net = &net;
    _min_players = config.min_players;
    _max_connections = config.max_connections;
    _rooms.max_rooms = config.max_rooms;
    // A negative limit becomes 0 first; cast directly to size_t it would ask for an enormous
    // reserve.
    _tick_rooms.reserve(static_cast<std::size_t>(std::max(config.max_rooms, 0)));
}

void GameServer::physics_process(double delta) {
    if (_net != nullptr && _net->is_server()) tick(delta);
}

NetPlayer* GameServer::_player(int peer) const {
    const auto it = _players.find(peer);
    return it != _players.end() ? it->second.get() : nullptr;
}

// Connections --------------------------------------------------------------------------------

void GameServer::on_peer_connected(int peer) {
    // A peer turned away here never enters _players, so whatever it sends before the kick finds no
    // player and is ignored.
    if (static_cast<int>(_players.size()) >= _max_connections) {
        _net->send_error(peer, NetProtocol::ERR_SERVER_FULL);
        _net->kick(peer, NetworkNode::KICK_DELAY);
        return;
    }
    _players[peer] = std::make_shared<NetPlayer>(peer, clock());
}

// Outside a race the player leaves the room at once. During one it stays in the room's list,
// marked as not connected, until on_back_to_lobby removes it or the room closes; only the entry in
// _players goes now.
void GameServer::on_peer_disconnected(int peer) {
    const auto it = _players.find(peer);
    if (it == _players.end()) return;
    // This copy keeps the player alive when the room drops its own reference below.
    const std::shared_ptr<NetPlayer> p = it->second;
    // Set before anything is sent, so that the messages caused by this departure skip the lost
    // peer.
    p->connected = false;
    if (p->room != nullptr) {
        const std::shared_ptr<Room> room = p->room->shared_from_this();
        if (racing(*room)) {
            // Still listed, so its slot stays taken and others see it gone.
            if (const std::shared_ptr<ServerRace> race = room->race; race != nullptr && p->slot >= 0) {
                race->player_left(p->slot, NetProtocol::REASON_DISCONNECTED);
            }
            if (room->host == p.get()) room->reassign_host();
            if (room->open) _send_room_state(*room);
        } else {
            _leave_room(*p, NetProtocol::REASON_DISCONNECTED);
        }
    }
    _players.erase(peer);
}

// The gate -----------------------------------------------------------------------------------

void GameServer::_refill(NetPlayer& p, std::int64_t now) {
    // Allowances are refilled when a message arrives, not on each tick. 500 ms since the last
    // refill add half of each rate, up to the burst limit. A clock that steps back counts as no
    // time, so it takes no tokens away.
    const double dt = static_cast<double>(std::max<std::int64_t>(now - p.last_refill_ms, 0)) / 1000.0;
    p.msg_tokens = std::min(MSG_BURST, p.msg_tokens + MSG_RATE * dt);
    p.state_tokens = std::min(STATE_BURST, p.state_tokens + STATE_RATE * dt);
    p.reply_tokens = std::min(REPLY_BURST, p.reply_tokens + REPLY_RATE * dt);
    // Strikes fade with time, so refusals spread far apart don't add up to a kick while a quick
    // run of them does.
    p.strikes = std::max(0.0, p.strikes - STRIKE_DECAY * dt);
    p.last_refill_ms = now;
}

// The strike counts even if no reply goes out. With 0.4 reply tokens left the peer hears nothing
// but is still one strike closer to the limit.
void GameServer::_refuse(NetPlayer& p, const char* code) {
    p.strikes += 1.0;
    if (p.reply_tokens >= 1.0) {
        p.reply_tokens -= 1.0;
        _net->send_error(p.peer_id, code);
    }
    // More requests can arrive before the connection closes; the flag keeps the warning and the
    // kick to one per player.
    if (p.strikes >= STRIKE_LIMIT && !p.kicked) {
        p.kicked = true;
        Log::warn(Log::fmt("Peer %d kept sending refused requests; kicked", p.peer_id), CTX);
        _net->kick(p.peer_id);
    }
}

// Null means that the request is finished: the peer is unknown, or _refuse has dealt with it.
// Otherwise one message token has been spent and the player has said hello. Callers need no
// further reply on null.
NetPlayer* GameServer::_gate(int peer, std::int64_t now) {
    NetPlayer* p = _player(peer);
    if (p == nullptr) return nullptr;
    _refill(*p, now);
    if (!p->hello_done) {
        _refuse(*p, NetProtocol::ERR_NOT_HELLO);
        return nullptr;
    }
    // Tokens are fractions, and 0.9 of one does not pay for a message.
    if (p->msg_tokens < 1.0) {
        _refuse(*p, NetProtocol::ERR_RATE_LIMIT);
        return nullptr;
    }
    p->msg_tokens -= 1.0;
    return p;
}

// Gives the handlers of vehicle, look, ready and track one shared rule: outside the lobby state
// they get null and drop the request without an answer, so the settings of a running race stay as
// they were announced.
Room* GameServer::_lobby_room(const NetPlayer& p) const {
    return p.room != nullptr && p.room->state == Room::State::LOBBY ? p.room : nullptr;
}

// Requests -----------------------------------------------------------------------------------

void GameServer::on_hello(int peer, std::int64_t protocol, const std::string& game_version,
                          const std::string& player_name, const std::string& player_id) {
    // Does not use _gate, which would refuse a peer that has not said hello. A repeated hello, or
    // one after a version refusal, is ignored.
    NetPlayer* p = _player(peer);
    if (p == nullptr || p->hello_done || p->refused) return;
    if (protocol != NetProtocol::PROTOCOL_VERSION) {
        Log::info(Log::fmt("Peer %d rejected: protocol %lld (version %s)", peer, static_cast<long long>(protocol),
                           NetProtocol::clean_text(game_version, NetProtocol::VERSION_LOG_MAX).c_str()),
                  CTX);
        // Keeps a second hello, sent before the delayed kick takes effect, from being answered or
        // accepted.
        p->refused = true;
        _net->send_error(peer, NetProtocol::ERR_VERSION);
        _net->kick(peer, NetworkNode::KICK_DELAY);
        return;
    }
    p->player_name = NetProtocol::sanitize_name(player_name);
    p->player_id = _clean_player_id(player_id);
    p->hello_done = true;
    // Carries the name and id as the server stored them, which may differ from what was sent: a
    // name of spaces alone comes back as "Rider".
    _net->send_welcome(peer, {{"peer_id", peer},
                              {"server_time", clock()},
                              {"protocol", NetProtocol::PROTOCOL_VERSION},
                              {"game_version", NetProtocol::GAME_VERSION},
                              {"player_id", p->player_id},
                              {"min_players", _min_players},
                              {"max_players", NetProtocol::MAX_PLAYERS_PER_ROOM},
                              {"name", p->player_name}});
    Log::info(Log::fmt("Player '%s' connected (peer %d)", p->player_name.c_str(), peer), CTX);
}

// Keeps ASCII letters and digits, so "ab-12" becomes "ab12". PLAYER_ID_SCAN limits the code points
// read, not those kept, which bounds the work on a long text. If nothing remains, a random id is
// made.
std::string GameServer::_clean_player_id(const std::string& raw) {
    std::string id;
    std::size_t pos = 0;
    for (std::size_t n = 0; n < PLAYER_ID_SCAN && pos < raw.size(); ++n) {
        const char32_t cp = next_code_point(raw, pos);
        // The range test must come first: isalnum is undefined for values that don't fit an
        // unsigned char.
        if (cp < 0x80 && std::isalnum(static_cast<int>(cp))) id.push_back(static_cast<char>(cp));
    }
    if (!id.empty()) return id;
    std::vector<std::uint8_t> bytes;
    if (!Crypto::random_bytes(RANDOM_ID_BYTES, bytes)) {
        // Whatever the failed call left is discarded, so the id is made of exactly RANDOM_ID_BYTES
        // bytes.
        bytes.clear();
        for (std::size_t i = 0; i < RANDOM_ID_BYTES; ++i) bytes.push_back(static_cast<std::uint8_t>(Rng::global().next_u32()));
    }
    return Crypto::hex(bytes);
}

void GameServer::on_ping(int peer, std::int64_t client_msec) {
    // Read once, so the time in the pong is the moment the request was handled.
    const std::int64_t now = clock();
    if (_gate(peer, now) != nullptr) _net->send_pong(peer, client_msec, now);
}

void GameServer::on_create_room(int peer, const std::string& vehicle_id, const std::string& track_id) {
    NetPlayer* p = _gate(peer, clock());
    if (p == nullptr) return;
    // Errors after the gate are sent directly, not through _refuse: the request has already paid
    // its token, and a mistake such as this one earns no strike.
    if (p->room != nullptr) return _net->send_error(peer, NetProtocol::ERR_ALREADY_IN_ROOM);
    if (!NetProtocol::is_valid_vehicle(vehicle_id) || !NetProtocol::is_valid_track(track_id)) {
        return _net->send_error(peer, NetProtocol::ERR_BAD_REQUEST);
    }
    // _gate has found this peer, so the lookup cannot insert an empty entry. The vehicle is stored
    // only once the room exists; a failed request leaves the player unchanged.
    const std::shared_ptr<Room> room = _rooms.create_room(_players[peer], track_id);
    if (room == nullptr) return _net->send_error(peer, NetProtocol::ERR_SERVER_FULL);
    p->vehicle_id = vehicle_id;
    Log::info(Log::fmt("Room %s created by '%s' (%s)", room->code.c_str(), p->player_name.c_str(), track_id.c_str()), CTX);
    _send_room_state(*room);
}

void GameServer::on_join_room(int peer, const std::string& code, const std::string& vehicle_id) {
    NetPlayer* p = _gate(peer, clock());
    if (p == nullptr) return;
    if (p->room != nullptr) return _net->send_error(peer, NetProtocol::ERR_ALREADY_IN_ROOM);
    // Lets "12345" and "mx-12345" both find "MX-12345". A text that still has the wrong form is a
    // bad request; a well-formed code without a room gets its own error.
    const std::string normal = NetProtocol::normalize_code(code);
    if (!NetProtocol::is_valid_room_code(normal) || !NetProtocol::is_valid_vehicle(vehicle_id)) {
        return _net->send_error(peer, NetProtocol::ERR_BAD_REQUEST);
    }
    const std::shared_ptr<Room> room = _rooms.find(normal);
    if (room == nullptr) return _net->send_error(peer, NetProtocol::ERR_ROOM_NOT_FOUND);
    // Tested before the room's size, so a full room that is racing reports busy, not full.
    if (room->state != Room::State::LOBBY) return _net->send_error(peer, NetProtocol::ERR_ROOM_BUSY);
    if (room->is_full()) return _net->send_error(peer, NetProtocol::ERR_ROOM_FULL);
    p->vehicle_id = vehicle_id;
    room->add_player(_players[peer]);
    Log::info(Log::fmt("'%s' joins %s (%d players)", p->player_name.c_str(), room->code.c_str(),
                       static_cast<int>(room->players.size())),
              CTX);
    _send_room_state(*room);
}

void GameServer::on_leave_room(int peer) {
    NetPlayer* p = _gate(peer, clock());
    if (p == nullptr || p->room == nullptr) return;
    // Keeps the room alive through both calls below, the second of which may close it.
    const std::shared_ptr<Room> room = p->room->shared_from_this();
    // Held here: the race may end inside this call.
    if (const std::shared_ptr<ServerRace> race = room->race; race != nullptr && racing(*room) && p->slot >= 0) {
        // Must come before _leave_room, which resets the slot to -1 and takes the player off the
        // list that _relay uses to find the name.
        race->player_left(p->slot, "left");
    }
    _leave_room(*p, "left");
}

void GameServer::on_set_vehicle(int peer, const std::string& vehicle_id) {
    NetPlayer* p = _gate(peer, clock());
    Room* room = p != nullptr ? _lobby_room(*p) : nullptr;
    if (room == nullptr) return;
    if (!NetProtocol::is_valid_vehicle(vehicle_id)) return _net->send_error(peer, NetProtocol::ERR_BAD_REQUEST);
    p->vehicle_id = vehicle_id;
    _send_room_state(*room);
}

void GameServer::on_set_look(int peer, std::int64_t paint, std::int64_t suit) {
    NetPlayer* p = _gate(peer, clock());
    Room* room = p != nullptr ? _lobby_room(*p) : nullptr;
    if (room == nullptr) return;
    // Clamped as 64 bits and only then narrowed. Cast first, 4294967297 would turn into 1 instead
    // of being held at LOOK_MAX.
    p->paint = static_cast<int>(std::clamp<std::int64_t>(paint, 0, LOOK_MAX));
    p->suit = static_cast<int>(std::clamp<std::int64_t>(suit, 0, LOOK_MAX));
    _send_room_state(*room);
}

void GameServer::on_set_ready(int peer, bool ready) {
    NetPlayer* p = _gate(peer, clock());
    Room* room = p != nullptr ? _lobby_room(*p) : nullptr;
    if (room == nullptr) return;
    p->ready = ready;
    _send_room_state(*room);
}

void GameServer::on_set_track(int peer, const std::string& track_id) {
    NetPlayer* p = _gate(peer, clock());
    Room* room = p != nullptr ? _lobby_room(*p) : nullptr;
    if (room == nullptr) return;
    if (!p->is_host()) return _net->send_error(peer, NetProtocol::ERR_NOT_HOST);
    if (!NetProtocol::is_valid_track(track_id)) return _net->send_error(peer, NetProtocol::ERR_BAD_REQUEST);
    room->track_id = track_id;
    // Readiness was given for the previous track, so everyone, the host included, has to confirm
    // again.
    for (const auto& member : room->players) member->ready = false;
    _send_room_state(*room);
}

void GameServer::on_start_race(int peer) {
    const std::int64_t now = clock();
    NetPlayer* p = _gate(peer, now);
    if (p == nullptr || p->room == nullptr) return;
    if (!p->is_host()) return _net->send_error(peer, NetProtocol::ERR_NOT_HOST);
    // An empty string means that the race may start; anything else is the error code for the host.
    const std::string error = p->room->start_error(_min_players);
    if (!error.empty()) return _net->send_error(peer, error);
    _prepare_race(*p->room, now);
}

void GameServer::on_respawn(int peer, std::int64_t checkpoint_index) {
    const std::int64_t now = clock();
    NetPlayer* p = _gate(peer, now);
    if (p == nullptr || p->room == nullptr || p->room->race == nullptr || p->slot < 0) return;
    // The local reference keeps the race alive during the call, even if its signals lead the room
    // to let go of it.
    const std::shared_ptr<ServerRace> race = p->room->race;
    race->report_respawn(p->slot, checkpoint_index, now);
}

// Any member may do this, not just the host. The first request moves the room out of RESULTS, so
// later ones from other members are ignored.
void GameServer::on_back_to_lobby(int peer) {
    NetPlayer* p = _gate(peer, clock());
    if (p == nullptr || p->room == nullptr || p->room->state != Room::State::RESULTS) return;
    const std::shared_ptr<Room> room = p->room->shared_from_this();
    room->state = Room::State::LOBBY;
    room->race.reset();
    // Walked from a copy because remove_player changes the room's own list. This is where racers
    // who lost their connection during the race finally go.
    const std::vector<std::shared_ptr<NetPlayer>> members = room->players;
    for (const auto& member : members) {
        if (!member->connected) {
            room->remove_player(*member);
        } else {
            member->ready = false;
            // With a slot of -1, late state packets and respawn requests from the finished race
            // are turned away.
            member->slot = -1;
        }
    }
    _send_room_state(*room);
}

// Bypasses _gate: states have their own token bucket, so they don't eat into the allowance for
// requests. A packet that fails a check is dropped with neither reply nor strike.
void GameServer::on_state(int peer, std::span<const std::uint8_t> packet) {
    NetPlayer* p = _player(peer);
    if (p == nullptr || !p->hello_done || p->room == nullptr || p->room->race == nullptr || p->slot < 0) return;
    if (packet.size() > NetProtocol::MAX_STATE_PACKET) return;
    const std::int64_t now = clock();
    _refill(*p, now);
    if (p->state_tokens < 1.0) return;
    p->state_tokens -= 1.0;
    Room& room = *p->room;
    const std::shared_ptr<ServerRace> race = room.race;
    // The first packet at or after the start moves the room to RACING without waiting for the "go"
    // event, which sets the same state in _relay. At exactly start_ms the race counts as begun.
    if (room.state == Room::State::COUNTDOWN && now >= race->start_ms()) room.state = Room::State::RACING;
    race->submit_state(p->slot, packet, now, _net->peer_ping_ms(peer));
}

// Rooms --------------------------------------------------------------------------------------

void GameServer::_send_room_state(const Room& room) {
    // Built once and shared by all receivers, so nothing in it may depend on who receives it.
    const Json state = room.to_state(_min_players);
    for (const auto& member : room.players) {
        if (member->connected) _net->send_room_state(member->peer_id, state);
    }
}

// The player must be in a room. It is removed before anything is sent, so the leaver gets only the
// leaving message and those who remain see a list without it. A lost peer is told nothing.
void GameServer::_leave_room(NetPlayer& p, const std::string& reason) {
    const std::shared_ptr<Room> room = p.room->shared_from_this();
    const bool empty = room->remove_player(p);
    p.slot = -1;
    if (p.connected) _net->send_left_room(p.peer_id, reason);
    if (empty) {
        _close_room(*room);
    } else {
        _send_room_state(*room);
    }
}

void GameServer::_close_room(Room& room) {
    // Makes a second close harmless. The cleared flag also tells tick and _send_snapshots to pass
    // over the room if it is still in their copy of the list.
    if (!room.open) return;
    room.open = false;
    room.clear();
    Log::info(Log::fmt("Room %s closed", room.code.c_str()), CTX);
    _rooms.remove(room);  // may drop the last reference: nothing of the room is touched after
}

// Races --------------------------------------------------------------------------------------

std::shared_ptr<const TrackGeometry> GameServer::_geometry(const std::shared_ptr<const TrackData>& track) {
    // A new id yields a null entry, which the next line fills through the reference. Later races
    // on the track share that geometry, so a track's content must not change under the same id.
    auto& cached = _geometries[track->id];
    if (cached == nullptr) cached = std::make_shared<const TrackGeometry>(TrackGeometry::build(track, GameData::terrains()));
    return cached;
}

void GameServer::_prepare_race(Room& room, std::int64_t now) {
    const std::shared_ptr<const TrackData> track = GameData::track(room.track_id);
    if (track == nullptr) return;
    // The zero of race time: with now at 100000 the start is 105500, and a moment at 105000 is
    // race time -500.
    const std::int64_t start = now + NetProtocol::PREPARE_LEAD_MS;
    std::vector<ServerRace::Entrant> entrants;
    Json entries = Json::array();
    std::vector<NetPlayer*> racers = room.connected_players();
    for (std::size_t i = 0; i < racers.size(); ++i) {
        NetPlayer& p = *racers[i];
        // Slots are dealt afresh from 0 without gaps. Entrants are pushed in the same order and
        // carry no slot of their own, so their index must stay equal to it.
        p.slot = static_cast<int>(i);
        entrants.push_back({p.peer_id, p.player_name, p.vehicle_id});
        entries.push_back({{"slot", p.slot}, {"id", p.peer_id}, {"name", p.player_name}, {"vehicle", p.vehicle_id},
                           {"paint", p.paint}, {"suit", p.suit}});
    }
    auto race = std::make_shared<ServerRace>();
    race->setup(track, _geometry(track), entrants, start);
    // The room owns the race and the race holds these handlers; a shared_ptr captured in them
    // would close a cycle, and neither would ever be freed.
    const std::weak_ptr<Room> weak = room.shared_from_this();
    race->event.connect(this, [this, weak](int slot, std::string_view kind, const Json& data) { _relay(weak, slot, kind, data); });
    race->race_over.connect(this, [this, weak] { _race_over(weak); });
    room.race = race;
    room.state = Room::State::COUNTDOWN;
    Json info = {{"track", room.track_id},
                 {"start_server_msec", start},
                 {"countdown_ms", NetProtocol::COUNTDOWN_MS},
                 {"players", std::move(entries)},
                 {"your_slot", 0}};
    for (NetPlayer* p : racers) {
        // The one field that differs between receivers; the 0 above is overwritten before each
        // send.
        info["your_slot"] = p->slot;
        _net->send_race_prepare(p->peer_id, info);
    }
    Log::info(Log::fmt("Room %s: race ready with %d players", room.code.c_str(), static_cast<int>(racers.size())), CTX);
    _send_room_state(room);
}

// Turns the race's signals into client events. Checkpoints and corrections concern one racer and
// go only to it; the rest reach every connected member. A signal that outlives its room does
// nothing.
void GameServer::_relay(const std::weak_ptr<Room>& weak, int slot, std::string_view kind, const Json& data) {
    const std::shared_ptr<Room> room = weak.lock();
    if (room == nullptr) return;
    const auto to_room = [this, &room](const char* event_kind, const Json& event_data) {
        for (const auto& member : room->players) {
            if (member->connected) _net->send_event(member->peer_id, event_kind, event_data);
        }
    };
    // The racer may already be off the list. Events for the whole room still go out then, with an
    // empty name.
    NetPlayer* member = member_in_slot(*room, slot);
    const bool member_up = member != nullptr && member->connected;
    const std::string name = member != nullptr ? member->player_name : "";
    if (kind == "go") {
        room->state = Room::State::RACING;
        to_room("go", Json::object());
    } else if (kind == "checkpoint") {
        if (member_up) _net->send_event(member->peer_id, "checkpoint", data);
    } else if (kind == "finished") {
        Json out = data;
        out["slot"] = slot;
        out["name"] = name;
        // Read from the race as this message is built; 0 stands for no rank when the room has no
        // race.
        out["rank"] = room->race != nullptr ? room->race->rank_of(slot) : 0;
        to_room("player_finished", out);
    } else if (kind == "correction") {
        if (member_up) _net->send_event(member->peer_id, "correction", data);
    } else if (kind == "player_left" || kind == "dnf") {
        Json out = data;
        out["slot"] = slot;
        out["name"] = name;
        // Clients get one event for both cases and tell them apart by this field: a "dnf" arrives
        // as "player_left" with kind "dnf".
        out["kind"] = kind;
        to_room("player_left", out);
    } else if (kind == "disqualified") {
        // The racer gets the details first and then, like everyone else, the general notice, which
        // leaves them out.
        if (member_up) _net->send_event(member->peer_id, "disqualified", data);
        to_room("player_left", {{"slot", slot}, {"name", name}, {"reason", "descalificado"}, {"kind", "disqualified"}});
    }
}

void GameServer::_race_over(const std::weak_ptr<Room>& weak) {
    const std::shared_ptr<Room> room = weak.lock();
    if (room == nullptr || room->race == nullptr) return;
    // From here snapshots stop, and a lost connection means leaving the room at once. The race
    // itself is kept, since the results are built from it.
    room->state = Room::State::RESULTS;
    const Json results = room->race->build_results();
    for (const auto& member : room->players) {
        if (member->connected) _net->send_results(member->peer_id, results);
    }
    Log::info(Log::fmt("Room %s: race finished", room->code.c_str()), CTX);
    _send_room_state(*room);
}

// Tick ---------------------------------------------------------------------------------------

void GameServer::tick(double delta) {
    const std::int64_t now = clock();
    for (auto& [peer, p] : _players) {
        if (p->hello_done || now - p->connected_ms <= HELLO_TIMEOUT_MS) continue;
        Log::warn(Log::fmt("Peer %d did not identify in time; kicked", peer), CTX);
        _net->kick(peer);
        // Moves the deadline on, so a peer whose connection is still closing is not kicked and
        // logged again on every tick. The next attempt comes after KICK_PENDING_MS plus the full
        // timeout.
        p->connected_ms = now + KICK_PENDING_MS;
    }
    // Walked from a copy: a room closes during the walk, and a referee's signals may reach rooms.
    _tick_rooms.assign(_rooms.rooms().begin(), _rooms.rooms().end());
    for (const std::shared_ptr<Room>& room : _tick_rooms) {
        // The copy may hold a room that was closed earlier in this same walk.
        if (!room->open) continue;
        if (const std::shared_ptr<ServerRace> race = room->race) race->tick(now);
        // Catches the room whose last members lost their connection in a race: they are still
        // listed, so it never became empty. open is tested again because the race's tick ran in
        // between.
        if (room->open && room->connected_count() == 0) _close_room(*room);
    }
    _snapshot_acc += delta;
    if (_snapshot_acc + TIME_EPSILON >= SNAPSHOT_INTERVAL) {
        // The surplus is dropped, not carried over. Ticks of 1/60 s send on every third, 20 times
        // a second; ticks of 1/30 s send on every second, only 15 times.
        _snapshot_acc = 0.0;
        _send_snapshots(now);
    }
    // Must follow the snapshots, which walk the same copy. Clearing it releases rooms closed in
    // this tick but keeps the buffer for the next.
    _tick_rooms.clear();
    _status_acc += delta;
    if (_status_acc + TIME_EPSILON >= LOG_STATS_EVERY_S) {
        _status_acc = 0.0;
        Log::info(Log::fmt("Status: %d connections, %d rooms", static_cast<int>(_players.size()), _rooms.size()), CTX);
    }
}

// Works only inside tick, while _tick_rooms is filled. The countdown counts as racing, so
// snapshots with negative race time go out as well. The packet is built once per room in a buffer
// that is reused.
void GameServer::_send_snapshots(std::int64_t now) {
    for (const std::shared_ptr<Room>& room : _tick_rooms) {
        if (!room->open || room->race == nullptr || !racing(*room)) continue;
        room->race->build_snapshot(now, _snapshot);
        for (const auto& member : room->players) {
            if (member->connected) _net->send_snapshot(member->peer_id, _snapshot);
        }
    }
}

}  // namespace zk
