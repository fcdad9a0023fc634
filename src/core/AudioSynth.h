// Every sound of the game, computed by code: the sample-buffer building blocks (tones, filtered
// noise, filters, echo, soft clipping, normalisation) and one recipe per sound, each giving a
// finished mono 16-bit stream at RATE. Static members only; every call builds from nothing and
// comes out the same on every run.
#pragma once

#include "engine/audio/AudioStream.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zk {

class AudioSynth {
public:
    static constexpr int RATE = 22050;  // Hz, of every sound
    // A float of 1 becomes this; below 32767 so that rounding never wraps a full-scale sample.
    static constexpr double PCM_PEAK = 32000.0;
    static constexpr double EFFECT_DRIVE = 1.1;  // the soft clip every effect ends with

    using Buffer = std::vector<float>;
    enum class Shape { SINE, SQUARE, SAW };

    // A tone added from start for dur seconds: waveform × vol × e^(-decay·t) × min(1, t / attack),
    // its frequency sliding by slide Hz per second.
    struct Tone {
        double start = 0.0;
        double dur = 0.0;
        double freq = 0.0;
        double vol = 0.0;
        double decay = 6.0;
        Shape shape = Shape::SINE;
        double slide = 0.0;
        double attack = 0.0025;
    };
    // Noise added from start for dur seconds, smoothed by a one-pole low-pass of alpha lowpass,
    // decaying like a tone. Each layer has a generator of its own, seeded with seed.
    struct Noise {
        double start = 0.0;
        double dur = 0.0;
        double vol = 0.0;
        double decay = 0.0;
        double lowpass = 1.0;
        std::uint64_t seed = 1234;
    };

    AudioSynth() = delete;

    // ---- Recipes ----
    // The effect of that name (`click`, `coin`, `checkpoint`, `land`, `crash`, `win`, `lose`,
    // `beep`, `go`, `splash`), played once; null for any other name.
    static std::shared_ptr<const AudioStream> make(std::string_view sound);
    // The bike's loops: the engine's firing, its high whine, the ground's rumble and the wind.
    static std::shared_ptr<const AudioStream> engine_loop();
    static std::shared_ptr<const AudioStream> engine_high_loop();
    static std::shared_ptr<const AudioStream> dirt_loop();
    static std::shared_ptr<const AudioStream> wind_loop();
    // Four bars of music at 128 beats per minute, looped.
    static std::shared_ptr<const AudioStream> music_loop();

    // ---- Building blocks ----
    // The whole part of seconds × RATE, computed in double: 0.7 s gives 15434.
    static int sample_count(double seconds);
    static Buffer buffer(double seconds);  // silence
    // Layers stop at the buffer's end.
    static void tone(Buffer& b, const Tone& t);
    static void noise(Buffer& b, const Noise& n);
    // One-pole filters. With prime, one pass first runs the filter over the whole buffer without
    // writing, so a loop's first sample continues from its last.
    static void lowpass(Buffer& b, double alpha, bool prime = false);
    static void highpass(Buffer& b, double alpha, bool prime = false);
    // In place, so that echoes recirculate, each repeat scaled by feedback × mix.
    static void echo(Buffer& b, double delay, double feedback, double mix);
    static void soft_clip(Buffer& b, double drive = 1.2);
    // A silent buffer stays silent: the divisor is at least NORMALIZE_FLOOR.
    static void normalize(Buffer& b, double peak);
    static constexpr double NORMALIZE_FLOOR = 0.0001;
    // Each sample clamped to -1..1, times PCM_PEAK, cut toward zero.
    static std::vector<std::int16_t> to_pcm16(const Buffer& b);
    static std::shared_ptr<const AudioStream> to_stream(const Buffer& b, bool loop);
};

}  // namespace zk
