/*
 * Keeps the member list, each member's back pointer and the host pointer in step. Joining and
 * leaving change all three together, and a leaving host is replaced at once. Members whose
 * connection is gone can stay listed, so counts and start checks look at the connected flag, not
 * at the list size.
 */
#include "multiplayer/server/Room.h"

#include "multiplayer/server/NetPlayer.h"
#include "multiplayer/server/ServerRace.h"

#include <algorithm>

namespace zk {

std::vector<NetPlayer*> Room::connected_players() const {
    std::vector<NetPlayer*> out;
    for (const auto& p : players) {
        if (p->connected) out.push_back(p.get());
    }
    return out;
}

int Room::connected_count() const {
    return static_cast<int>(std::count_if(players.begin(), players.end(), [](const auto& p) { return p->connected; }));
}

void Room::add_player(const std::shared_ptr<NetPlayer>& player) {
    players.push_back(player);
    player->room = this;
    player->ready = false;
    if (host == nullptr) host = player.get();
}

bool Room::remove_player(NetPlayer& player) {
    // The list may hold the last reference to a member whose connection is gone.
    const auto it = std::find_if(players.begin(), players.end(), [&player](const auto& p) { return p.get() == &player; });
    // Keeps the member alive until the function returns; otherwise the erase could destroy the
    // object before its fields are reset below.
    const std::shared_ptr<NetPlayer> keep = it != players.end() ? *it : nullptr;
    std::erase_if(players, [&player](const auto& p) { return p.get() == &player; });
    player.room = nullptr;
    player.ready = false;
    // Runs after the erase, so the leaving player cannot be picked again.
    if (host == &player) reassign_host();
    return connected_count() == 0;
}

void Room::reassign_host() {
    const auto it = std::find_if(players.begin(), players.end(), [](const auto& p) { return p->connected; });
    // With no connected member left there is no host, even if disconnected members are still
    // listed.
    host = it != players.end() ? it->get() : nullptr;
}

void Room::clear() {
    for (const auto& p : players) {
        p->room = nullptr;
        p->ready = false;
    }
    players.clear();
    host = nullptr;
}

std::string Room::start_error(int min_players) const {
    if (state != State::LOBBY) return NetProtocol::ERR_ROOM_BUSY;
    if (connected_count() < min_players) return NetProtocol::ERR_NOT_ENOUGH_PLAYERS;
    // The host's own ready flag is not asked for, and disconnected members cannot hold up a start.
    const bool waiting = std::any_of(players.begin(), players.end(),
                                     [this](const auto& p) { return p->connected && p.get() != host && !p->ready; });
    return waiting ? NetProtocol::ERR_NOT_ALL_READY : "";
}

Json Room::to_state(int min_players) const {
    Json list = Json::array();
    for (const auto& p : players) {
        const bool is_host_member = p.get() == host;
        list.push_back({{"id", p->peer_id},
                        {"name", p->player_name},
                        {"vehicle", p->vehicle_id},
                        {"paint", p->paint},
                        {"suit", p->suit},
                        {"ready", p->ready || is_host_member},
                        {"host", is_host_member},
                        {"connected", p->connected}});
    }
    // A room without a host reports 0 as its host id.
    return {{"code", code},
            {"track", track_id},
            {"state", static_cast<int>(state)},
            {"host", host != nullptr ? host->peer_id : 0},
            {"players", std::move(list)},
            {"min_players", min_players},
            {"max_players", max_players}};
}

}  // namespace zk
