// The mixer as a listener hears it: bus volumes, mutes and sends; voices resampled to the output
// rate at their pitch, without clicks when the pitch moves or a sound is cut; the effects; and
// the game thread and the audio thread working on one mixer at once.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Compressor.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/Reverb.h"
#include "engine/math/MathUtil.h"
#include "support/SampleMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace zk {
namespace {

using test::largest_step;
using test::peak_of;

// Renders short stretches of sound into memory and measures them, so that a gain, a pitch or a
// click becomes a number to compare. Steady streams turn a sample into a direct reading of the
// gain on its way, while sines show frequency and jumps. Most tests build a mixer, attach an
// AudioPlayer to a bus, play, and call mix(), which moves the mixer's time on; a changed bus
// volume or mute needs one block to settle before its level is read. The effects are also run
// alone on plain buffers, and the last test mixes on a second thread.
constexpr int SOURCE_RATE = 22050;
// Not a multiple of SOURCE_RATE (48000 / 22050 is about 2.18), so playback at this rate has to
// interpolate between source frames.
constexpr int OUT_RATE = 48000;
constexpr double HALF = 16384.0 / 32768.0;  // the level of a stream of 16384s

// Interpolating between equal samples gives the same value again, so resampling does not disturb a
// level measured with this stream.
std::shared_ptr<const AudioStream> constant(std::int16_t value, int frames, bool loop) {
    return std::make_shared<const AudioStream>(std::vector<std::int16_t>(static_cast<std::size_t>(frames), value),
                                               SOURCE_RATE, loop);
}

// One second of a sine at freq Hz (a whole number of cycles, so it loops cleanly).
std::shared_ptr<const AudioStream> sine(double freq, double amplitude, bool loop = true) {
    std::vector<std::int16_t> s(SOURCE_RATE);
    for (int i = 0; i < SOURCE_RATE; ++i) {
        // The amplitude must not exceed 1, or the product leaves the 16-bit range. The cast cuts
        // off the fraction: 0.5 peaks at 16383, just under HALF.
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(amplitude * 32767.0 * std::sin(TAU * freq * i / SOURCE_RATE));
    }
    return std::make_shared<const AudioStream>(std::move(s), SOURCE_RATE, loop);
}

// Each call goes on where the last one ended, so tests also call this just to let time pass and
// drop the result. The output is mono.
std::vector<float> mix(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames, 1);
    return out;
}

// Upward zero crossings per second.
double frequency_of(const std::vector<float>& s, int rate) {
    int crossings = 0;
    // Strictly below zero, then zero or above: a sample of exactly 0 is counted once. A crossing
    // on the very first sample has no predecessor and is missed, so one second of 441 Hz may count
    // 440, which the 1% tolerance of the caller covers.
    for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return crossings * static_cast<double>(rate) / static_cast<double>(s.size());
}

// ---- Buses ----

TEST(AudioMixerBuses, StartWithMasterAndAppendOthersThatSendOnlyBackward) {
    AudioMixer mixer(OUT_RATE);
    ASSERT_EQ(mixer.bus_count(), 1);
    EXPECT_EQ(mixer.bus_name(0), "Master");
    // -1 stands for "no bus" throughout: Master sends nowhere, a taken name adds nothing, and an
    // unknown name has no index.
    EXPECT_EQ(mixer.bus_send(0), -1);
    const int sfx = mixer.add_bus("SFX");
    const int ui = mixer.add_bus("UI");
    EXPECT_EQ(sfx, 1);
    EXPECT_EQ(mixer.bus_send(ui), 0) << "a new bus sends to Master";
    EXPECT_EQ(mixer.add_bus("SFX"), -1) << "a name is taken once";
    EXPECT_EQ(mixer.bus_index("Nothing"), -1);
    EXPECT_TRUE(mixer.set_bus_send(ui, "SFX"));
    // As a bus may only send to one with a lower index, a chain of sends ends at Master and cannot
    // form a loop.
    EXPECT_FALSE(mixer.set_bus_send(sfx, "UI")) << "a send to a later bus would flow backward";
    EXPECT_FALSE(mixer.set_bus_send(ui, "UI"));
    // The refused send to itself has left the earlier send to SFX in place.
    EXPECT_EQ(mixer.bus_send(ui), sfx);
}

TEST(AudioMixerBuses, VolumeInDecibelsScalesWhatReachesTheOutput) {
    struct Case {
        double db;
        double gain;
    };
    // The gain is 10^(dB / 20): -20 dB gives 0.1, so HALF comes out as 0.05. Minus infinity has to
    // give plain silence.
    const Case cases[] = {{0.0, 1.0}, {-6.0206, 0.5}, {-20.0, 0.1}, {-std::numeric_limits<double>::infinity(), 0.0}};
    for (const Case& c : cases) {
        auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
        AudioPlayer player(mixer, "Master");
        player.set_stream(constant(16384, SOURCE_RATE, true));
        player.play();
        mixer->set_bus_volume_db(0, c.db);
        mix(*mixer, AudioMixer::BLOCK_FRAMES);  // the change glides over this block
        const std::vector<float> out = mix(*mixer, 256);
        EXPECT_NEAR(out.back(), HALF * c.gain, 1e-4) << c.db << " dB";
        EXPECT_DOUBLE_EQ(mixer->bus_volume_db(0), c.db);
    }
}

TEST(AudioMixerBuses, MuteSilencesTheBusWithoutAStepAndUnmuteBringsItBack) {
    auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
    const int sfx = mixer->add_bus("SFX");
    AudioPlayer player(mixer, "SFX");
    player.set_stream(constant(16384, SOURCE_RATE, true));
    player.play();
    // Lets the sound reach the output first, so that the mute has a level to glide down from.
    mix(*mixer, 64);
    mixer->set_bus_mute(sfx, true);
    EXPECT_TRUE(mixer->is_bus_mute(sfx));
    const std::vector<float> gliding = mix(*mixer, AudioMixer::BLOCK_FRAMES);
    // A hard cut would be one step of 0.5. Under 0.01 a sample, the way down takes more than 50
    // samples.
    EXPECT_LT(largest_step(gliding), 0.01f) << "the mute glides instead of clicking";
    // Compared with exactly 0: the glide has to arrive at silence, not just come close to it.
    EXPECT_EQ(peak_of(mix(*mixer, 256)), 0.0f);
    mixer->set_bus_mute(sfx, false);
    mix(*mixer, AudioMixer::BLOCK_FRAMES);
    EXPECT_NEAR(mix(*mixer, 16).back(), HALF, 1e-4);
}

TEST(AudioMixerBuses, AChainOfSendsMultipliesTheVolumesOnTheWayToMaster) {
    auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
    const int group = mixer->add_bus("Group");
    const int voice_bus = mixer->add_bus("Voice");
    // Allowed because Group was added before Voice and so has the lower index.
    ASSERT_TRUE(mixer->set_bus_send(voice_bus, "Group"));
    mixer->set_bus_volume_db(voice_bus, linear_to_db(0.5));
    mixer->set_bus_volume_db(group, linear_to_db(0.5));
    mixer->set_bus_volume_db(0, linear_to_db(0.5));
    AudioPlayer player(mixer, "Voice");
    player.set_stream(constant(16384, SOURCE_RATE, true));
    player.play();
    mix(*mixer, AudioMixer::BLOCK_FRAMES);
    // Voice, Group and Master each halve the level once: 0.5 * 0.5 * 0.5 = 0.125, so 0.0625 is
    // left of HALF. A bus skipped or applied twice would be off by a factor of two.
    EXPECT_NEAR(mix(*mixer, 16).back(), HALF * 0.125, 1e-4);
}

// ---- Voices ----

TEST(AudioMixerVoices, ResamplingKeepsTheFrequencyTimesThePitchAtAnyOutputRate) {
    constexpr double TONE = 441.0;
    // Twice the source rate, a rate with an uneven ratio to it, and the source rate itself.
    for (const int rate : {44100, 48000, 22050}) {
        for (const double pitch : {0.5, 1.0, 1.37, 2.4}) {
            auto mixer = std::make_shared<AudioMixer>(rate);
            AudioPlayer player(mixer, "Master");
            player.set_stream(sine(TONE, 0.5));
            player.set_pitch_scale(pitch);
            player.play();
            // At pitch 2.4 one second of output reads through the one-second stream 2.4 times, so
            // the seam of the loop is covered too.
            const std::vector<float> out = mix(*mixer, rate);  // one second
            EXPECT_NEAR(frequency_of(out, rate), TONE * pitch, TONE * pitch * 0.01) << rate << " Hz, pitch " << pitch;
            EXPECT_NEAR(peak_of(out), 0.5f, 0.01f) << "no loss or overshoot in the interpolation";
        }
    }
}

TEST(AudioMixerVoices, AOneShotLastsItsLengthOverThePitchThenStopsPlaying) {
    constexpr int LENGTH = SOURCE_RATE / 10;  // 0.1 s
    for (const double pitch : {1.0, 2.0, 0.5}) {
        auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
        AudioPlayer player(mixer, "Master");
        player.set_stream(constant(16384, LENGTH, false));
        player.set_pitch_scale(pitch);
        player.play();
        EXPECT_TRUE(player.is_playing());
        // Half a second is 24000 frames, room enough for the longest case: 0.1 s at pitch 0.5
        // lasts 9600.
        const std::vector<float> out = mix(*mixer, OUT_RATE / 2);
        // The threshold is half the stream's level, which keeps silence and the low part of any
        // edge out of the count.
        const auto sounding = std::count_if(out.begin(), out.end(), [](float x) { return x > 0.25f; });
        EXPECT_NEAR(static_cast<double>(sounding), OUT_RATE * 0.1 / pitch, 2.0) << "pitch " << pitch;
        EXPECT_FALSE(player.is_playing()) << "the one-shot has ended";
    }
}

TEST(AudioMixerVoices, APitchChangeMidLoopLeavesNoStepInTheWave) {
    constexpr double TONE = 441.0;
    constexpr double AMPLITUDE = 0.5;
    auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
    AudioPlayer player(mixer, "Master");
    player.set_stream(sine(TONE, AMPLITUDE));
    player.play();
    std::vector<float> out = mix(*mixer, 1000);
    for (const double pitch : {2.2, 0.7, 1.6}) {
        player.set_pitch_scale(pitch);
        const std::vector<float> more = mix(*mixer, 1000);
        // The pieces are joined so that the step from the last sample before a change to the first
        // one after it is measured as well.
        out.insert(out.end(), more.begin(), more.end());
    }
    // The steepest a sine of this amplitude gets at the highest pitch, with room for the
    // interpolation.
    const double steepest = TAU * TONE * 2.2 * AMPLITUDE / OUT_RATE;
    EXPECT_LT(largest_step(out), steepest * 1.1);
}

TEST(AudioMixerVoices, StoppingOrRestartingFadesTheCutSoundInsteadOfClicking) {
    const int declick = static_cast<int>(AudioMixer::DECLICK_TIME * OUT_RATE);
    for (const bool restart : {false, true}) {
        auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
        AudioPlayer player(mixer, "Master");
        player.set_stream(constant(16384, SOURCE_RATE, true));
        player.play();
        mix(*mixer, 100);
        if (restart) {
            // The new stream is silent, so what is still heard after the restart is the fade of
            // the old sound alone.
            player.set_stream(constant(0, SOURCE_RATE, true));
            player.play();
        } else {
            player.stop();
        }
        EXPECT_EQ(player.is_playing(), restart);
        // The 50 extra frames reach past the end of the fade, where the last sample has to be
        // exactly 0.
        const std::vector<float> out = mix(*mixer, declick + 50);
        EXPECT_NEAR(out.front(), HALF, 0.01) << "the cut sound starts its fade where it was";
        // An even fade falls by HALF / declick a sample; twice that leaves room for a curved one,
        // yet not for a click.
        EXPECT_LT(largest_step(out), 2.0 * HALF / declick) << (restart ? "restart" : "stop");
        EXPECT_EQ(out.back(), 0.0f);
    }
}

TEST(AudioMixerVoices, VoicesAreFiniteAndAFreedPlayerGivesItsVoiceBack) {
    auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
    std::vector<std::unique_ptr<AudioPlayer>> players;
    // A player takes its voice when it is made, not when it plays, so silent players use up the
    // supply as well.
    for (int i = 0; i < AudioMixer::MAX_VOICES; ++i) players.push_back(std::make_unique<AudioPlayer>(mixer, "Master"));
    AudioPlayer one_too_many(mixer, "Master");
    EXPECT_FALSE(one_too_many.has_voice());
    one_too_many.set_stream(constant(16384, SOURCE_RATE, true));
    // Playing without a voice is allowed and does nothing: no sound, and is_playing() stays false.
    one_too_many.play();
    EXPECT_FALSE(one_too_many.is_playing());
    EXPECT_EQ(peak_of(mix(*mixer, 64)), 0.0f);

    // Destroying one player frees one voice, which the next player made can take.
    players.pop_back();
    AudioPlayer late(mixer, "Master");
    EXPECT_TRUE(late.has_voice());
    EXPECT_FALSE(late.is_playing()) << "a reused voice does not report its old owner's sound";
}

TEST(AudioMixerVoices, APlayerOnAnUnknownBusPlaysIntoMaster) {
    auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
    AudioPlayer player(mixer, "Nowhere");
    player.set_stream(constant(16384, SOURCE_RATE, true));
    player.play();
    // The full level arrives, so an unknown bus name costs neither the sound nor any of its
    // volume.
    EXPECT_NEAR(mix(*mixer, 16).back(), HALF, 1e-4);
}

// ---- Effects ----

TEST(AudioMixerEffects, TheLimiterKeepsEveryPeakUnderItsCeiling) {
    auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
    // Added before anything plays, so that the first loud samples are limited too.
    ASSERT_TRUE(mixer->add_bus_effect(0, LimiterSettings{}));
    std::vector<std::unique_ptr<AudioPlayer>> players;
    for (int i = 0; i < 6; ++i) {
        players.push_back(std::make_unique<AudioPlayer>(mixer, "Master"));
        // Six sines of amplitude 0.9 add up to as much as 5.4 on paper, far above full scale, so
        // the limiter has real work to do.
        players.back()->set_stream(sine(220.0 * (i + 1), 0.9));
        players.back()->play();
    }
    const std::vector<float> out = mix(*mixer, OUT_RATE / 2);
    EXPECT_LE(peak_of(out), static_cast<float>(db_to_linear(LimiterSettings{}.ceiling_db)) + 1e-6f);
    // Without this lower bound a limiter that turned everything down to silence would pass.
    EXPECT_GT(peak_of(out), 0.9f) << "loud stays loud";
}

TEST(AudioMixerEffects, TheCompressorFollowsTheLevelAboveItsThresholdByOneOverTheRatio) {
    struct Case {
        double in_db;
        double out_db;
    };
    // Above -12 dB, 12 dB more input gives 4 dB more output; below, nothing changes.
    const Case cases[] = {{0.0, -8.0}, {-6.0, -10.0}, {-20.0, -20.0}};
    for (const Case& c : cases) {
        Compressor compressor(CompressorSettings{.threshold_db = -12.0, .ratio = 3.0}, OUT_RATE);
        std::vector<float> steady(static_cast<std::size_t>(OUT_RATE), static_cast<float>(db_to_linear(c.in_db)));
        // A full second of steady level gives the compressor time to settle; only the last sample
        // is compared.
        compressor.process(steady.data(), OUT_RATE);
        EXPECT_NEAR(linear_to_db(steady.back()), c.out_db, 0.05) << c.in_db << " dB in";
    }
}

TEST(AudioMixerEffects, TheReverbAddsADecayingTailBehindTheDrySound) {
    Reverb reverb(ReverbSettings{.room_size = 0.5, .wet = 0.16, .dry = 0.95}, OUT_RATE);
    std::vector<float> s(static_cast<std::size_t>(OUT_RATE), 0.0f);
    // A single full-scale sample followed by silence: whatever sounds after index 0 is the
    // reverb's own.
    s[0] = 1.0f;
    reverb.process(s.data(), OUT_RATE);
    // Exactly the dry share means that nothing of the tail may fall on the first sample itself.
    EXPECT_FLOAT_EQ(s[0], 0.95f) << "the dry sound passes at its level";
    const auto energy = [&s](int from, int to) {
        double e = 0.0;
        for (int i = from; i < to; ++i) {
            const double x = s[static_cast<std::size_t>(i)];
            e += x * x;
        }
        return e;
    };
    const int tenth = OUT_RATE / 10;
    EXPECT_GT(energy(1, tenth), 0.0) << "a tail follows";
    // Compares 0.5 to 0.6 s with the first 0.1 s. The first window starts at sample 1, which
    // leaves the dry impulse out of the sum.
    EXPECT_LT(energy(5 * tenth, 6 * tenth), energy(1, tenth) * 0.1) << "and dies away";

    // With no wet part and dry at 1 the samples have to come back unchanged, without any
    // tolerance.
    Reverb dry_only(ReverbSettings{.wet = 0.0, .dry = 1.0}, OUT_RATE);
    std::vector<float> tone = {0.5f, -0.25f, 0.125f};
    dry_only.process(tone.data(), 3);
    EXPECT_EQ(tone, (std::vector<float>{0.5f, -0.25f, 0.125f}));
}

// ---- Two threads ----

TEST(AudioMixerThreads, TheAudioThreadMixesWhileTheGameThreadSendsCommands) {
    auto mixer = std::make_shared<AudioMixer>(OUT_RATE);
    mixer->set_driven(true);
    mixer->add_bus("SFX");
    // One stream is shared by all players and does not loop, so a voice can also run out on the
    // audio thread while the game thread commands it.
    const auto stream = sine(441.0, 0.3, false);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        // 480 frames of two channels, matching the arguments of the mix call below.
        std::vector<float> block(2 * 480);
        while (!done.load()) mixer->mix(block.data(), 480, 2);
    });
    std::vector<std::unique_ptr<AudioPlayer>> players;
    for (int i = 0; i < 12; ++i) players.push_back(std::make_unique<AudioPlayer>(mixer, i % 2 == 0 ? "SFX" : "Master"));
    for (int round = 0; round < 20000; ++round) {
        AudioPlayer& p = *players[static_cast<std::size_t>(round % 12)];
        p.set_stream(stream);
        p.set_volume_db(-(round % 30));
        p.set_pitch_scale(0.5 + (round % 7) * 0.25);
        p.play();
        // 5 and 12 share no factor, so over the rounds each of the 12 players gets its turn at
        // being stopped right after it started.
        if (round % 5 == 0) p.stop();
        if (round % 1000 == 0) mixer->set_bus_volume_db(1, -(round % 12));
        (void)p.is_playing();
    }
    // The players go while the other thread is still mixing, so giving voices back is tested under
    // load too. The flag must be set before join(), which would otherwise wait forever, and the
    // join must come before the mixer and the flag go out of scope.
    players.clear();
    done.store(true);
    audio.join();
    // Shows only that the audio thread did mix. The rest of the test is that both threads get
    // through without a crash or a hang; no level is checked.
    EXPECT_GT(mixer->mixed_frames(), 0u);
}

}  // namespace
}  // namespace zk
