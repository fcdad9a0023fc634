// The table of open rooms on the dedicated server: creation with a fresh code, lookup by code,
// removal; walked in creation order by the server's tick.
#pragma once

#include "engine/os/Rng.h"
#include "multiplayer/server/Room.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

class RoomManager {
public:
    static constexpr int CODE_DRAWS = 50;  // random draws before the table is searched in order

    // Codes are drawn from a generator seeded from the system's random source.
    RoomManager();
    explicit RoomManager(std::uint64_t seed) : _rng(seed) {}

    // A new room with the host as its first member, or none when max_rooms rooms are open or
    // every code is taken.
    std::shared_ptr<Room> create_room(const std::shared_ptr<NetPlayer>& host, const std::string& track_id);
    // The room with exactly that code.
    std::shared_ptr<Room> find(std::string_view code) const;
    void remove(const Room& room);

    // In creation order.
    const std::vector<std::shared_ptr<Room>>& rooms() const { return _rooms; }
    int size() const { return static_cast<int>(_rooms.size()); }

    int max_rooms = 100;

private:
    // Empty when no code is free.
    std::string _fresh_code();
    static int _number(const std::string& code);

    Rng _rng;
    // Which code numbers are in use, by number - ROOM_CODE_MIN.
    std::vector<bool> _taken = std::vector<bool>(NetProtocol::ROOM_CODE_MAX - NetProtocol::ROOM_CODE_MIN + 1);
    std::vector<std::shared_ptr<Room>> _rooms;
    std::unordered_map<std::string, std::shared_ptr<Room>> _by_code;
};

}  // namespace zk
