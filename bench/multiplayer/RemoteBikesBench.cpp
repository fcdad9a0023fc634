// The online race's share of one physics tick for the other players of a full room: each of the
// 7 remote bikes sampled from 1.5 s of snapshots 120 ms behind the server's clock and handed its
// state, with its progress for the HUD. Target: under 20 us a tick. Baseline: the same tick
// with no remote bike. Beside it, taking in one snapshot of 8 racers (15 arrive a second).
#include "engine/core/SceneTree.h"
#include "multiplayer/NetInterpolator.h"
#include "multiplayer/RemoteBike.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using zk::NetInterpolator;

constexpr int ROOM = 8;
constexpr std::int64_t SNAPSHOT_MS = 66;
constexpr std::int64_t TICK_US = 8333;  // 120 ticks a second
constexpr std::int64_t HISTORY_MS = 1500;

std::vector<std::uint8_t> snapshot(std::int64_t t) {
    std::vector<zk::SnapshotEntry> entries(ROOM);
    for (int slot = 0; slot < ROOM; ++slot) {
        zk::SnapshotEntry& e = entries[static_cast<std::size_t>(slot)];
        e.slot = slot;
        e.rank = slot + 1;
        const double s = static_cast<double>(t) / 1000.0;
        e.pose.pos = {300.0 + 850.0 * s + 40.0 * slot, -60.0 * std::sin(s + slot)};
        e.pose.vel = {850.0, -60.0 * std::cos(s + slot)};
        e.pose.rot = 0.2 * std::sin(s);
    }
    std::vector<std::uint8_t> out;
    zk::NetCodec::encode_snapshot(t, entries, out);
    return out;
}

void BM_SampleRemoteBikesPerTick(benchmark::State& state) {
    const int bikes = static_cast<int>(state.range(0));
    NetInterpolator interp;
    for (std::int64_t t = 0; t <= HISTORY_MS; t += SNAPSHOT_MS) interp.add_packet(snapshot(t));
    zk::SceneTree tree;
    std::vector<zk::RemoteBike*> remotes;
    for (int slot = 1; slot <= bikes; ++slot) {
        auto* remote = tree.root()->make_child<zk::RemoteBike>(slot);
        remote->setup(slot, "Rider", nullptr);
        remotes.push_back(remote);
    }
    std::vector<double> markers;
    markers.reserve(ROOM);
    std::int64_t tick = 0;
    constexpr double finish_x = 50000.0;
    for (auto _ : state) {
        // Render times sweep the buffer: blends between samples and, near its end, the carry-on.
        const std::int64_t render_t = HISTORY_MS / 2 + (tick++ * TICK_US / 1000) % (HISTORY_MS / 2 + 100);
        markers.clear();
        for (zk::RemoteBike* remote : remotes) {
            const std::optional<NetInterpolator::Sample> s = interp.sample(remote->slot(), render_t);
            remote->apply(s);
            if (s) markers.push_back(std::clamp(s->entry.pose.pos.x / finish_x, 0.0, 1.0));
        }
        benchmark::DoNotOptimize(markers.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SampleRemoteBikesPerTick)->Arg(0)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_TakeInOneSnapshotOfEightRacers(benchmark::State& state) {
    NetInterpolator interp;
    std::vector<std::vector<std::uint8_t>> packets;
    for (std::int64_t t = 0; t < 60000; t += SNAPSHOT_MS) packets.push_back(snapshot(t));
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == packets.size()) {
            state.PauseTiming();
            interp = NetInterpolator();
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(interp.add_packet(packets[next++]));
    }
}
BENCHMARK(BM_TakeInOneSnapshotOfEightRacers)->Unit(benchmark::kMicrosecond);

}  // namespace
