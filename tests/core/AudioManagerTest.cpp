// The sound singleton: its buses, their effects and their volumes from the settings; the effect
// pool taken in turn; the interface, music and loop players; sounds that reach the mix; and the
// silent manager of the dedicated server and of a machine without a sound device.
#include "core/AudioManager.h"

#include "core/GameManager.h"
#include "core/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "support/SampleMeasures.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zk {
namespace {

using test::peak_of;

// The decibels of a linear volume of zero, where the logarithm has no finite value.
constexpr double MINUS_INFINITY = -std::numeric_limits<double>::infinity();

class AudioManagerTest : public ::testing::Test {
protected:
    // Builds a manager, gives it its settings and hands it to the tree, which owns it from then
    // on; the reference is good for as long as the tree keeps the node.
    AudioManager& start(AudioManager::Output output = AudioManager::Output::OFFLINE,
                        std::map<std::string, double> settings = {}) {
        auto made = std::make_unique<AudioManager>(output);
        // The lookup has to be in place before the tree adopts the manager, because the tests
        // expect the volumes to be set as soon as start() returns. A missing key gives nullopt and
        // not 0.0, which would mute the bus instead of leaving it at full.
        made->setting = [settings = std::move(settings)](std::string_view key) -> std::optional<double> {
            const auto it = settings.find(std::string(key));
            return it == settings.end() ? std::nullopt : std::optional<double>(it->second);
        };
        return *tree.root()->adopt(std::move(made));
    }
    // Pulls the given number of mono frames straight from the mixer. This is also how a test lets
    // time pass for the players, so a call whose result is dropped still moves them on.
    std::vector<float> mix(AudioManager& audio, int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames));
        audio.mixer()->mix(out.data(), frames, 1);
        return out;
    }
    static double bus_db(const AudioManager& audio, std::string_view bus) {
        return audio.mixer()->bus_volume_db(audio.mixer()->bus_index(bus));
    }
    static bool bus_muted(const AudioManager& audio, std::string_view bus) {
        return audio.mixer()->is_bus_mute(audio.mixer()->bus_index(bus));
    }

    // Declared before the tree and so destroyed after it: the manager goes while its user folder
    // still exists.
    test::TempUserDir user;
    SceneTree tree;
};

// ---- Buses and volumes ----

TEST_F(AudioManagerTest, TheBusesSendToMasterWithTheirEffectsInOrder) {
    AudioManager& audio = start();
    const AudioMixer& m = *audio.mixer();
    // Master at index 0 and the five named in BUSES, each of which must be found above 0 and send
    // straight to Master.
    ASSERT_EQ(m.bus_count(), 6);
    for (const std::string_view bus : AudioManager::BUSES) {
        const int index = m.bus_index(bus);
        ASSERT_GT(index, 0) << bus;
        EXPECT_EQ(m.bus_send(index), 0) << bus << " sends to Master";
    }
    const int music = m.bus_index("Music");
    ASSERT_EQ(m.bus_effect_count(music), 1);
    const auto& music_reverb = std::get<ReverbSettings>(*m.bus_effect(music, 0));
    EXPECT_EQ(music_reverb.room_size, 0.5);
    EXPECT_EQ(music_reverb.wet, 0.16);
    EXPECT_EQ(music_reverb.dry, 0.95);
    const int sfx = m.bus_index("SFX");
    ASSERT_EQ(m.bus_effect_count(sfx), 1);
    EXPECT_EQ(std::get<ReverbSettings>(*m.bus_effect(sfx, 0)).room_size, 0.35);
    EXPECT_EQ(std::get<ReverbSettings>(*m.bus_effect(sfx, 0)).wet, 0.12);
    // The order on Master matters: the limiter has to see what the compressor lets through, or a
    // later stage could lift the level past it again.
    ASSERT_EQ(m.bus_effect_count(0), 2);
    const auto& compressor = std::get<CompressorSettings>(*m.bus_effect(0, 0));
    EXPECT_EQ(compressor.threshold_db, -12.0);
    EXPECT_EQ(compressor.ratio, 3.0);
    EXPECT_TRUE(std::holds_alternative<LimiterSettings>(*m.bus_effect(0, 1))) << "the limiter comes last";
    for (const std::string_view bus : {"Engine", "UI", "Environment"}) EXPECT_EQ(m.bus_effect_count(m.bus_index(bus)), 0) << bus;
}

TEST_F(AudioManagerTest, ALinearVolumeBecomesDecibelsAndMutesAtOneThousandthOrLess) {
    AudioManager& audio = start();
    struct Case {
        double linear;
        double db;
        bool muted;
    };
    // The rule is 20 × log10(linear), so 0.5 gives -6.02 dB and 0.05 gives -26.02 dB. The pair
    // 0.0011 and 0.001 sits on either side of the mute limit, which itself counts as muted. Values
    // outside 0..1 are clamped first: 1.5 acts as 1.0 and gives 0 dB, -0.5 acts as 0.0.
    const Case cases[] = {{1.0, 0.0, false},    {0.5, -6.0206, false},      {0.05, -26.0206, false}, {0.0011, -59.172, false},
                          {0.001, -60.0, true}, {0.0, MINUS_INFINITY, true}, {-0.5, MINUS_INFINITY, true},
                          {1.5, 0.0, false}};
    for (const Case& c : cases) {
        audio.set_bus_volume("SFX", c.linear);
        // Infinity minus infinity is not a number, so a tolerance means nothing here and the value
        // is compared exactly.
        if (std::isinf(c.db)) {
            EXPECT_EQ(bus_db(audio, "SFX"), c.db) << c.linear;
        } else {
            EXPECT_NEAR(bus_db(audio, "SFX"), c.db, 1e-3) << c.linear;
        }
        EXPECT_EQ(bus_muted(audio, "SFX"), c.muted) << c.linear;
    }
}

TEST_F(AudioManagerTest, AnUnknownBusIsAnErrorThatChangesNothing) {
    AudioManager& audio = start();
    // Log keeps one static count, which may already hold errors from elsewhere, so the test looks
    // at the difference.
    const int errors = Log::error_count();
    audio.set_bus_volume("Voices", 0.0);
    EXPECT_EQ(Log::error_count(), errors + 1);
    EXPECT_NE(user.log_text().find("[AudioManager] Audio bus does not exist: Voices"), std::string::npos) << user.log_text();
    EXPECT_EQ(audio.mixer()->bus_count(), 6);
}

TEST_F(AudioManagerTest, TheSettingsSetEveryBusAndAMissingKeyCountsAsFull) {
    // One value for each case: halved, silent, quiet, above full, and exactly on the mute limit.
    // The engine's key is left out on purpose to reach the default.
    AudioManager& audio = start(AudioManager::Output::OFFLINE,
                                {{"vol_master", 0.5}, {"vol_music", 0.0}, {"vol_sfx", 0.05}, {"vol_ui", 2.0}, {"vol_env", 0.001}});
    EXPECT_NEAR(bus_db(audio, "Master"), -6.0206, 1e-3);
    EXPECT_TRUE(bus_muted(audio, "Music"));
    EXPECT_NEAR(bus_db(audio, "SFX"), -26.0206, 1e-3);
    EXPECT_EQ(bus_db(audio, "Engine"), 0.0) << "no vol_engine: full";
    EXPECT_FALSE(bus_muted(audio, "Engine"));
    EXPECT_EQ(bus_db(audio, "UI"), 0.0);
    EXPECT_TRUE(bus_muted(audio, "Environment"));

    // A later profile brings its own values.
    audio.setting = [](std::string_view key) -> std::optional<double> { return key == "vol_music" ? 0.5 : 1.0; };
    // Applying again must also lift a mute: Music was at 0.0 and comes back at 0.5, which is -6.02
    // dB.
    audio.apply_settings();
    EXPECT_FALSE(bus_muted(audio, "Music"));
    EXPECT_NEAR(bus_db(audio, "Music"), -6.0206, 1e-3);
}

// ---- Players ----

TEST_F(AudioManagerTest, EffectsTakeThePoolInTurnSoTheNinthCutsTheOldest) {
    AudioManager& audio = start();
    ASSERT_TRUE(audio.enabled());
    const char* const sounds[] = {"click", "coin", "checkpoint", "land", "crash", "win", "lose", "beep", "go"};
    // Each sound gets its own volume and pitch, so a player's values tell which call set them. The
    // ninth has i = 8, hence -8 dB and a pitch of 1.8.
    for (int i = 0; i < 9; ++i) audio.play_sfx(sounds[i], -1.0 * i, 1.0 + 0.1 * i);
    // Starts at 1 because player 0 has been taken over by the ninth sound.
    for (int i = 1; i < AudioManager::SFX_POOL; ++i) {
        EXPECT_EQ(audio.sfx_player(i)->stream(), audio.stream(sounds[i])) << "player " << i << " keeps its sound";
    }
    const AudioPlayer& first = *audio.sfx_player(0);
    EXPECT_EQ(first.stream(), audio.stream("go")) << "the ninth sound restarts the first player";
    EXPECT_DOUBLE_EQ(first.volume_db(), -8.0);
    EXPECT_DOUBLE_EQ(first.pitch_scale(), 1.8);
    EXPECT_TRUE(first.is_playing());
    // Nine sounds on eight players wrap round once, so the next one goes to player 1.
    EXPECT_EQ(audio.next_sfx_index(), 1);
}

TEST_F(AudioManagerTest, AnUnknownSoundPlaysNothingAndTakesNoPlayer) {
    AudioManager& audio = start();
    // The name has to be looked up before a player is claimed; otherwise a misspelt sound would
    // cut off the oldest effect and move the index on.
    audio.play_sfx("boom");
    audio.play_ui("boom");
    EXPECT_EQ(audio.next_sfx_index(), 0);
    EXPECT_EQ(audio.ui_player()->stream(), nullptr);
    EXPECT_EQ(audio.make_loop_player("boom", "Engine"), nullptr);
    EXPECT_EQ(peak_of(mix(audio, 4800)), 0.0f);
}

TEST_F(AudioManagerTest, AnInterfaceSoundCutsThePreviousOneAtZeroDecibels) {
    AudioManager& audio = start();
    audio.play_ui("coin");
    // Without a name the interface player uses the click, and it replaces the coin at once since
    // there is just one such player.
    audio.play_ui();
    const AudioPlayer& ui = *audio.ui_player();
    EXPECT_EQ(ui.stream(), audio.stream("click"));
    EXPECT_EQ(ui.bus(), "UI");
    EXPECT_EQ(ui.volume_db(), 0.0);
    EXPECT_EQ(ui.pitch_scale(), 1.0);
    EXPECT_TRUE(ui.is_playing());
    EXPECT_EQ(audio.next_sfx_index(), 0) << "the effect pool is untouched";
}

TEST_F(AudioManagerTest, APlayedEffectIsHeardUnlessItsBusIsMuted) {
    AudioManager& audio = start();
    audio.play_sfx("beep");
    // Heard once first, so the silence further down can be put down to the mute and not to a beep
    // that never plays.
    EXPECT_GT(peak_of(mix(audio, 4800)), 0.05f);

    audio.set_bus_volume("SFX", 0.0);
    mix(audio, 48000);  // the beep and the reverb's tail die away
    audio.play_sfx("beep");
    EXPECT_EQ(peak_of(mix(audio, 4800)), 0.0f);
}

TEST_F(AudioManagerTest, ALoopPlayerHoldsTheLoopOnItsBusUnstartedUntilItsOwnerStartsIt) {
    AudioManager& audio = start();
    // The caller owns the loop player and decides when it starts. It plays into the mixer without
    // being added to the tree.
    std::unique_ptr<AudioPlayer> engine = audio.make_loop_player("engine", "Engine");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->stream(), audio.stream("engine"));
    EXPECT_TRUE(engine->stream()->loop());
    EXPECT_EQ(engine->bus(), "Engine");
    EXPECT_FALSE(engine->is_playing());
    EXPECT_EQ(peak_of(mix(audio, 4800)), 0.0f);
    engine->play();
    // A sound that plays once would have ended by now, so still playing and still audible means
    // that it wrapped round.
    mix(audio, 48000 * 3);  // past the loop's one second
    EXPECT_TRUE(engine->is_playing());
    EXPECT_GT(peak_of(mix(audio, 4800)), 0.1f);
}

TEST_F(AudioManagerTest, MusicIsOnlyWantedWhileItIsSwitchedOff) {
    AudioManager& audio = start();
    audio.play_music();
    // The wish is kept apart from the playing: play_music() records it and sets the volume
    // although there is no stream to start, and stop_music() takes it back.
    EXPECT_TRUE(audio.music_wanted());
    EXPECT_EQ(audio.music_player()->stream(), nullptr) << "no music is made";
    EXPECT_EQ(audio.music_player()->volume_db(), AudioManager::MUSIC_VOLUME_DB);
    EXPECT_FALSE(audio.music_player()->is_playing());
    audio.stop_music();
    EXPECT_FALSE(audio.music_wanted());
    EXPECT_EQ(audio.stream("music"), nullptr);
}

TEST_F(AudioManagerTest, MixingABlockWithTwelveVoicesAllocatesNothing) {
    AudioManager& audio = start();
    std::vector<std::unique_ptr<AudioPlayer>> loops;
    // Four loops here and eight effects below make the twelve voices; the effects fill the whole
    // pool.
    for (const std::string_view loop : {"engine", "engine_hi", "dirt", "wind"}) {
        loops.push_back(audio.make_loop_player(loop, "Engine"));
        loops.back()->play();
    }
    for (const std::string_view effect : {"coin", "checkpoint", "land", "crash", "win", "beep", "go", "splash"}) {
        audio.play_sfx(effect);
    }
    std::vector<float> block(2 * 480);
    // One block is mixed before counting starts, so that anything set up on first use is not held
    // against the steady state.
    audio.mixer()->mix(block.data(), 480, 2);
    test::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
        // A new pitch for each block keeps the resampling changing, as a revving engine does.
        loops[0]->set_pitch_scale(1.0 + 0.01 * i);
        audio.mixer()->mix(block.data(), 480, 2);
    }
    // Starting a sound must be free of allocation too. This ninth effect takes over the player
    // that held the coin.
    audio.play_sfx("click");
    audio.mixer()->mix(block.data(), 480, 2);
    EXPECT_EQ(counter.count(), 0u);
}

// ---- Without sound ----

TEST_F(AudioManagerTest, TheDedicatedServerKeepsItsBusesAndVolumesButMakesNoSound) {
    // The arguments are static to OS, so they are set just while the nodes are made and cleared
    // before the checks. The manager must therefore have settled on silence when it started, and
    // later tests are not run as a server.
    OS::set_user_args({"--server"});
    tree.root()->make_child<GameManager>();
    AudioManager& audio = start(AudioManager::Output::OFFLINE, {{"vol_sfx", 0.5}});
    OS::set_user_args({});
    EXPECT_FALSE(audio.enabled());
    EXPECT_EQ(audio.mixer()->bus_count(), 6);
    EXPECT_NEAR(bus_db(audio, "SFX"), -6.0206, 1e-3) << "the volumes follow the settings";
    EXPECT_EQ(audio.stream("click"), nullptr) << "no sound is made";
    EXPECT_EQ(audio.sfx_player(0), nullptr);
    EXPECT_EQ(audio.make_loop_player("engine", "Engine"), nullptr);
    // There are no players behind these calls, as the null sfx_player(0) above shows, so each one
    // has to return without reaching for one. The wish for music is still tracked.
    audio.play_sfx("click");
    audio.play_ui();
    audio.play_music();
    EXPECT_TRUE(audio.music_wanted());
    audio.stop_music();
}

TEST_F(AudioManagerTest, HeadlessOrWithTheDummyDriverThereIsNoSound) {
    // Has to be set before the manager starts, since that is when it would try to open a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // as every test runs
    AudioManager& no_device = start(AudioManager::Output::DEVICE);
    EXPECT_FALSE(no_device.enabled());
    EXPECT_EQ(no_device.device(), nullptr);
    EXPECT_EQ(no_device.mixer()->bus_count(), 6);

    OS::set_headless(true);
    SceneTree headless_tree;
    // Offline output gives an enabled manager in the other tests, so the silence here comes from
    // the headless flag alone. The flag is static like the arguments and is put back straight
    // after.
    AudioManager* headless = headless_tree.root()->make_child<AudioManager>(AudioManager::Output::OFFLINE);
    OS::set_headless(false);
    EXPECT_FALSE(headless->enabled());
    EXPECT_EQ(headless->make_loop_player("wind", "Environment"), nullptr);
}

}  // namespace
}  // namespace zk
