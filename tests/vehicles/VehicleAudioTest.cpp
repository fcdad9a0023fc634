// The bike's sound: the four loops follow the rear wheel's spin, the throttle, the speed and the
// ground; landings, crashes and water play their effects at their volumes; without drive the
// engine falls silent; without sound nothing is made; leaving the race frees the loops.
#include "vehicles/VehicleAudio.h"

#include "core/AudioManager.h"
#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"
#include "support/TempUserDir.h"
#include "support/TestMotorcycle.h"
#include "vehicles/Chassis.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <optional>

namespace zk {
namespace {

// The nodes are made as children in the tree that moto holds, so audio and sound are plain
// pointers and moto must outlive their use. Members are built in declaration order: the temporary
// user directory comes first, then the ground, then the motorcycle that is constructed on it.
class VehicleAudioTest : public ::testing::Test {
protected:
    // Without sound, the manager is there but silent, as on a headless machine.
    explicit VehicleAudioTest(bool with_sound = true) : ground(test::TestGround::flat()), moto(ground) {
        // The headless flag is global to the process. It is set only while the manager is made and
        // then put back to false, so that a silent fixture doesn't pass its setting on to the next
        // test.
        OS::set_headless(!with_sound);
        audio = moto.tree.root()->make_child<AudioManager>(AudioManager::Output::OFFLINE);
        OS::set_headless(false);
        sound = moto.tree.root()->make_child<VehicleAudio>();
        sound->setup(*moto.bike);
    }

    // Frames of the frame step alone, so the wheel and the chassis keep what the test set.
    void frames(double seconds) {
        // At a glide rate of 8 per second each frame closes 8/60 of the gap to the target. After 3
        // s, about 180 frames, roughly 6e-12 of it is left, so the tests can compare with the
        // target itself.
        for (double t = 0.0; t < seconds; t += FRAME) moto.tree.process_step(FRAME);
    }
    // A ratio of 1 is the top wheel spin. The value holds through frames() because no physics step
    // runs to change it.
    void spin(double ratio) { moto.bike->rear_wheel()->angular_velocity = ratio * moto.bike->stats().max_wheel_omega(); }
    // The effect the last play_sfx gave its player.
    const AudioPlayer& last_effect() const {
        // The manager's index points at the player to be used next, so the last one lies one
        // behind. Adding the pool size before the modulo keeps the result in range: index 0 gives
        // SFX_POOL - 1, not -1.
        return *audio->sfx_player((audio->next_sfx_index() + AudioManager::SFX_POOL - 1) % AudioManager::SFX_POOL);
    }

    static constexpr double FRAME = 1.0 / 60.0;
    test::TempUserDir user;
    test::TestGround ground;
    test::TestMotorcycle moto;
    AudioManager* audio = nullptr;
    VehicleAudio* sound = nullptr;
};

TEST_F(VehicleAudioTest, TheFourLoopsStartSilentOnTheirBuses) {
    struct Case {
        const AudioPlayer* player;
        const char* sound;
        const char* bus;
    };
    const Case cases[] = {{sound->engine(), "engine", "Engine"},
                          {sound->engine_high(), "engine_hi", "Engine"},
                          {sound->dirt(), "dirt", "Environment"},
                          {sound->wind(), "wind", "Environment"}};
    for (const Case& c : cases) {
        // ASSERT rather than EXPECT, since the checks below dereference the player.
        ASSERT_NE(c.player, nullptr) << c.sound;
        EXPECT_EQ(c.player->stream(), audio->stream(c.sound));
        EXPECT_EQ(c.player->bus(), c.bus) << c.sound;
        EXPECT_EQ(c.player->volume_db(), VehicleAudio::SILENT_DB) << c.sound;
        EXPECT_EQ(c.player->pitch_scale(), 1.0) << c.sound;
        // The loops already run while silent, so nothing has to start them later; from here on
        // only their volume and pitch change.
        EXPECT_TRUE(c.player->is_playing()) << c.sound;
    }
}

TEST_F(VehicleAudioTest, TheEnginesPitchRisesWithTheRearWheelsSpin) {
    struct Case {
        double ratio;  // of the top wheel spin
        double engine_pitch;
        double high_pitch;
        double high_db;
    };
    // The engine's pitch is 0.7 + 1.7 x spin and the high loop's 0.8 + 1.2 x spin: at 0.5 that
    // gives 1.55 and 1.4. The high loop stays silent up to 0.15 and is full from 0.85, so 0.5 lies
    // halfway between -40 and -11 dB, at -25.5. A spin of 1.6 counts as 1.
    const Case cases[] = {{0.0, 0.7, 0.8, -40.0},   {0.15, 0.955, 0.98, -40.0}, {0.5, 1.55, 1.4, -25.5},
                          {0.85, 2.145, 1.82, -11.0}, {1.0, 2.4, 2.0, -11.0},    {1.6, 2.4, 2.0, -11.0}};
    // The rows must stay sorted by spin, since each pitch is compared with the one before it.
    double previous = 0.0;
    for (const Case& c : cases) {
        spin(c.ratio);
        frames(3.0);
        EXPECT_NEAR(sound->engine()->pitch_scale(), c.engine_pitch, 1e-3) << "spin " << c.ratio;
        EXPECT_NEAR(sound->engine_high()->pitch_scale(), c.high_pitch, 1e-3) << "spin " << c.ratio;
        EXPECT_NEAR(sound->engine_high()->volume_db(), c.high_db, 0.01) << "spin " << c.ratio;
        EXPECT_GE(sound->engine()->pitch_scale(), previous);
        previous = sound->engine()->pitch_scale();
    }
    spin(-1.0);
    frames(3.0);
    EXPECT_NEAR(sound->engine()->pitch_scale(), 2.4, 1e-3) << "spinning backward sounds the same";
}

TEST_F(VehicleAudioTest, TheThrottleRaisesThePitchAndFromStandstillAimsTheVolumeAtMinusSix) {
    moto.bike->intent().throttle = 1.0;
    frames(3.0);
    EXPECT_NEAR(sound->engine()->volume_db(), -6.0, 0.01);
    // The wheel stands still, so 0.7 is the idle pitch and 0.18 is what full throttle adds.
    EXPECT_NEAR(sound->engine()->pitch_scale(), 0.7 + 0.18, 1e-3);
    moto.bike->intent().throttle = 0.0;
    spin(0.5);
    frames(3.0);
    // With the throttle closed the spin alone sets the volume: 0.6 x 0.5 = 0.3 of the way from -20
    // to -6 dB, which is -15.8.
    EXPECT_NEAR(sound->engine()->volume_db(), lerp(-20.0, -6.0, 0.3), 0.01) << "the spin term: 0.6 × the spin";
}

TEST_F(VehicleAudioTest, TheValuesGlideByTheFrameTimesTheRate) {
    moto.bike->intent().throttle = 1.0;
    moto.tree.process_step(FRAME);
    // One frame covers 8/60 = 0.133 of the way, so the volume goes from -40 to about -35.5 dB and
    // the pitch from 1.0 to 0.984.
    const double k = 8.0 * FRAME;
    EXPECT_NEAR(sound->engine()->volume_db(), -40.0 + (-6.0 + 40.0) * k, 1e-9);
    EXPECT_NEAR(sound->engine()->pitch_scale(), 1.0 + (0.88 - 1.0) * k, 1e-9);
    // Here rate times frame is 8, and the step has to be capped at 1; uncapped it would shoot far
    // past -6 dB.
    moto.tree.process_step(1.0);  // a long frame lands on the target at once
    EXPECT_NEAR(sound->engine()->volume_db(), -6.0, 1e-9);
}

TEST_F(VehicleAudioTest, TheGroundRumblesWhileAWheelRollsAndTheWindFollowsSpeedAlone) {
    moto.bike->chassis()->linear_velocity = {700.0, 0.0};
    moto.bike->rear_wheel()->grounded = true;
    frames(3.0);
    // The ground loop reaches its full level at 900 px/s and the wind at 1400, so the same 700
    // px/s is 0.78 for one and 0.5 for the other.
    const double s = 700.0 / 900.0;
    EXPECT_NEAR(sound->dirt()->volume_db(), lerp(-34.0, -13.0, s), 0.01);
    EXPECT_NEAR(sound->dirt()->pitch_scale(), lerp(0.8, 1.35, s), 1e-9);
    EXPECT_NEAR(sound->wind()->volume_db(), lerp(-40.0, -10.0, 0.5), 0.01);
    EXPECT_NEAR(sound->wind()->pitch_scale(), lerp(0.8, 1.4, 0.5), 1e-9);

    // Both wheels are lifted, because one on the ground is enough for the rumble.
    moto.bike->rear_wheel()->grounded = false;
    moto.bike->front_wheel()->grounded = false;
    moto.bike->chassis()->linear_velocity = {2000.0, 0.0};
    frames(3.0);
    EXPECT_NEAR(sound->dirt()->volume_db(), -40.0, 0.01) << "in the air the ground is silent";
    EXPECT_NEAR(sound->wind()->volume_db(), -10.0, 0.01) << "full wind from 1400 px/s";
}

TEST_F(VehicleAudioTest, WithoutDriveTheEngineFadesOutButTheWindGoesOn) {
    moto.bike->intent().throttle = 1.0;
    spin(1.0);
    frames(3.0);
    ASSERT_NEAR(sound->engine()->volume_db(), -6.0, 0.01);
    // The throttle stays open and the wheel at top spin, so the silence can come only from the
    // drive being off.
    moto.bike->set_drive_enabled(false);
    moto.bike->chassis()->linear_velocity = {1400.0, 0.0};
    frames(3.0);
    EXPECT_NEAR(sound->engine()->volume_db(), -40.0, 0.01);
    EXPECT_NEAR(sound->engine_high()->volume_db(), -40.0, 0.01);
    EXPECT_NEAR(sound->wind()->volume_db(), -10.0, 0.01);
}

TEST_F(VehicleAudioTest, ALandingIsHeardOnlyAbove120PxPerSecondLouderByOneDecibelPer90) {
    struct Case {
        double impact;
        std::optional<double> db;
    };
    // The level is -14 + impact / 90, capped at 2 dB: 900 gives -4, 1440 gives exactly 2, and 5000
    // would give 41.6 without the cap. The limit of 120 itself is still silent. An empty db means
    // that no effect may play.
    const Case cases[] = {{50.0, std::nullopt}, {120.0, std::nullopt}, {121.0, -14.0 + 121.0 / 90.0},
                          {900.0, -4.0},        {1440.0, 2.0},         {5000.0, 2.0}};
    for (const Case& c : cases) {
        // An effect that plays moves this index on, so an unchanged index shows that nothing was
        // played.
        const int before = audio->next_sfx_index();
        moto.bike->touched_down.emit(c.impact);
        if (!c.db) {
            EXPECT_EQ(audio->next_sfx_index(), before) << c.impact << " px/s plays nothing";
            continue;
        }
        const AudioPlayer& land = last_effect();
        EXPECT_EQ(land.stream(), audio->stream("land"));
        EXPECT_NEAR(land.volume_db(), *c.db, 1e-9) << c.impact << " px/s";
        EXPECT_GE(land.pitch_scale(), 0.92);
        EXPECT_LE(land.pitch_scale(), 1.08);
    }
    EXPECT_NEAR(-14.0 + 121.0 / 90.0, -12.66, 0.005);
}

TEST_F(VehicleAudioTest, ACrashAndTheWaterPlayTheirEffects) {
    moto.bike->crashed.emit("rider");
    EXPECT_EQ(last_effect().stream(), audio->stream("crash"));
    EXPECT_EQ(last_effect().volume_db(), 0.0);
    EXPECT_EQ(last_effect().pitch_scale(), 1.0);
    struct Case {
        double speed;
        double db;
    };
    // The level is -12 + speed / 80, capped at 0 dB: 80 px/s gives -11, 960 reaches 0 and 2000
    // stays there.
    for (const Case& c : {Case{960.0, 0.0}, Case{2000.0, 0.0}, Case{80.0, -11.0}, Case{0.0, -12.0}}) {
        moto.bike->physics()->entered_water.emit(c.speed);
        EXPECT_EQ(last_effect().stream(), audio->stream("splash"));
        EXPECT_NEAR(last_effect().volume_db(), c.db, 1e-9) << c.speed << " px/s";
        EXPECT_GE(last_effect().pitch_scale(), 0.9);
        EXPECT_LE(last_effect().pitch_scale(), 1.1);
    }
}

TEST_F(VehicleAudioTest, LeavingTheRaceStopsAndFreesTheLoops) {
    // The returned pointer keeps the removed node alive to the end of the test. Without it, sound
    // would dangle in the checks below. It also shows that the loops go when the node leaves the
    // tree, before its destructor runs.
    const std::unique_ptr<Node> gone = moto.tree.root()->remove_child(sound);
    EXPECT_EQ(sound->engine(), nullptr);
    EXPECT_EQ(sound->engine_high(), nullptr);
    EXPECT_EQ(sound->dirt(), nullptr);
    EXPECT_EQ(sound->wind(), nullptr);
}

class SilentVehicleAudioTest : public VehicleAudioTest {
protected:
    // TEST_F builds its fixture without arguments, so this subclass is what passes false.
    SilentVehicleAudioTest() : VehicleAudioTest(false) {}
};

TEST_F(SilentVehicleAudioTest, WithoutSoundNoLoopIsMadeAndEverythingIsIgnored) {
    ASSERT_FALSE(audio->enabled());
    EXPECT_EQ(sound->engine(), nullptr);
    EXPECT_EQ(sound->wind(), nullptr);
    moto.bike->intent().throttle = 1.0;
    frames(0.5);
    // The reports are sent with no loops to play on; the test passes if handling them neither
    // crashes nor creates a loop.
    moto.bike->touched_down.emit(900.0);
    moto.bike->crashed.emit("rider");
    moto.bike->physics()->entered_water.emit(500.0);
    EXPECT_EQ(sound->engine(), nullptr);
}

}  // namespace
}  // namespace zk
