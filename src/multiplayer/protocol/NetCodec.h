// The two high-rate packets of an online race in fixed byte layouts: the client state (32 bytes,
// 20 a second from each racer) and the snapshot (a 5-byte header and 32 bytes per racer, from
// the server to each member of a room). Little-endian, floats in single precision, no padding.
// No value that is not a finite number is ever packed or unpacked.
#pragma once

#include "engine/math/Vec2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zk {

// What both packets carry of one bike.
struct RacerPose {
    Vec2 pos;             // chassis world position, px (y down)
    double rot = 0.0;     // chassis rotation, rad, not reduced to a turn
    Vec2 vel;             // chassis velocity, px/s
    double rear_angle = 0.0;   // wheel rotation angles, rad
    double front_angle = 0.0;
    double rear_comp = 0.0;    // suspension compression, 0 extended .. 1 compressed
    double front_comp = 0.0;
    double lean = 0.0;         // -1 fully back .. +1 fully forward
};

struct ClientState {
    std::int64_t t = 0;   // ms since the announced race start on the server clock; low 32 bits sent
    std::int64_t seq = 0; // send counter; low 16 bits sent
    int flags = 0;        // racer flags; low 8 bits sent
    RacerPose pose;
};

struct SnapshotEntry {
    int slot = 0;
    int flags = 0;
    int rank = 0;
    int cp = -1;  // last confirmed checkpoint, -1 before the first; sent clamped to -1..126
    RacerPose pose;
};

struct Snapshot {
    std::int64_t t = 0;  // ms of race time, negative during the countdown
    std::vector<SnapshotEntry> entries;
};

class NetCodec {
public:
    static constexpr int FLAG_CRASHED = 1;
    static constexpr int FLAG_AIRBORNE = 2;
    static constexpr int FLAG_FINISHED = 4;
    static constexpr int FLAG_DISCONNECTED = 8;  // set by the server only

    static constexpr std::size_t CLIENT_STATE_SIZE = 32;
    static constexpr std::size_t SNAPSHOT_HEADER_SIZE = 5;
    static constexpr std::size_t ENTRY_SIZE = 32;
    static constexpr std::size_t MAX_ENTRIES = 255;  // the count is one byte

    using StateBytes = std::array<std::uint8_t, CLIENT_STATE_SIZE>;

    // False, and nothing to send, when any float of the state is not finite.
    static bool encode_client_state(const ClientState& state, StateBytes& out);
    // False for any length but 32 bytes, or a position, velocity or rotation that is not finite.
    static bool decode_client_state(std::span<const std::uint8_t> bytes, ClientState& out);

    // Replaces `out` (keeping its buffer) with the header and the entries in the given order;
    // false (out empty) for more than MAX_ENTRIES or a float that is not finite.
    static bool encode_snapshot(std::int64_t t_ms, std::span<const SnapshotEntry> entries, std::vector<std::uint8_t>& out);
    // False when shorter than the header, when the length disagrees with the count, or when a
    // float is not finite.
    static bool decode_snapshot(std::span<const std::uint8_t> bytes, Snapshot& out);

    // One wheel-angle byte back to radians (a turn has 255 steps), one unit byte back to 0..1.
    static double dq_angle(std::uint8_t q);
    static double dq_unit(std::uint8_t q);
};

}  // namespace zk
