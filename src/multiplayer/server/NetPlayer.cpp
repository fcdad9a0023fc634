/*
 * Host status is read from the room's pointer and not stored here.
 */
#include "multiplayer/server/NetPlayer.h"

#include "multiplayer/server/Room.h"

namespace zk {

bool NetPlayer::is_host() const { return room != nullptr && room->host == this; }

}  // namespace zk
