/*
 * Hands out room codes and keeps three records of the open rooms in step: the list in creation
 * order, the map by code and the flags of used numbers. Creation and removal must update all
 * three, since a fresh code is checked against the map during the random draws and against the
 * flags during the ordered search.
 */
#include "multiplayer/server/RoomManager.h"

#include "engine/os/Crypto.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace zk {
namespace {

std::uint64_t random_seed() {
    std::vector<std::uint8_t> bytes;
    std::uint64_t seed = 0;
    if (Crypto::random_bytes(sizeof seed, bytes)) {
        for (std::uint8_t b : bytes) seed = (seed << 8) | b;
    } else {
        // When the system source fails, two 32-bit draws from the shared generator fill the high
        // and low halves.
        seed = (std::uint64_t{Rng::global().next_u32()} << 32) | Rng::global().next_u32();
    }
    return seed;
}

}  // namespace

RoomManager::RoomManager() : _rng(random_seed()) {}

std::shared_ptr<Room> RoomManager::create_room(const std::shared_ptr<NetPlayer>& host, const std::string& track_id) {
    if (size() >= max_rooms) return nullptr;
    std::string code = _fresh_code();
    // Checked before anything is stored, so a failed creation leaves the host and the tables
    // untouched.
    if (code.empty()) return nullptr;
    auto room = std::make_shared<Room>(code, track_id);
    room->add_player(host);
    _taken[static_cast<std::size_t>(_number(code) - NetProtocol::ROOM_CODE_MIN)] = true;
    _rooms.push_back(room);
    _by_code.emplace(std::move(code), room);
    return room;
}

std::shared_ptr<Room> RoomManager::find(std::string_view code) const {
    const auto it = _by_code.find(std::string(code));
    return it != _by_code.end() ? it->second : nullptr;
}

void RoomManager::remove(const Room& room) {
    if (_by_code.erase(room.code) > 0) _taken[static_cast<std::size_t>(_number(room.code) - NetProtocol::ROOM_CODE_MIN)] = false;
    std::erase_if(_rooms, [&room](const auto& r) { return r.get() == &room; });
}

std::string RoomManager::_fresh_code() {
    for (int i = 0; i < CODE_DRAWS; ++i) {
        std::string code = NetProtocol::make_room_code(_rng);
        if (!_by_code.contains(code)) return code;
    }
    // A crowded table: walk on from a drawn number, so a free code is found while one exists.
    const auto span = static_cast<int>(_taken.size());
    const auto start = static_cast<int>(_rng.randi_range(0, span - 1));
    for (int i = 0; i < span; ++i) {
        // Wraps past the end: with 10 numbers and a start of 8 the search visits 8, 9, 0 and on to
        // 7, trying each once.
        const int index = (start + i) % span;
        if (!_taken[static_cast<std::size_t>(index)]) return NetProtocol::room_code(NetProtocol::ROOM_CODE_MIN + index);
    }
    return "";
}

// Returns the number itself, so callers subtract ROOM_CODE_MIN to index the flags.
int RoomManager::_number(const std::string& code) {
    // Codes in the table are our own, always the prefix and five digits.
    const std::string_view digits = std::string_view(code).substr(std::string_view(NetProtocol::ROOM_CODE_PREFIX).size());
    int n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
}

}  // namespace zk
