/*
 * Times how long one emit takes with one receiver and with ten, through a shared helper that
 * connects all receivers before the timed loop starts.
 */
#include "engine/core/Signal.h"

#include <benchmark/benchmark.h>

namespace {

void emit_to(benchmark::State& state, int receivers) {
    zk::Signal<int> signal;
    long total = 0;
    for (int i = 0; i < receivers; ++i) {
        signal.connect([&total](int value) { total += value; });
    }
    for (auto _ : state) {
        signal.emit(1);
        benchmark::DoNotOptimize(total);
    }
    // Counts deliveries, not emits: ten receivers make ten items per pass, so both rates compare
    // per receiver.
    state.SetItemsProcessed(state.iterations() * receivers);
}

void BM_SignalEmitOneReceiver(benchmark::State& state) {
    emit_to(state, 1);
}
BENCHMARK(BM_SignalEmitOneReceiver);

void BM_SignalEmitTenReceivers(benchmark::State& state) {
    emit_to(state, 10);
}
BENCHMARK(BM_SignalEmitTenReceivers);

}  // namespace
