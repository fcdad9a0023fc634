// The heart of the dedicated server: admits peers, keeps the player table and the rooms,
// answers every request through the network node, prepares races and runs their referees each
// tick, relays what the referees report, sends snapshots and results, and cleans up after
// departures. Nothing a client sends can stop it.
#pragma once

#include "multiplayer/NetClock.h"
#include "multiplayer/NetServerHandler.h"
#include "multiplayer/server/NetPlayer.h"
#include "multiplayer/server/RoomManager.h"
#include "tracks/TrackGeometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

class ServerRace;

class GameServer final : public NetServerHandler {
public:
    static constexpr double MSG_RATE = 40.0;     // requests per second into the request bucket
    static constexpr double MSG_BURST = 60.0;
    static constexpr double STATE_RATE = 60.0;   // state packets per second
    static constexpr double STATE_BURST = 80.0;
    // Answers to refused requests ("not_hello", "rate_limit"): a peer that floods is told a few
    // times, not once per message, so it cannot make the server flood back.
    static constexpr double REPLY_RATE = 1.0;
    static constexpr double REPLY_BURST = 5.0;
    // Every refused request is a strike, forgiven at STRIKE_DECAY a second; a peer that reaches
    // STRIKE_LIMIT keeps misbehaving and is disconnected.
    static constexpr double STRIKE_DECAY = 10.0;
    static constexpr double STRIKE_LIMIT = 100.0;
    static constexpr double LOG_STATS_EVERY_S = 60.0;
    static constexpr std::int64_t HELLO_TIMEOUT_MS = static_cast<std::int64_t>(NetProtocol::HELLO_TIMEOUT * 1000.0);
    // A kicked peer's hello clock is pushed this far on, so the kick is not repeated.
    static constexpr std::int64_t KICK_PENDING_MS = 1000000;
    static constexpr std::size_t PLAYER_ID_SCAN = 32;  // characters of a sent player id looked at
    static constexpr int LOOK_MAX = 8;                 // paints and suits are 0..8

    GameServer();
    ~GameServer() override;

    void setup(NetworkNode& net, const ServerConfig& config) override;

    void on_peer_connected(int peer) override;
    void on_peer_disconnected(int peer) override;
    void on_hello(int peer, std::int64_t protocol, const std::string& game_version, const std::string& player_name,
                  const std::string& player_id) override;
    void on_ping(int peer, std::int64_t client_msec) override;
    void on_create_room(int peer, const std::string& vehicle_id, const std::string& track_id) override;
    void on_join_room(int peer, const std::string& code, const std::string& vehicle_id) override;
    void on_leave_room(int peer) override;
    void on_set_vehicle(int peer, const std::string& vehicle_id) override;
    void on_set_look(int peer, std::int64_t paint, std::int64_t suit) override;
    void on_set_ready(int peer, bool ready) override;
    void on_set_track(int peer, const std::string& track_id) override;
    void on_start_race(int peer) override;
    void on_respawn(int peer, std::int64_t checkpoint_index) override;
    void on_back_to_lobby(int peer) override;
    void on_state(int peer, std::span<const std::uint8_t> packet) override;

    // One server tick of `delta` seconds: hello time-outs, referees and empty rooms, snapshots,
    // the status line.
    void tick(double delta);

    // The server clock in ms; tests put their own in.
    std::function<std::int64_t()> clock = NetClock::now_msec;

    const std::unordered_map<int, std::shared_ptr<NetPlayer>>& players() const { return _players; }
    const RoomManager& rooms() const { return _rooms; }
    RoomManager& rooms() { return _rooms; }
    int min_players() const { return _min_players; }
    int max_connections() const { return _max_connections; }

protected:
    void physics_process(double delta) override;

private:
    NetPlayer* _player(int peer) const;
    // The request gate; the player when the request may go on.
    NetPlayer* _gate(int peer, std::int64_t now);
    void _refill(NetPlayer& p, std::int64_t now);
    void _refuse(NetPlayer& p, const char* code);
    // The player's room when it is in one in the lobby.
    Room* _lobby_room(const NetPlayer& p) const;

    void _send_room_state(const Room& room);
    void _leave_room(NetPlayer& p, const std::string& reason);
    void _close_room(Room& room);
    void _prepare_race(Room& room, std::int64_t now);
    void _relay(const std::weak_ptr<Room>& room, int slot, std::string_view kind, const Json& data);
    void _race_over(const std::weak_ptr<Room>& room);
    void _send_snapshots(std::int64_t now);
    std::shared_ptr<const TrackGeometry> _geometry(const std::shared_ptr<const TrackData>& track);
    static std::string _clean_player_id(const std::string& raw);

    NetworkNode* _net = nullptr;
    std::unordered_map<int, std::shared_ptr<NetPlayer>> _players;
    RoomManager _rooms;
    int _min_players = NetProtocol::MIN_PLAYERS_TO_START;
    int _max_connections = 256;
    std::map<std::string, std::shared_ptr<const TrackGeometry>> _geometries;
    double _snapshot_acc = 0.0;
    double _status_acc = 0.0;
    // Reused every tick so the tick allocates nothing.
    std::vector<std::shared_ptr<Room>> _tick_rooms;
    std::vector<std::uint8_t> _snapshot;
};

}  // namespace zk
