// A group of up to eight players who meet in a lobby, race together and return to the lobby;
// the room-state dictionary that its members see. A plain record; the game server makes every
// change and sends every message.
#pragma once

#include "engine/os/JsonText.h"
#include "multiplayer/protocol/NetProtocol.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class NetPlayer;
class ServerRace;

class Room : public std::enable_shared_from_this<Room> {
public:
    enum class State { LOBBY = 0, COUNTDOWN = 1, RACING = 2, RESULTS = 3 };

    Room(std::string room_code, std::string track) : code(std::move(room_code)), track_id(std::move(track)) {}

    // Members listed, disconnected ones included, fill the room.
    bool is_full() const { return static_cast<int>(players.size()) >= max_players; }
    std::vector<NetPlayer*> connected_players() const;
    int connected_count() const;

    // Appends the player with its ready flag cleared; the first member becomes host.
    void add_player(const std::shared_ptr<NetPlayer>& player);
    // Takes the player out (room and ready cleared, host passed on); true when no connected
    // member remains.
    bool remove_player(NetPlayer& player);
    // The first connected member in join order, or none.
    void reassign_host();
    // Clears every listed member's room and ready flag and empties the list.
    void clear();

    // The error code that forbids a start, empty when the race may start.
    std::string start_error(int min_players) const;
    Json to_state(int min_players) const;

    std::string code;
    std::string track_id;
    NetPlayer* host = nullptr;
    std::vector<std::shared_ptr<NetPlayer>> players;  // join order
    State state = State::LOBBY;
    std::shared_ptr<ServerRace> race;  // from the countdown until the room is back in the lobby
    int max_players = NetProtocol::MAX_PLAYERS_PER_ROOM;
    bool open = true;  // false once closed, for whoever still holds it
};

}  // namespace zk
