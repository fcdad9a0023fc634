// The client's view of the room it is in: the last room state the server sent, the questions the
// screens ask of it, and the lobby requests, each bike choice followed by that bike's look. The
// child "Lobby" of the network node; the server decides everything, and every change reaches the
// cache as a message.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/os/JsonText.h"

#include <functional>
#include <string>

namespace zk {

class NetworkNode;

class LobbyManager : public Node {
public:
    struct BikeLook {
        int paint = 0;  // 0..8
        int suit = 0;   // 0..8
    };
    // The paint and suit the player chose in the garage for a bike; handed in at start-up from
    // the profile. Without one every bike goes out in its catalogue look.
    using LookSource = std::function<BikeLook(const std::string& vehicle_id)>;

    LobbyManager();

    // Keeps the node and listens to its room messages and to the loss of its connection; the
    // node calls it once, right after making the lobby.
    void setup(NetworkNode& net);
    LookSource look_source;

    // The last room state exactly as received; an empty object when not in a room.
    const Json& room() const { return _room; }
    // From the first room state until the player is out of the room.
    bool in_room() const { return _in_room; }
    // The room's code, empty when there is none.
    std::string code() const;
    // The room's player entries in the server's order; an empty array when there are none.
    const Json& players() const;
    // The entry of the own peer id, or an empty object.
    Json my_entry() const;
    bool is_host() const;
    // Every connected member is ready; disconnected members do not count.
    bool all_ready() const;
    // The host, with enough connected members, all ready.
    bool can_start() const;

    // Requests, sent at once; success shows as a new room state, failure as error_raised.
    void create_room(const std::string& vehicle_id, const std::string& track_id);
    void join_room(const std::string& code_text, const std::string& vehicle_id);
    void set_vehicle(const std::string& vehicle_id);
    // The cache stays until the server confirms.
    void leave();
    void set_ready(bool ready);
    void set_track(const std::string& track_id);
    void start_race();

    // Empties the cache without a signal: the node's connection ended by its own hand (a stop,
    // a new connection), so no room of the old one can answer.
    void forget_room();

    Signal<const Json&> room_changed;
    Signal<const std::string&, const std::string&> error_raised;  // code, message
    // After the server's left-room message with its reason, and with NetProtocol::REASON_DISCONNECTED
    // when the connection dropped while in a room.
    Signal<const std::string&> left;
    Signal<const Json&> race_starting;  // the server's race preparation, unchanged

private:
    void _send_look(const std::string& vehicle_id);
    void _on_room_state(const Json& state);
    void _on_left_room(const std::string& reason);
    void _on_connection_lost();
    int _connected_count() const;

    NetworkNode* _net = nullptr;
    Json _room = Json::object();
    bool _in_room = false;
};

}  // namespace zk
