// Any bytes as a snapshot: never a crash, a length that always matches the count, and a
// snapshot that decodes is packed again into the same size.
#include "multiplayer/protocol/NetCodec.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zk::Snapshot snap;
    if (!zk::NetCodec::decode_snapshot(std::span<const std::uint8_t>(data, size), snap)) return 0;
    if (size != zk::NetCodec::SNAPSHOT_HEADER_SIZE + zk::NetCodec::ENTRY_SIZE * snap.entries.size()) std::abort();
    std::vector<std::uint8_t> again;
    if (!zk::NetCodec::encode_snapshot(snap.t, snap.entries, again) || again.size() != size) std::abort();
    zk::Snapshot back;
    if (!zk::NetCodec::decode_snapshot(again, back) || back.t != snap.t || back.entries.size() != snap.entries.size()) {
        std::abort();
    }
    return 0;
}
