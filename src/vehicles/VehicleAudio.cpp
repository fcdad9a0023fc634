/*
 * Starts up to four looping players at silence, then moves their volumes and pitches each frame
 * toward targets worked out from the bike's state. A layer that should not be heard keeps playing
 * at a volume gliding to SILENT_DB, so it can return without a restart. setup has to run first,
 * since process reads the bike reference and the engine loop it stores. The landing, crash and
 * splash sounds come from signals and go through the shared AudioManager instead of the loops.
 */
#include "vehicles/VehicleAudio.h"

#include "core/AudioManager.h"
#include "engine/math/MathUtil.h"
#include "engine/os/Rng.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace zk {
namespace {

// Returns null when there is no audio manager or it makes no player, so callers must test the
// result.
std::unique_ptr<AudioPlayer> start_loop(AudioManager* audio, std::string_view sound, std::string_view bus) {
    std::unique_ptr<AudioPlayer> player = audio != nullptr ? audio->make_loop_player(sound, bus) : nullptr;
    if (player) {
        player->set_volume_db(VehicleAudio::SILENT_DB);
        player->play();
    }
    return player;
}

// Covers the fraction f of the remaining distance, so repeated calls ease in; an f above 1 would
// overshoot.
void glide_volume(AudioPlayer& p, double target, double f) { p.set_volume_db(lerp(p.volume_db(), target, f)); }
void glide_pitch(AudioPlayer& p, double target, double f) { p.set_pitch_scale(lerp(p.pitch_scale(), target, f)); }

void play_sfx(std::string_view sound, double volume_db, double pitch) {
    if (AudioManager* audio = AudioManager::instance()) audio->play_sfx(sound, volume_db, pitch);
}

// Uniform in 1 ± spread, from the unseeded random source.
double random_pitch(double spread) { return Rng::global().randf_range(1.0 - spread, 1.0 + spread); }

void free_loop(std::unique_ptr<AudioPlayer>& player) {
    if (player) player->stop();
    player.reset();
}

}  // namespace

void VehicleAudio::setup(Motorcycle& moto) {
    _moto = &moto;
    AudioManager* audio = AudioManager::instance();
    _engine = start_loop(audio, AudioManager::ENGINE, "Engine");
    _engine_high = start_loop(audio, AudioManager::ENGINE_HIGH, "Engine");
    _dirt = start_loop(audio, AudioManager::DIRT, "Environment");
    _wind = start_loop(audio, AudioManager::WIND, "Environment");
    moto.touched_down.connect(this, [this](double impact) { _on_landing(impact); });
    moto.crashed.connect(this, [](std::string_view) { play_sfx("crash", 0.0, 1.0); });
    if (VehiclePhysics* physics = moto.physics()) {
        physics->entered_water.connect(this, [this](double speed) { _on_water(speed); });
    }
}

void VehicleAudio::process(double delta) {
    const Motorcycle* moto = _moto.get();
    if (moto == nullptr || !_engine || !moto->is_built()) return;
    const bool active = moto->state() == Motorcycle::State::ACTIVE;
    const bool alive = active && moto->physics()->drive_enabled;
    // Backward spin counts like forward spin, and the floor of 1 keeps the division defined for a
    // top spin of zero.
    const double ratio =
        clampd(std::fabs(moto->rear_wheel()->angular_velocity) / std::max(moto->stats().max_wheel_omega(), 1.0), 0.0, 1.0);
    const double throttle = moto->intent().throttle;
    // A 1/60 s frame gives 8 / 60 = 0.13; the cap makes a very long frame land exactly on the
    // target.
    const double k = std::min(1.0, ENGINE_GLIDE * delta);

    glide_pitch(*_engine, lerp(ENGINE_PITCH_IDLE, ENGINE_PITCH_TOP, ratio) + THROTTLE_PITCH * throttle, k);
    // With the throttle closed at half spin, the blend is 0.6 * 0.5 = 0.3 and the target -20 + 14
    // * 0.3 = -15.8 dB.
    glide_volume(*_engine, alive ? lerp(ENGINE_DB_LOW, ENGINE_DB_HIGH, std::max(throttle, SPIN_LOUDNESS * ratio)) : SILENT_DB,
                 k);
    if (_engine_high) {
        glide_pitch(*_engine_high, lerp(HIGH_PITCH_LOW, HIGH_PITCH_TOP, ratio), k);
        // A ratio of 0.5 gives (0.5 - 0.15) / 0.7 = 0.5, halfway between SILENT_DB and
        // HIGH_DB_TOP, or -25.5 dB.
        const double high = clampd((ratio - HIGH_FROM) / HIGH_SPAN, 0.0, 1.0);
        glide_volume(*_engine_high, alive ? lerp(SILENT_DB, HIGH_DB_TOP, high) : SILENT_DB, k);
    }
    const double speed = moto->speed();
    if (_dirt) {
        const bool rolling = active && (moto->rear_wheel()->grounded || moto->front_wheel()->grounded);
        const double s = clampd(speed / DIRT_FULL_SPEED, 0.0, 1.0);
        glide_volume(*_dirt, rolling ? lerp(DIRT_DB_LOW, DIRT_DB_HIGH, s) : SILENT_DB, std::min(1.0, DIRT_GLIDE * delta));
        // Set directly, not glided: the rumble's pitch follows speed at once while its volume
        // lags.
        _dirt->set_pitch_scale(lerp(DIRT_PITCH_LOW, DIRT_PITCH_HIGH, s));
    }
    if (_wind) {
        // Speed alone: the wind goes on after a crash.
        const double w = clampd(speed / WIND_FULL_SPEED, 0.0, 1.0);
        glide_volume(*_wind, lerp(SILENT_DB, WIND_DB_HIGH, w), std::min(1.0, WIND_GLIDE * delta));
        _wind->set_pitch_scale(lerp(WIND_PITCH_LOW, WIND_PITCH_HIGH, w));
    }
}

void VehicleAudio::exit_tree() {
    free_loop(_engine);
    free_loop(_engine_high);
    free_loop(_dirt);
    free_loop(_wind);
    Node::exit_tree();
}

void VehicleAudio::_on_landing(double impact) {
    if (impact <= LAND_MIN_IMPACT) return;
    // An impact of 450 px/s plays at -14 + 450 / 90 = -9 dB; the cap is reached at 1440.
    play_sfx("land", clampd(LAND_DB_BASE + impact / LAND_DB_SPEED, LAND_DB_BASE, LAND_DB_MAX),
             random_pitch(LAND_PITCH_SPREAD));
}

void VehicleAudio::_on_water(double speed) {
    play_sfx("splash", clampd(SPLASH_DB_BASE + speed / SPLASH_DB_SPEED, SPLASH_DB_BASE, SPLASH_DB_MAX),
             random_pitch(SPLASH_PITCH_SPREAD));
}

}  // namespace zk
