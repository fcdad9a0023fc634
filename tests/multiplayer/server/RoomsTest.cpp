/*
 * Tests Room and RoomManager directly, without a server, transport or clock. Players are shared
 * records that a room holds in its list, while the links back, from player to room and from room
 * to host, are plain pointers that adding and removing must keep in step. The tests change a
 * player's flags by hand and then ask the room what follows from them: whether a race may start,
 * who is host and what the clients are shown.
 */
#include "multiplayer/server/NetPlayer.h"
#include "multiplayer/server/Room.h"
#include "multiplayer/server/RoomManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace zk {
namespace {

// The player counts as welcomed already, so no hello is needed. If the caller keeps no copy of the
// pointer, the room becomes the only owner.
std::shared_ptr<NetPlayer> player(int peer) {
    auto p = std::make_shared<NetPlayer>(peer, 0);
    p->hello_done = true;
    return p;
}

TEST(Room, StartNeedsTheLobbyEnoughConnectedMembersAndReadyGuestsInThatOrder) {
    Room room("MX-12345", "valle_rojo");
    const auto host = player(2);
    room.add_player(host);
    EXPECT_EQ(room.start_error(2), "not_enough_players");
    EXPECT_EQ(room.start_error(1), "") << "with a minimum of one the host may race alone";
    const auto guest = player(3);
    room.add_player(guest);
    EXPECT_EQ(room.start_error(2), "not_all_ready");
    guest->ready = true;
    EXPECT_EQ(room.start_error(2), "");
    const auto late = player(4);
    room.add_player(late);
    // With a minimum of 3 only two connected members count, so the start is refused. With a
    // minimum of 2 it is allowed, although the dropped member was never ready.
    late->connected = false;  // dropped: neither counts nor blocks
    EXPECT_EQ(room.start_error(3), "not_enough_players");
    EXPECT_EQ(room.start_error(2), "");
    room.state = Room::State::RESULTS;
    // Even a minimum of zero does not help: the room's state is checked before the members are
    // counted.
    EXPECT_EQ(room.start_error(0), "room_busy");
}

TEST(Room, TheHostPassesToTheFirstConnectedMemberAndTheStateShowsIt) {
    Room room("MX-12345", "valle_rojo");
    const auto a = player(2), b = player(3), c = player(4);
    for (const auto& p : {a, b, c}) room.add_player(p);
    EXPECT_EQ(room.host, a.get());
    EXPECT_TRUE(a->is_host());
    b->connected = false;
    // False means that members remain; removing the last one returns true. The test still holds a,
    // so its cleared room pointer can be read afterwards.
    EXPECT_FALSE(room.remove_player(*a));
    EXPECT_EQ(room.host, c.get()) << "the dropped member is passed over";
    EXPECT_EQ(a->room, nullptr);
    EXPECT_FALSE(a->is_host());

    const Json state = room.to_state(2);
    EXPECT_EQ(state["code"], "MX-12345");
    EXPECT_EQ(state["track"], "valle_rojo");
    EXPECT_EQ(state["state"], 0);
    EXPECT_EQ(state["host"], 4);
    EXPECT_EQ(state["min_players"], 2);
    EXPECT_EQ(state["max_players"], 8);
    ASSERT_EQ(state["players"].size(), 2U);
    EXPECT_EQ(state["players"][0], Json({{"id", 3}, {"name", "Rider"}, {"vehicle", "rookie"}, {"paint", 0}, {"suit", 0},
                                         {"ready", false}, {"host", false}, {"connected", false}}));
    EXPECT_EQ(state["players"][1]["ready"], true) << "the host always shows ready";

    // With nobody connected there is no host to choose, and the state shows id 0 while both
    // members stay listed.
    c->connected = false;
    room.reassign_host();
    EXPECT_EQ(room.to_state(2)["host"], 0);
    EXPECT_TRUE(room.is_full() == false);
}

TEST(Room, RemovingAMemberWhoseRecordOnlyTheRoomHoldsIsSafe) {
    Room room("MX-12345", "valle_rojo");
    room.add_player(player(2));
    // The temporary pointer is gone, so the room's list holds the last reference and removal
    // destroys the very record passed in. remove_player must not touch it after letting go, and
    // neither may the test.
    NetPlayer& only = *room.players.front();
    EXPECT_TRUE(room.remove_player(only));
    EXPECT_TRUE(room.players.empty());
}

TEST(RoomManager, CodesAreFreshUntilNoneIsLeftThenCreationIsRefused) {
    RoomManager rooms(42);
    // Set above the 90000 possible codes, from 10000 to 99999, so that running out of codes stops
    // creation and not the room limit.
    rooms.max_rooms = 100000;
    std::set<std::string> codes;
    for (int i = 0; i < 90000; ++i) {
        const auto room = rooms.create_room(player(i + 2), "valle_rojo");
        ASSERT_NE(room, nullptr) << "a free code was left at room " << i;
        ASSERT_TRUE(codes.insert(room->code).second) << "code given twice: " << room->code;
    }
    // All codes have the same length, so the set's text order is also their numeric order.
    EXPECT_EQ(*codes.begin(), "MX-10000");
    EXPECT_EQ(*codes.rbegin(), "MX-99999");
    EXPECT_EQ(rooms.create_room(player(1), "valle_rojo"), nullptr);
    // Copied before the removal, which may destroy the room and its string. Exactly one code is
    // then free, and creation has to find it among 90000, so a few random draws would not be
    // enough.
    const std::string freed = rooms.rooms()[500]->code;
    rooms.remove(*rooms.rooms()[500]);
    const auto again = rooms.create_room(player(1), "valle_rojo");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->code, freed);
}

TEST(RoomManager, TheRoomLimitRefusesCreationAndFindNeedsTheExactCode) {
    RoomManager rooms(1);
    rooms.max_rooms = 1;
    const auto host = player(2);
    const auto room = rooms.create_room(host, "valle_rojo");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(host->room, room.get());
    EXPECT_TRUE(host->is_host());
    EXPECT_EQ(rooms.create_room(player(3), "valle_rojo"), nullptr);
    EXPECT_EQ(rooms.find(room->code), room);
    // find does no normalizing: the bare digits match nothing, so a caller must complete the code
    // first.
    EXPECT_EQ(rooms.find(room->code.substr(3)), nullptr);
    rooms.remove(*room);
    // The code can still be read because the test holds its own reference to the room; the manager
    // has only dropped it from its list.
    EXPECT_EQ(rooms.find(room->code), nullptr);
    EXPECT_EQ(rooms.size(), 0);
}

}  // namespace
}  // namespace zk
