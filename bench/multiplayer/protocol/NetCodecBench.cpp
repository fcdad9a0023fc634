// Packing and unpacking the two state streams: every racer's state 20 times a second on the
// server's way in, a snapshot of a full room to each of its members 15 times a second on the
// way out. Baseline: copying the same bytes.
#include "engine/net/RemoteCallCodec.h"
#include "engine/net/RemoteCalls.h"
#include "multiplayer/protocol/NetCodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using zk::NetCodec;

// A made-up pose that shifts with i, so that racers in one packet differ: for i = 1, x is 1201,
// the rotation 0.3 and the wheel angles 13.5 and 10.
zk::RacerPose pose(int i) {
    zk::RacerPose p;
    p.pos = {1200.0 + i, -340.5};
    p.rot = 0.3 * i;
    p.vel = {950.0, -20.0};
    p.rear_angle = 12.5 + i;
    p.front_angle = 11.0 - i;
    p.rear_comp = 0.4;
    p.front_comp = 0.6;
    p.lean = -0.25;
    return p;
}

// Eight entries with slots 0 to 7 and ranks 1 to 8, all at the same checkpoint value.
std::vector<zk::SnapshotEntry> full_room() {
    std::vector<zk::SnapshotEntry> out(8);
    for (int i = 0; i < 8; ++i) {
        out[static_cast<std::size_t>(i)].slot = i;
        out[static_cast<std::size_t>(i)].rank = i + 1;
        out[static_cast<std::size_t>(i)].cp = 3;
        out[static_cast<std::size_t>(i)].pose = pose(i);
    }
    return out;
}

void BM_CopyStateBytes(benchmark::State& state) {
    NetCodec::StateBytes from{};
    NetCodec::StateBytes to{};
    for (auto _ : state) {
        // Lets the buffer's address escape, so the compiler cannot treat the zeros as known and
        // drop or shorten the copy.
        benchmark::DoNotOptimize(from.data());
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_CopyStateBytes);

void BM_EncodeClientState(benchmark::State& state) {
    zk::ClientState s;
    s.t = 12345;
    s.seq = 77;
    s.pose = pose(1);
    // One fixed-size buffer serves every pass, so no allocation for the output is timed.
    NetCodec::StateBytes out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(NetCodec::encode_client_state(s, out));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_EncodeClientState);

void BM_DecodeClientState(benchmark::State& state) {
    zk::ClientState s;
    s.pose = pose(1);
    NetCodec::StateBytes bytes{};
    // Encoded once ahead of the loop, so that only decoding is timed.
    NetCodec::encode_client_state(s, bytes);
    zk::ClientState out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NetCodec::decode_client_state(bytes, out));
        // Handing over the address makes the decoded fields count as used, even though nothing
        // reads them.
        benchmark::DoNotOptimize(&out);
    }
}
BENCHMARK(BM_DecodeClientState);

void BM_EncodeSnapshotOfEight(benchmark::State& state) {
    const std::vector<zk::SnapshotEntry> entries = full_room();
    // Kept outside the loop so that later passes can reuse the storage it has grown.
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NetCodec::encode_snapshot(-1500, entries, out));
        benchmark::DoNotOptimize(out.data());
    }
    // Multiplies the final size by the passes, so the rate holds only while each call leaves
    // exactly one packet in out. The time and entries are the same on every pass.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_EncodeSnapshotOfEight);

void BM_DecodeSnapshotOfEight(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    NetCodec::encode_snapshot(-1500, full_room(), bytes);
    zk::Snapshot out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NetCodec::decode_snapshot(bytes, out));
        benchmark::DoNotOptimize(out.entries.data());
    }
    // The input never changes, so each pass reads the same number of bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSnapshotOfEight);

// A state as the server takes it in: the frame read and handed on, then the packet decoded.
void BM_DispatchAndDecodeStateFrame(benchmark::State& state) {
    zk::ClientState s;
    s.pose = pose(1);
    NetCodec::StateBytes bytes{};
    NetCodec::encode_client_state(s, bytes);
    std::vector<std::uint8_t> frame;
    // The name written into the frame must match the one registered below, or the handler would
    // not be the one to receive it.
    zk::RemoteCallCodec::encode_bytes("srv_state", bytes, frame);
    zk::RemoteCalls calls;
    zk::ClientState out;
    // The handler writes through a reference to out, so out has to stay alive for as long as
    // frames are dispatched.
    calls.add_bytes("srv_state", [&out](int, std::span<const std::uint8_t> packet) {
        NetCodec::decode_client_state(packet, out);
    });
    for (auto _ : state) {
        benchmark::DoNotOptimize(calls.dispatch(5, frame));
        benchmark::DoNotOptimize(&out);
    }
}
BENCHMARK(BM_DispatchAndDecodeStateFrame);

}  // namespace
