// The synthesised sounds: their lengths to the sample, the 16-bit conversion, seamless loops,
// sounds that never clip and come out the same every run, and the building blocks' edges.
#include "core/AudioSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace zk {
namespace {

// One row of the sound table. It holds a function and not a finished stream, so each call builds
// the sound afresh and two runs can be compared.
struct SoundCase {
    std::string name;
    std::function<std::shared_ptr<const AudioStream>()> make;
    int samples;  // the whole part of the seconds × 22050, in double
    bool loop;
};

std::vector<SoundCase> every_sound() {
    // Turns a name into a function that makes that effect when called. The inner lambda keeps just
    // the pointer, which is fine for string literals because they live as long as the program.
    const auto effect = [](const char* name) { return [name] { return AudioSynth::make(name); }; };
    return {
        {"click", effect("click"), 1764, false},
        {"coin", effect("coin"), 15434, false},  // 0.7 × 22050 is 15434.99… in double
        {"checkpoint", effect("checkpoint"), 19845, false},
        {"land", effect("land"), 9922, false},
        {"crash", effect("crash"), 24255, false},
        {"win", effect("win"), 35280, false},
        {"lose", effect("lose"), 26460, false},
        {"beep", effect("beep"), 4851, false},
        {"go", effect("go"), 15434, false},
        {"splash", effect("splash"), 15434, false},
        {"engine", AudioSynth::engine_loop, 22050, true},
        {"engine_hi", AudioSynth::engine_high_loop, 22050, true},
        {"dirt", AudioSynth::dirt_loop, 35280, true},
        {"wind", AudioSynth::wind_loop, 44100, true},
        {"music", AudioSynth::music_loop, 165375, true},
    };
}

// The loudest sample, whichever its sign. It works in int because the magnitude of the lowest
// 16-bit value, 32768, does not fit in 16 bits.
int peak_of(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (const std::int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return peak;
}

TEST(AudioSynth, EverySoundHasItsLengthToTheSampleAndPlaysOnceOrLoops) {
    for (const SoundCase& c : every_sound()) {
        const std::shared_ptr<const AudioStream> s = c.make();
        ASSERT_NE(s, nullptr) << c.name;
        // Lengths are cut and not rounded: 0.45 s × 22050 is 9922.5 and gives the 9922 samples of
        // the landing.
        EXPECT_EQ(s->frame_count(), c.samples) << c.name;
        EXPECT_EQ(s->rate(), AudioSynth::RATE) << c.name;
        EXPECT_EQ(s->loop(), c.loop) << c.name;
    }
}

TEST(AudioSynth, ANameThatIsNoEffectMakesNothing) {
    // Names match by exact case, and loops are not reachable by name: they have functions of their
    // own.
    for (const char* name : {"", "engine", "music", "Click", "boom"}) EXPECT_EQ(AudioSynth::make(name), nullptr) << name;
}

TEST(AudioSynth, EverySoundIsAudibleAndNeverReachesFullScale) {
    for (const SoundCase& c : every_sound()) {
        const int peak = peak_of(c.make()->samples());
        EXPECT_GT(peak, 3000) << c.name << " is heard";
        // Strictly below, because a sample at the peak value could be one that the clamp has cut
        // off.
        EXPECT_LT(peak, static_cast<int>(AudioSynth::PCM_PEAK)) << c.name << " stays below the clamp";
    }
}

TEST(AudioSynth, LoopsAreNormalisedToTheirPeaks) {
    struct Case {
        const char* name;
        std::shared_ptr<const AudioStream> (*make)();
        double peak;
    };
    const Case cases[] = {{"engine", AudioSynth::engine_loop, 0.7},
                          {"engine_hi", AudioSynth::engine_high_loop, 0.55},
                          {"dirt", AudioSynth::dirt_loop, 0.6},
                          {"wind", AudioSynth::wind_loop, 0.7},
                          {"music", AudioSynth::music_loop, 0.85}};
    for (const Case& c : cases) {
        // The engine's 0.7 is 0.7 × 32000 = 22400 in samples. One step of slack covers the
        // conversion, which cuts the fraction off.
        EXPECT_NEAR(peak_of(c.make()->samples()), c.peak * AudioSynth::PCM_PEAK, 1.0) << c.name;
    }
}

TEST(AudioSynth, EveryLoopJoinsItsEndToItsStartWithoutAStep) {
    for (const SoundCase& c : every_sound()) {
        if (!c.loop) continue;
        const std::shared_ptr<const AudioStream> stream = c.make();
        const std::vector<std::int16_t>& s = stream->samples();
        int inside = 0;
        // The largest step between neighbours inside the loop is the measure for the seam: a jump
        // from the last sample to the first that is no larger than this does not stand out as a
        // click.
        for (std::size_t i = 1; i < s.size(); ++i) inside = std::max(inside, std::abs(s[i] - s[i - 1]));
        const int seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, inside) << c.name << ": the seam jumps " << seam << ", neighbours inside at most " << inside;
    }
}

TEST(AudioSynth, EverySoundComesOutTheSameOnEveryRun) {
    // Both sides are built separately and compared sample by sample, so noise has to restart from
    // the same state on each call.
    for (const SoundCase& c : every_sound()) EXPECT_EQ(c.make()->samples(), c.make()->samples()) << c.name;
}

TEST(AudioSynth, SamplesBecome16BitByClampingScalingBy32000AndCuttingTowardZero) {
    const AudioSynth::Buffer in = {0.0f, 1.0f, -1.0f, 1.5f, -7.0f, 0.5f, 0.99999f, 0.00004f, -0.00004f, -0.5f};
    // 0.99999 × 32000 is 31999.68 and becomes 31999. The tiny pair gives ±1.28 and becomes ±1,
    // where rounding down would turn the negative one into -2. The clamp comes before the scaling,
    // so -7 ends at -32000 and does not overflow.
    const std::vector<std::int16_t> want = {0, 32000, -32000, 32000, -32000, 16000, 31999, 1, -1, -16000};
    EXPECT_EQ(AudioSynth::to_pcm16(in), want);
}

TEST(AudioSynth, SilenceNormalisesToSilenceAndSoundToItsPeak) {
    AudioSynth::Buffer quiet(100, 0.0f);
    // The peak is zero here, so a plain division by it would fill the buffer with values that are
    // not numbers.
    AudioSynth::normalize(quiet, 0.7);
    EXPECT_EQ(quiet, AudioSynth::Buffer(100, 0.0f));
    AudioSynth::Buffer tone = {0.1f, -0.2f, 0.05f};
    // The peak is taken by magnitude, 0.2, which gives a gain of 0.5 / 0.2 = 2.5 for the whole
    // buffer: 0.1 becomes 0.25.
    AudioSynth::normalize(tone, 0.5);
    EXPECT_FLOAT_EQ(tone[1], -0.5f);
    EXPECT_FLOAT_EQ(tone[0], 0.25f);
}

TEST(AudioSynth, ALayerPastTheBufferEndIsCutThere) {
    // 0.1 s is 2205 samples. The tone and the noise each ask for a second more than that, and the
    // layers must not make the buffer grow.
    AudioSynth::Buffer b = AudioSynth::buffer(0.1);
    AudioSynth::tone(b, {.start = 0.05, .dur = 1.0, .freq = 440.0, .vol = 0.5});
    // With no decay the noise is still at full strength at the cut, so the last sample can be told
    // from silence.
    AudioSynth::noise(b, {.start = 0.09, .dur = 1.0, .vol = 0.5, .decay = 0.0});
    AudioSynth::tone(b, {.start = 0.5, .dur = 1.0, .freq = 440.0, .vol = 0.5});  // wholly past it
    EXPECT_EQ(b.size(), 2205u);
    EXPECT_EQ(b[0], 0.0f) << "nothing before the layers' start";
    EXPECT_NE(b.back(), 0.0f) << "the layers run up to the end";
}

TEST(AudioSynth, AToneRisesOverItsAttackAndDecaysAfter) {
    AudioSynth::Buffer b = AudioSynth::buffer(0.6);
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.6, .freq = 0.0, .vol = 1.0, .decay = 6.0, .shape = AudioSynth::Shape::SQUARE, .attack = 0.01});
    // A square of 0 Hz is +1 throughout, so the samples are the envelope itself.
    EXPECT_EQ(b[0], 0.0f);
    // Sample 110 lies at 4.99 ms, halfway up the 10 ms attack. The decay already runs during the
    // attack, so the value is 0.499 × 0.971, about 0.484, and not a plain half.
    const double t = 110 / 22050.0;
    EXPECT_NEAR(b[110], t / 0.01 * std::exp(-6.0 * t), 1e-5) << "halfway up the attack";
    EXPECT_NEAR(b[11025], std::exp(-6.0 * 0.5), 1e-5);
}

TEST(AudioSynth, APrimedFilterStartsFromWhereItsLastSampleLeftIt) {
    AudioSynth::Buffer plain(64, 1.0f);
    AudioSynth::Buffer primed = plain;
    AudioSynth::lowpass(plain, 0.5);
    // Priming lets the filter take in the buffer before it writes. After 64 samples at 1.0 with a
    // factor of 0.5 it is within rounding of 1.0, while the plain one goes from 0 to 0.5 on its
    // first sample.
    AudioSynth::lowpass(primed, 0.5, true);
    EXPECT_FLOAT_EQ(plain[0], 0.5f) << "from rest, the filter starts at half the step";
    EXPECT_NEAR(primed[0], 1.0f, 1e-6) << "primed, it is settled already";
}

TEST(AudioSynth, TheEchoRecirculatesEachRepeatScaledByFeedbackTimesMix) {
    // Long enough for three repeats 0.1 s apart, with the fourth falling past the end.
    AudioSynth::Buffer b(AudioSynth::sample_count(0.35), 0.0f);
    b[0] = 1.0f;
    // Each repeat is 0.5 × 0.6 = 0.3 times the one before, so the single impulse returns as 0.3,
    // 0.09 and 0.027.
    AudioSynth::echo(b, 0.1, 0.5, 0.6);
    const int d = AudioSynth::sample_count(0.1);
    EXPECT_FLOAT_EQ(b[static_cast<std::size_t>(d)], 0.3f);
    EXPECT_FLOAT_EQ(b[static_cast<std::size_t>(2 * d)], 0.09f);
    EXPECT_NEAR(b[static_cast<std::size_t>(3 * d)], 0.027f, 1e-7);
}

}  // namespace
}  // namespace zk
