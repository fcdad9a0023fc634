// Turns the irregular stream of snapshots into a smooth state for each remote racer at any race
// time: a short time-ordered buffer per slot, a Hermite blend between the two samples around the
// asked time, a straight carry-on for a bounded time past the newest, and every slot's latest rank.
#pragma once

#include "multiplayer/protocol/NetCodec.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace zk {

class NetInterpolator {
public:
    // How far behind the estimated server race time remote racers are shown (the online race
    // applies it).
    static constexpr std::int64_t INTERP_DELAY_MS = 120;
    // Longest time a position is carried forward past the newest sample.
    static constexpr std::int64_t MAX_EXTRAPOLATE_MS = 250;
    // Samples this far behind the newest are dropped, but never the two newest.
    static constexpr std::int64_t KEEP_MS = 1500;

    // One snapshot entry with the race time (ms, server clock) of the snapshot that carried it.
    struct Sample {
        std::int64_t t = 0;
        SnapshotEntry entry;
    };

    // False, and nothing changed, for a packet that does not decode. Entries no later than their
    // slot's newest sample (duplicates, late packets) are skipped, rank included.
    bool add_packet(std::span<const std::uint8_t> packet);
    // The slot's state at a race time; nothing when the slot has no samples.
    std::optional<Sample> sample(int slot, std::int64_t render_t) const;
    // Slot to the rank of its newest accepted sample.
    const std::map<int, int>& latest_ranks() const { return _ranks; }

    static Sample blend(const Sample& a, const Sample& b, double f);
    static Sample extrapolate(const Sample& s, std::int64_t render_t);

private:
    std::map<int, std::vector<Sample>> _buffers;  // strictly increasing t
    std::map<int, int> _ranks;
    Snapshot _decoded;  // reused by every packet
};

}  // namespace zk
