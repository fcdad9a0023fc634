// The server's record of one accepted peer: identity after the hello, the room it is in, its
// bike and looks, its racer slot and its request budgets. Made when the peer connects; it can
// outlive the connection inside a room whose race is running.
#pragma once

#include "multiplayer/protocol/NetProtocol.h"

#include <cstdint>
#include <string>

namespace zk {

class Room;

class NetPlayer {
public:
    NetPlayer(int peer, std::int64_t now_ms)
        : peer_id(peer), connected_ms(now_ms), last_refill_ms(now_ms) {}

    // In a room and that room's host.
    bool is_host() const;

    int peer_id;
    std::string player_id;
    std::string player_name = NetProtocol::DEFAULT_NAME;
    bool hello_done = false;
    // A refused hello is final: the peer is on its way out and no later hello is heard.
    bool refused = false;
    bool connected = true;
    Room* room = nullptr;  // the room that lists this player, or none
    std::string vehicle_id = "rookie";
    int paint = 0;
    int suit = 0;
    bool ready = false;
    int slot = -1;  // racer slot in the room's current race
    std::int64_t connected_ms;  // start of the hello timeout

    // Request budgets, all refilled together from last_refill_ms.
    double msg_tokens = 60.0;
    double state_tokens = 60.0;
    // Answers to refused requests: a flood of refusals gets a few answers, not one each.
    double reply_tokens = 5.0;
    // Refused requests not yet forgiven; at the limit the peer is disconnected.
    double strikes = 0.0;
    bool kicked = false;
    std::int64_t last_refill_ms;
};

}  // namespace zk
