/*
 * Packs client states and snapshots into fixed-layout little-endian bytes and reads them back.
 * Both packets share one 25-byte pose block, written by put_pose and read by get_pose, so a change
 * to its layout reaches both and needs both functions changed together. Position, rotation and
 * velocity travel as 32-bit floats, while wheel angles, compressions and lean are squeezed into
 * one byte each. Encoders refuse non-finite poses before writing any, and decoders check the exact
 * length before reading and reject non-finite floats.
 */
#include "multiplayer/protocol/NetCodec.h"

#include "engine/os/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zk {
namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
// Bytes 0 and 255 therefore decode to the same direction, 0 and one full turn.
constexpr double ANGLE_STEPS = 255.0;  // a turn has 255 steps, not 256
constexpr double UNIT_STEPS = 255.0;
constexpr double LEAN_STEPS = 127.0;
constexpr int CP_MIN = -1;
constexpr int CP_MAX = 126;

// Pose offsets inside the state packet and the snapshot entry: the same fields in the same
// order, the state's floats start at 7 and the entry's at 4.
constexpr std::size_t STATE_POSE = 7;
constexpr std::size_t ENTRY_POSE = 4;
constexpr std::size_t POSE_FLOATS = 20;  // five floats
// The five floats are followed by five single bytes: two angles, two compressions and the lean.
constexpr std::size_t POSE_SIZE = POSE_FLOATS + 5;

// Tested after narrowing, because a finite double such as 1e300 is too large for a float and would
// go out as infinity.
bool finite_f32(double v) { return std::isfinite(static_cast<float>(v)); }

using LittleEndian::get_u16;
using LittleEndian::get_u32;
using LittleEndian::put_u16;
using LittleEndian::put_u32;

// The bits are copied with memcpy, since reading a float through an integer pointer is undefined
// in C++.
void put_f32(std::uint8_t* p, double v) {
    const float f = static_cast<float>(v);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    put_u32(p, bits);
}

float get_f32(const std::uint8_t* p) {
    const std::uint32_t bits = get_u32(p);
    float f = 0.0F;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Callers have checked that v is finite: converting anything else to an integer is undefined.
std::uint8_t q_angle(double a) {
    double r = std::fmod(a, TAU);
    // fmod keeps the sign of its input, so a negative angle is moved up one turn. For -pi/2 that
    // gives 3pi/2, which is 191.25 steps, cut to 191 and decoded as about 4.706 rad instead of
    // 4.712.
    if (r < 0.0) r += TAU;
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(r * ANGLE_STEPS / TAU) & 0xFF);
}

// Cuts off rather than rounds: 0.5 becomes 127 and decodes to about 0.498, while 0 and 1 survive
// exactly.
std::uint8_t q_unit(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * UNIT_STEPS); }

std::uint8_t q_lean(double v) {
    // Clamped first: past -1..1 the byte is the end value anyway, and llround stays in range.
    const long q = std::lround(std::clamp(v, -1.0, 1.0) * LEAN_STEPS);
    // The signed value is stored as its two's complement byte: a lean of -0.5 rounds to -64, is
    // sent as 192 and decodes to about -0.504.
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(q));
}

double dq_lean(std::uint8_t q) { return static_cast<std::int8_t>(q) / LEAN_STEPS; }

bool pose_finite(const RacerPose& p) {
    for (double v : {p.pos.x, p.pos.y, p.rot, p.vel.x, p.vel.y}) {
        if (!finite_f32(v)) return false;
    }
    // These five end up as bytes, wrapped or clamped on the way, so their size does not matter and
    // float range is not tested.
    for (double v : {p.rear_angle, p.front_angle, p.rear_comp, p.front_comp, p.lean}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

void put_pose(std::uint8_t* p, const RacerPose& pose) {
    put_f32(p, pose.pos.x);
    put_f32(p + 4, pose.pos.y);
    put_f32(p + 8, pose.rot);
    put_f32(p + 12, pose.vel.x);
    put_f32(p + 16, pose.vel.y);
    p[20] = q_angle(pose.rear_angle);
    p[21] = q_angle(pose.front_angle);
    p[22] = q_unit(pose.rear_comp);
    p[23] = q_unit(pose.front_comp);
    p[24] = q_lean(pose.lean);
}

// False when a float read is not finite; the byte fields always decode to finite values.
bool get_pose(const std::uint8_t* p, RacerPose& pose) {
    const float px = get_f32(p), py = get_f32(p + 4), rot = get_f32(p + 8), vx = get_f32(p + 12), vy = get_f32(p + 16);
    for (float v : {px, py, rot, vx, vy}) {
        if (!std::isfinite(v)) return false;
    }
    pose.pos = Vec2(static_cast<double>(px), static_cast<double>(py));
    pose.rot = static_cast<double>(rot);
    pose.vel = Vec2(static_cast<double>(vx), static_cast<double>(vy));
    pose.rear_angle = NetCodec::dq_angle(p[20]);
    pose.front_angle = NetCodec::dq_angle(p[21]);
    pose.rear_comp = NetCodec::dq_unit(p[22]);
    pose.front_comp = NetCodec::dq_unit(p[23]);
    pose.lean = dq_lean(p[24]);
    return true;
}

// Ties the packet size to the layout: 4 bytes of time, 2 of counter, 1 of flags and 25 of pose
// make 32.
static_assert(STATE_POSE + POSE_SIZE == NetCodec::CLIENT_STATE_SIZE);
static_assert(ENTRY_POSE + POSE_SIZE + 3 == NetCodec::ENTRY_SIZE);  // three reserved bytes

}  // namespace

bool NetCodec::encode_client_state(const ClientState& state, StateBytes& out) {
    // Checked before the first write, so a refused state leaves the buffer as it was.
    if (!pose_finite(state.pose)) return false;
    std::uint8_t* p = out.data();
    // Time keeps its low 32 bits and the counter its low 16, so the counter wraps from 65535 to 0.
    put_u32(p, static_cast<std::uint32_t>(state.t));
    put_u16(p + 4, static_cast<std::uint32_t>(state.seq));
    p[6] = static_cast<std::uint8_t>(state.flags);
    put_pose(p + STATE_POSE, state.pose);
    return true;
}

bool NetCodec::decode_client_state(std::span<const std::uint8_t> bytes, ClientState& out) {
    if (bytes.size() != CLIENT_STATE_SIZE) return false;
    const std::uint8_t* p = bytes.data();
    // Decoded into a local first, so a rejected packet leaves out untouched.
    RacerPose pose;
    if (!get_pose(p + STATE_POSE, pose)) return false;
    out.t = get_u32(p);
    out.seq = get_u16(p + 4);
    out.flags = p[6];
    out.pose = pose;
    return true;
}

bool NetCodec::encode_snapshot(std::int64_t t_ms, std::span<const SnapshotEntry> entries, std::vector<std::uint8_t>& out) {
    // Cleared before the checks, so after a refusal the buffer is empty and holds no earlier
    // snapshot.
    out.clear();
    if (entries.size() > MAX_ENTRIES) return false;
    for (const SnapshotEntry& e : entries) {
        if (!pose_finite(e.pose)) return false;
    }
    out.resize(SNAPSHOT_HEADER_SIZE + ENTRY_SIZE * entries.size());
    std::uint8_t* p = out.data();
    put_u32(p, static_cast<std::uint32_t>(t_ms));
    p[4] = static_cast<std::uint8_t>(entries.size());
    p += SNAPSHOT_HEADER_SIZE;
    for (const SnapshotEntry& e : entries) {
        p[0] = static_cast<std::uint8_t>(e.slot);
        p[1] = static_cast<std::uint8_t>(e.flags);
        p[2] = static_cast<std::uint8_t>(e.rank);
        // Clamped to fit a signed byte: -1 is sent as 255 and reads back as -1, and 200 is sent as
        // 126.
        p[3] = static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(e.cp, CP_MIN, CP_MAX)));
        put_pose(p + ENTRY_POSE, e.pose);
        p[29] = p[30] = p[31] = 0;
        p += ENTRY_SIZE;
    }
    return true;
}

bool NetCodec::decode_snapshot(std::span<const std::uint8_t> bytes, Snapshot& out) {
    if (bytes.size() < SNAPSHOT_HEADER_SIZE) return false;
    const std::size_t count = bytes[4];
    // The count comes from the packet itself, so it must match the length exactly before the loop
    // relies on it to stay inside the bytes.
    if (bytes.size() != SNAPSHOT_HEADER_SIZE + ENTRY_SIZE * count) return false;
    out.entries.resize(count);
    const std::uint8_t* p = bytes.data() + SNAPSHOT_HEADER_SIZE;
    for (SnapshotEntry& e : out.entries) {
        e.slot = p[0];
        e.flags = p[1];
        e.rank = p[2];
        e.cp = static_cast<std::int8_t>(p[3]);
        if (!get_pose(p + ENTRY_POSE, e.pose)) {
            // Entries before the bad one are already overwritten, so the whole list is dropped
            // rather than left half new.
            out.entries.clear();
            return false;
        }
        p += ENTRY_SIZE;
    }
    // Read as signed, unlike the client state's time, so a snapshot time of -5 comes back as -5
    // and not as 4294967291.
    out.t = static_cast<std::int32_t>(get_u32(bytes.data()));
    return true;
}

double NetCodec::dq_angle(std::uint8_t q) { return q * TAU / ANGLE_STEPS; }

double NetCodec::dq_unit(std::uint8_t q) { return q / UNIT_STEPS; }

}  // namespace zk
