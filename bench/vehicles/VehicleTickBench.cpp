// One physics tick of one bike: crash detection, then the physics step with its rig step.
// The whole tick has 8.3 ms at 120 ticks per second (16.7 ms at 60); one bike should take
// under 20 us of it and allocate nothing (the allocation check is in BikeBehaviourTest).
#include "tests/support/TestBike.h"

#include <benchmark/benchmark.h>

namespace {

using zk::test::TestBike;
using zk::test::TestGround;

void run_ticks(benchmark::State& state, TestBike& bike) {
    for (auto _ : state) {
        bike.physics_tick();
        benchmark::DoNotOptimize(bike.chassis->linear_velocity);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BikeTickFullThrottleOnDirt(benchmark::State& state) {
    const TestGround ground = TestGround::flat();
    TestBike bike(ground, static_cast<int>(state.range(0)));
    bike.place_on_ground(0.0);
    bike.intent.throttle = 1.0;
    bike.run(2.0);  // up to speed
    run_ticks(state, bike);
}
BENCHMARK(BM_BikeTickFullThrottleOnDirt)->Arg(120)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_BikeTickAtRest(benchmark::State& state) {
    const TestGround ground = TestGround::flat();
    TestBike bike(ground, static_cast<int>(state.range(0)));
    bike.place_on_ground(0.0);
    bike.run(2.0);
    run_ticks(state, bike);
}
BENCHMARK(BM_BikeTickAtRest)->Arg(120)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
