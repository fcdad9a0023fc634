// The dedicated server's side of the network node: the node hands it every connection event
// and every client request, each with the sender's peer id as the transport reports it (never
// as a client claims it). The game server implements it; the server scene, which stands above
// this folder, tells the node how to make one.
#pragma once

#include "engine/core/Node.h"

#include <cstdint>
#include <span>
#include <string>

namespace zk {

class NetworkNode;

struct ServerConfig {
    int min_players = 2;        // least connected members to start a race
    int max_connections = 256;  // most players the server accepts
    int max_rooms = 100;        // most rooms open at once
};

class NetServerHandler : public Node {
public:
    using Node::Node;

    virtual void setup(NetworkNode& net, const ServerConfig& config) = 0;

    virtual void on_peer_connected(int peer) = 0;
    virtual void on_peer_disconnected(int peer) = 0;

    virtual void on_hello(int peer, std::int64_t protocol, const std::string& game_version,
                          const std::string& player_name, const std::string& player_id) = 0;
    virtual void on_ping(int peer, std::int64_t client_msec) = 0;
    virtual void on_create_room(int peer, const std::string& vehicle_id, const std::string& track_id) = 0;
    virtual void on_join_room(int peer, const std::string& code, const std::string& vehicle_id) = 0;
    virtual void on_leave_room(int peer) = 0;
    virtual void on_set_vehicle(int peer, const std::string& vehicle_id) = 0;
    virtual void on_set_look(int peer, std::int64_t paint, std::int64_t suit) = 0;
    virtual void on_set_ready(int peer, bool ready) = 0;
    virtual void on_set_track(int peer, const std::string& track_id) = 0;
    virtual void on_start_race(int peer) = 0;
    virtual void on_respawn(int peer, std::int64_t checkpoint_index) = 0;
    virtual void on_back_to_lobby(int peer) = 0;
    virtual void on_state(int peer, std::span<const std::uint8_t> packet) = 0;
};

}  // namespace zk
