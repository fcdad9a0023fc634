// The sound's two costs: synthesising every sound at start-up (target: under 150 ms in all),
// beside the same samples made as silence and converted; and mixing one 10 ms block of the
// game's buses and effects with 12 voices playing (target: under 0.5 ms), beside the same
// buses and effects with nothing playing.
#include "core/AudioManager.h"
#include "core/AudioSynth.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneTree.h"
#include "tests/support/TempUserDir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

namespace zk {
namespace {

constexpr int BLOCK = 480;  // 10 ms at 48 kHz
constexpr int CHANNELS = 2;

void BM_SynthesiseEverySound(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view name : AudioManager::SFX_NAMES) benchmark::DoNotOptimize(AudioSynth::make(name));
        benchmark::DoNotOptimize(AudioSynth::engine_loop());
        benchmark::DoNotOptimize(AudioSynth::engine_high_loop());
        benchmark::DoNotOptimize(AudioSynth::dirt_loop());
        benchmark::DoNotOptimize(AudioSynth::wind_loop());
    }
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// Baseline: the same number of samples, as silent buffers converted to streams.
void BM_SynthesiseBaselineSilence(benchmark::State& state) {
    std::vector<double> lengths = {0.08, 0.7, 0.9, 0.45, 1.1, 1.6, 1.2, 0.22, 0.7, 0.7, 1.0, 1.0, 1.6, 2.0};
    for (auto _ : state) {
        for (const double seconds : lengths) benchmark::DoNotOptimize(AudioSynth::to_stream(AudioSynth::buffer(seconds), false));
    }
}
BENCHMARK(BM_SynthesiseBaselineSilence)->Unit(benchmark::kMillisecond);

// The game's mixer, mixed here instead of by a device; the manager logs into a folder of its own.
class MixScene {
public:
    explicit MixScene(int voices) {
        audio = tree.root()->make_child<AudioManager>(AudioManager::Output::OFFLINE);
        // Every voice loops so that all go on sounding however long the benchmark runs: the four
        // bike loops on their buses, then more of them on the effect bus at other pitches.
        const std::vector<std::pair<std::string_view, std::string_view>> loops = {
            {"engine", "Engine"}, {"engine_hi", "Engine"}, {"dirt", "Environment"}, {"wind", "Environment"}};
        for (int i = 0; i < voices; ++i) {
            const auto& [sound, bus] = loops[static_cast<std::size_t>(i) % loops.size()];
            players.push_back(audio->make_loop_player(sound, i < 4 ? bus : std::string_view("SFX")));
            players.back()->set_pitch_scale(0.8 + 0.13 * i);
            players.back()->set_volume_db(-6.0);
            players.back()->play();
        }
        mix();  // takes the commands
    }
    void mix() { audio->mixer()->mix(out.data(), BLOCK, CHANNELS); }

    test::TempUserDir user;
    SceneTree tree;
    AudioManager* audio = nullptr;
    std::vector<std::unique_ptr<AudioPlayer>> players;
    std::vector<float> out = std::vector<float>(BLOCK * CHANNELS);
};

// The block with 12 voices; with none, the baseline of the same buses and effects.
void BM_MixBlock(benchmark::State& state) {
    MixScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.mix();
        benchmark::DoNotOptimize(scene.out.data());
    }
}
BENCHMARK(BM_MixBlock)->Arg(12)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
