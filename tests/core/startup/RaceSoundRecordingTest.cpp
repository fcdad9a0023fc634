// A whole race heard through a real audio device. SDL's disk driver writes what would be heard
// to a file, its thread running a few times faster than real time, while the game keeps to that
// audio clock frame by frame as it would to a sound card's. The recording is then measured: the
// countdown's beeps and go, the hardest landing and the finish set in within two device blocks
// of the moment the game asked for them, the engine rises from its idle once the race is on,
// nothing clips, and there is no dropout anywhere after the bike's loops began.
#include "RaceRun.h"

#include "core/AudioManager.h"
#include "core/AudioSynth.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "race/RaceManager.h"
#include "support/AudioDriverEnv.h"
#include "support/RecordingCheck.h"
#include "support/TempDir.h"
#include "vehicles/VehicleAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zk {
namespace {

constexpr double RACE_LIMIT = 240.0;   // s of game time
constexpr double AFTER_FINISH = 2.0;   // s more, for the finish sound to ring out
constexpr const char* DISK_DELAY_MS = "2";  // per device block of about 11 ms: five times real time
constexpr double QUIET_LANDING_GAP = 0.3;   // s without another sound before the landing measured
constexpr double MATCH_LENGTH = 0.15;       // s of each sound lined up with the recording
constexpr double SEARCH = 0.1;              // s either side of its moment
// Where a sound is not, its shape lines up with the recording at about 0.1 at best; a soft
// landing under the racing engine lines up at about 0.5, the beeps near 1.
constexpr double MIN_CORRELATION = 0.3;
// The best match lands on a whole sample, and a resampled sound lines up best some samples either
// side of its moment (a landing's low thump, mixed over the engine, by up to a fraction of a
// millisecond); a sound started early by the mixer would be a whole block (about 11 ms) early.
constexpr double EARLY_TOLERANCE = 0.001;  // s

struct Moment {
    std::string sound;
    double heard = 0.0;  // s into the mixer's output when the game asked
    double game = 0.0;   // s of game time then
    double impact = 0.0; // px/s, for landings
    double pitch = 1.0;  // as the effect was played
};

TEST(RaceSoundRecording, TheCountdownEngineLandingAndFinishAreHeardAtTheirMomentsWithoutDropouts) {
    test::TempDir dir;
    const std::string file = dir.file("race.raw");
    test::AudioDriverEnv disk("disk", file, DISK_DELAY_MS);
    std::vector<Moment> moments;
    std::shared_ptr<AudioMixer> mixer;
    int rate = 0, channels = 0, block = 0;
    double loops_began = 0.0, game_time = 0.0, audio_lead = 0.0;
    {
        test::RaceRun run({"--race", "--track=practica"});
        const AudioManager* audio = AudioManager::instance();
        ASSERT_NE(audio, nullptr);
        if (audio->device() == nullptr) GTEST_SKIP() << "SDL has no disk driver here";
        mixer = audio->mixer();
        rate = audio->device()->rate();
        channels = audio->device()->channels();
        block = audio->device()->buffer_frames();
        const auto heard = [&] { return static_cast<double>(mixer->mixed_frames()) / rate; };
        const auto frame = [&] {
            run.frame();
            game_time += test::RaceRun::FRAME;
            while (heard() < game_time) std::this_thread::sleep_for(std::chrono::microseconds(200));
            audio_lead = std::max(audio_lead, heard() - game_time);
        };
        for (int i = 0; i < 300 && run.scene() == nullptr; ++i) frame();
        ASSERT_NE(run.scene(), nullptr);
        OfflineRace& scene = *run.scene();
        ASSERT_NE(dynamic_cast<VehicleAudio*>(scene.find_child("VehicleAudio")), nullptr);
        loops_began = heard();
        const auto moment = [&](std::string sound, double impact = 0.0) {
            moments.push_back({std::move(sound), heard(), game_time, impact, 1.0});
        };
        bool finished = false;
        scene.race->countdown_tick.connect([&](int value) { moment(value == 0 ? "go" : "beep"); });
        scene.race->checkpoint_passed.connect([&](int, double) { moment("checkpoint"); });
        scene.track->coin_collected.connect([&](int) { moment("coin"); });
        scene.moto->crashed.connect([&](std::string_view) { moment("crash"); });
        // After the bike's sound has played the landing, at its random pitch.
        scene.moto->touched_down.connect([&](double impact) {
            if (impact <= VehicleAudio::LAND_MIN_IMPACT) return;
            moment("land", impact);
            const int last = (audio->next_sfx_index() + AudioManager::SFX_POOL - 1) % AudioManager::SFX_POOL;
            moments.back().pitch = audio->sfx_player(last)->pitch_scale();
        });
        // The finish is taken as the state turns, just before the finish sound is asked for:
        // what listens to the finish afterwards (the booking writes the profile) takes time.
        scene.race->state_changed.connect([&](RaceManager::State state) {
            if (state != RaceManager::State::FINISHED) return;
            moment("win");
            finished = true;
        });
        while (!finished && game_time < RACE_LIMIT) frame();
        ASSERT_TRUE(finished) << "no finish within " << RACE_LIMIT << " s";
        for (const double end = game_time + AFTER_FINISH; game_time < end;) frame();
    }  // the device closes with the tree, so the file is complete

    const std::optional<test::RecordingCheck> rec = test::RecordingCheck::read(file, channels, rate, mixer->mixed_frames());
    ASSERT_TRUE(rec) << "the recording is shorter than what was mixed";
    using Check = test::RecordingCheck;
    // A command reaches the mix with the next block, at most two blocks after it was given.
    const double latency = 2.0 * block / rate;

    const auto find = [&](const std::string& sound) {
        std::vector<Moment> found;
        for (const Moment& m : moments) {
            if (m.sound == sound) found.push_back(m);
        }
        return found;
    };
    const std::vector<Moment> beeps = find("beep");
    const std::vector<Moment> go = find("go");
    ASSERT_EQ(beeps.size(), 3u);
    ASSERT_EQ(go.size(), 1u);
    // The hardest landing with no other sound just before it and no other landing soon after.
    std::optional<Moment> landing;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const Moment& m = moments[i];
        if (m.sound != "land") continue;
        const bool clear = std::none_of(moments.begin(), moments.end(), [&m](const Moment& o) {
            const double after = o.heard - m.heard;
            return &o != &m && ((after < 0.0 && after > -QUIET_LANDING_GAP) || (o.sound == "land" && after >= 0.0 && after < SEARCH));
        });
        if (clear && (!landing || m.impact > landing->impact)) landing = m;
    }
    ASSERT_TRUE(landing) << "the race had a clear landing to listen for";
    const Moment finish = find("win").at(0);

    // Each sound is found by lining the sound itself up with the recording near its moment.
    std::vector<Moment> checked = beeps;
    checked.push_back(go[0]);
    checked.push_back(*landing);
    checked.push_back(finish);
    std::printf("%-6s %9s %10s %10s %9s %12s\n", "sound", "game (s)", "asked (s)", "heard (s)", "delay ms", "correlation");
    for (const Moment& m : checked) {
        const auto sound = AudioSynth::make(m.sound);
        const std::vector<float> shape = Check::resampled(sound->samples(), sound->rate(), m.pitch, rate, MATCH_LENGTH);
        const Check::Match found = rec->match(shape, m.heard - SEARCH, m.heard + SEARCH);
        std::printf("%-6s %9.3f %10.3f %10.3f %9.1f %12.2f\n", m.sound.c_str(), m.game, m.heard, found.at,
                    (found.at - m.heard) * 1000.0, found.correlation);
        EXPECT_GT(found.correlation, MIN_CORRELATION) << m.sound << " asked at " << m.heard << " s is not in the recording";
        EXPECT_GE(found.at, m.heard - EARLY_TOLERANCE) << m.sound << " is heard before it was asked for";
        EXPECT_LE(found.at, m.heard + latency) << m.sound << " is heard late";
    }

    // The engine: idle and quiet while the countdown holds the bike, loud once the race is on.
    const double idle = Check::db(rec->power(beeps[0].heard + 0.6, beeps[1].heard - 0.02));
    const double racing = Check::db(rec->power(go[0].heard + 1.0, go[0].heard + 3.0));
    std::printf("engine idle %.1f dB, racing %.1f dB; longest silence after the loops began %.2f ms; peak %.4f; "
                "audio ahead of the game by at most %.1f ms; %.1f s recorded after %zu frames of lead\n",
                idle, racing, rec->longest_silence(loops_began + 0.05, rec->seconds()) * 1000.0, static_cast<double>(rec->peak()),
                audio_lead * 1000.0, rec->seconds(), rec->lead_frames);
    EXPECT_GT(racing - idle, 20.0) << "the engine rises from idle when the race starts";
    EXPECT_GT(racing, -40.0) << "and is well heard";
    EXPECT_LT(rec->longest_silence(loops_began + 0.05, rec->seconds()), 0.001) << "a dropout inside the playing loops";
    EXPECT_LE(rec->peak(), 0.99f) << "the limiter keeps every peak below full scale";
}

}  // namespace
}  // namespace zk
