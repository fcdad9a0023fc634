// Building a track's ground and geometry (the race does it once per race, the dedicated server
// for every race it referees) and the ground queries the bike asks every physics tick.
#include "data/catalogue/ContentDefs.h"
#include "tracks/TrackGeometry.h"
#include "tracks/TrackProfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using zk::TrackData;

// Each terrain is copied into a shared object keyed by its id. The build benchmark makes this map
// once, outside its timed loop, so the copying is not measured.
zk::TrackProfile::Terrains terrains() {
    zk::TrackProfile::Terrains out;
    for (const zk::TerrainData& t : zk::ContentDefs::terrains()) out[t.id] = std::make_shared<zk::TerrainData>(t);
    return out;
}

std::shared_ptr<const TrackData> track(std::size_t index, bool unroll) {
    // An index past the end of the catalogue throws here, through at().
    const auto base = std::make_shared<const TrackData>(zk::ContentDefs::tracks().at(index));
    return unroll ? TrackData::unrolled(base) : base;
}

void BM_TrackGeometryBuild(benchmark::State& state) {
    const auto t = track(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const auto all = terrains();
    for (auto _ : state) {
        // The geometry is destroyed at the end of each iteration, so the time includes freeing it
        // as well as building it.
        zk::TrackGeometry g = zk::TrackGeometry::build(t, all);
        benchmark::DoNotOptimize(g.points().data());
    }
    state.SetLabel(t->id + (state.range(1) ? " unrolled, " : ", ") + std::to_string(static_cast<int>(t->finish_x())) +
                   " px");
}
BENCHMARK(BM_TrackGeometryBuild)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The longest course a race builds, and x values spread over it in no order.
struct LongestCourse {
    std::vector<zk::Vec2> points;
    std::vector<double> xs;

    LongestCourse() {
        std::shared_ptr<const TrackData> longest;
        for (std::size_t i = 0; i < zk::ContentDefs::tracks().size(); ++i) {
            const auto t = track(i, true);
            // The strict comparison keeps the earlier track when two are equally long.
            if (!longest || t->finish_x() > longest->finish_x()) longest = t;
        }
        points = zk::TrackGeometry::build(longest, terrains()).points();
        std::uint32_t seed = 12345;
        for (int i = 0; i < 4096; ++i) {
            // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives every run the same
            // sequence of positions.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^24 give a fraction from 0 up to but not including 1,
            // stretched from -800 to the last point. With that point at 9200, a shifted value of
            // 8388608 is one half and gives 4200.
            xs.push_back(-800.0 + (seed >> 8) * (points.back().x + 800.0) / 16777216.0);
        }
    }
};

const LongestCourse& longest_course() {
    // Built on the first call and shared by both query benchmarks, which fetch it before their
    // timed loops.
    static const LongestCourse c;
    return c;
}

template <class Query>
void query_longest_course(benchmark::State& state, Query query) {
    const LongestCourse& c = longest_course();
    std::size_t i = 0;
    // The mask wraps the index cheaply, 4096 going back to 0; it works only while the number of
    // positions is a power of two and the mask is one less.
    for (auto _ : state) benchmark::DoNotOptimize(query(c.points, c.xs[i++ & 4095]));
}

void BM_TrackProfileHeightAt(benchmark::State& state) {
    query_longest_course(state, [](const auto& points, double x) { return zk::TrackProfile::height_at(points, x); });
}
BENCHMARK(BM_TrackProfileHeightAt);

void BM_TrackProfileSmoothAt(benchmark::State& state) {
    query_longest_course(state, [](const auto& points, double x) { return zk::TrackProfile::smooth_at(points, x); });
}
BENCHMARK(BM_TrackProfileSmoothAt);

}  // namespace
