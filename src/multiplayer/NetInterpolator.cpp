/*
 * Decodes snapshots into one sample buffer per slot and reads a pose back for an asked race time.
 * add_packet keeps each buffer strictly increasing in time, and sample relies on that order to
 * choose between the first sample, a blend of two neighbours and a carry-on from the last.
 */
#include "multiplayer/NetInterpolator.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr double MS_PER_S = 1000.0;
constexpr double FLAGS_SWITCH = 0.5;  // of the blend, where b's flags take over

}  // namespace

bool NetInterpolator::add_packet(std::span<const std::uint8_t> packet) {
    if (!NetCodec::decode_snapshot(packet, _decoded)) return false;
    for (const SnapshotEntry& e : _decoded.entries) {
        std::vector<Sample>& buffer = _buffers[e.slot];
        // Keeps times strictly increasing, so no two neighbours share a time and a late packet
        // cannot bring back an old rank.
        if (!buffer.empty() && _decoded.t <= buffer.back().t) continue;
        buffer.push_back({_decoded.t, e});
        if (buffer.size() > 2) {
            // The search ends before the two newest samples, so they survive a long gap. With
            // samples at 0, 100 and 2000 ms only the first is dropped, although 100 is more than
            // KEEP_MS old.
            const auto kept = std::find_if(buffer.begin(), buffer.end() - 2,
                                           [t = _decoded.t](const Sample& s) { return t - s.t <= KEEP_MS; });
            buffer.erase(buffer.begin(), kept);
        }
        _ranks[e.slot] = e.rank;
    }
    return true;
}

std::optional<NetInterpolator::Sample> NetInterpolator::sample(int slot, std::int64_t render_t) const {
    const auto it = _buffers.find(slot);
    if (it == _buffers.end() || it->second.empty()) return std::nullopt;
    const std::vector<Sample>& buffer = it->second;
    if (render_t >= buffer.back().t) return extrapolate(buffer.back(), render_t);
    if (render_t <= buffer.front().t) return buffer.front();
    for (std::size_t i = 0; i + 1 < buffer.size(); ++i) {
        const Sample& a = buffer[i];
        const Sample& b = buffer[i + 1];
        if (a.t <= render_t && render_t <= b.t) {
            // For samples at 1000 and 1050 ms and an asked time of 1020, f is 20 / 50 = 0.4.
            return blend(a, b, static_cast<double>(render_t - a.t) / static_cast<double>(std::max<std::int64_t>(b.t - a.t, 1)));
        }
    }
    return buffer.back();
}

NetInterpolator::Sample NetInterpolator::blend(const Sample& a, const Sample& b, double f) {
    Sample out = b;
    const RacerPose& pa = a.entry.pose;
    const RacerPose& pb = b.entry.pose;
    RacerPose& p = out.entry.pose;
    // Cubic Hermite between the positions, the sent velocities as tangents over the gap.
    const double span = static_cast<double>(b.t - a.t) / MS_PER_S;
    const double f2 = f * f;
    const double f3 = f2 * f;
    // At f = 0 the weights leave only pa.pos, at f = 1 only pb.pos. Velocities are per second,
    // hence the span in seconds.
    p.pos = pa.pos * (2.0 * f3 - 3.0 * f2 + 1.0) + pa.vel * span * (f3 - 2.0 * f2 + f) + pb.pos * (-2.0 * f3 + 3.0 * f2) +
            pb.vel * span * (f3 - f2);
    p.rot = lerp_angle(pa.rot, pb.rot, f);
    p.rear_angle = lerp_angle(pa.rear_angle, pb.rear_angle, f);
    p.front_angle = lerp_angle(pa.front_angle, pb.front_angle, f);
    p.vel = lerp(pa.vel, pb.vel, f);
    p.rear_comp = lerp(pa.rear_comp, pb.rear_comp, f);
    p.front_comp = lerp(pa.front_comp, pb.front_comp, f);
    p.lean = lerp(pa.lean, pb.lean, f);
    // Flags are bits and cannot be mixed, so one side's set is taken whole.
    out.entry.flags = f > FLAGS_SWITCH ? b.entry.flags : a.entry.flags;
    return out;
}

NetInterpolator::Sample NetInterpolator::extrapolate(const Sample& s, std::int64_t render_t) {
    Sample out = s;
    // 400 ms past the sample counts as 250, so a speed of 20 units per second moves the racer 5
    // units and no further.
    const std::int64_t ahead = std::min(render_t - s.t, MAX_EXTRAPOLATE_MS);
    // A racer who is out of the race stays where its last sample put it.
    if (ahead > 0 && (s.entry.flags & NetCodec::FLAG_DISCONNECTED) == 0) {
        out.entry.pose.pos = s.entry.pose.pos + s.entry.pose.vel * (static_cast<double>(ahead) / MS_PER_S);
    }
    return out;
}

}  // namespace zk
