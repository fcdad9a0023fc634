/*
 * Sets up all sound in one pass when the node enters the tree: choose a device, make the mixer at
 * its rate, build buses and volumes, synthesise the streams, create the players and only then
 * start the device. The play methods use the streams and players made there and do nothing while
 * _enabled is false. Music, when switched on, is made on a worker; process() polls for it and
 * passes it to the music player, which starts at once if it was asked for in the meantime.
 */
#include "core/AudioManager.h"

#include "core/AudioSynth.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"

#include <chrono>

namespace zk {
namespace {

constexpr const char* CTX = "AudioManager";

AudioManager* g_instance = nullptr;

struct BusEffect {
    std::string_view bus;
    AudioEffectSettings effect;
};

}  // namespace

AudioManager::AudioManager(Output output)
    : Node("AudioManager"), _output(output), _mixer(std::make_shared<AudioMixer>()) {
    // Only the first manager registers itself; a second one works but instance() does not return
    // it.
    if (g_instance == nullptr) g_instance = this;
}

AudioManager::~AudioManager() {
    // The check keeps a second manager from clearing the pointer to the first.
    if (g_instance == this) g_instance = nullptr;
}

AudioManager* AudioManager::instance() { return g_instance; }

// ---- Start-up ----

void AudioManager::enter_tree() {
    // Entering the tree again must not add a second set of players or start the device twice.
    if (_started) return;
    _started = true;
    // Effects, interface sounds and the bike's loops go on sounding while the game is paused.
    set_process_mode(ProcessMode::ALWAYS);
    const bool wanted = _decide_enabled();
    if (wanted && _output == Output::DEVICE) {
        std::string error;
        _device = AudioDevice::open(&error);
        if (!_device) Log::info("No sound: " + error, CTX);
    }
    // The mixer mixes at the device's own rate; nothing has been built in the first one yet.
    if (_device) _mixer = std::make_shared<AudioMixer>(_device->rate());
    _build_buses();
    // Has to follow _build_buses(), or the volumes would be set on buses that are not there yet.
    apply_settings();
    // OFFLINE counts as enabled without a device, while DEVICE with a failed open ends up
    // disabled.
    _enabled = wanted && (_device != nullptr || _output == Output::OFFLINE);
    if (!_enabled) return;
    _synthesise();
    _make_players();
    // The destructor of a future from std::async waits for its task, so destroying the manager
    // during synthesis blocks until the music is done.
    if (MUSIC_ENABLED) _music_job = std::async(std::launch::async, &AudioSynth::music_loop);
    if (_device) {
        _device->start(_mixer);
        Log::info(Log::fmt("Sound through the %s driver at %d Hz, %d channels", _device->driver().c_str(), _device->rate(),
                           _device->channels()),
                  CTX);
    }
}

bool AudioManager::_decide_enabled() {
    const GameManager* game = GameManager::instance();
    // A missing GameManager counts as not being a server.
    if (game != nullptr && game->is_server) {
        Log::info("No sound on the dedicated server", CTX);
        return false;
    }
    if (OS::headless()) {
        Log::info("No sound without a display", CTX);
        return false;
    }
    return true;
}

void AudioManager::_build_buses() {
    AudioMixer& m = *_mixer;
    for (const std::string_view bus : BUSES) {
        if (m.bus_index(bus) < 0) m.add_bus(bus);
    }
    const std::array<BusEffect, 4> effects = {{{"Music", MUSIC_REVERB},
                                               {"SFX", SFX_REVERB},
                                               {MASTER, MASTER_COMPRESSOR},
                                               {MASTER, MASTER_LIMITER}}};
    // A bus that has effects already keeps its own; Master gets both of its in one go.
    std::array<bool, AudioMixer::MAX_BUSES> had_effects{};
    // Noted before anything is added: asking for the count inside the next loop would find the new
    // compressor on Master and skip the limiter.
    for (int b = 0; b < m.bus_count(); ++b) had_effects[static_cast<std::size_t>(b)] = m.bus_effect_count(b) > 0;
    for (const BusEffect& e : effects) {
        const int bus = m.bus_index(e.bus);
        if (bus >= 0 && !had_effects[static_cast<std::size_t>(bus)]) m.add_bus_effect(bus, e.effect);
    }
}

void AudioManager::_synthesise() {
    const auto began = std::chrono::steady_clock::now();
    // Every name here needs a recipe in AudioSynth::make(), which returns null for others; the
    // null would be stored and later handed to a player.
    for (const std::string_view name : SFX_NAMES) _streams.emplace(std::string(name), AudioSynth::make(name));
    _streams.emplace(std::string(ENGINE), AudioSynth::engine_loop());
    _streams.emplace(std::string(ENGINE_HIGH), AudioSynth::engine_high_loop());
    _streams.emplace(std::string(DIRT), AudioSynth::dirt_loop());
    _streams.emplace(std::string(WIND), AudioSynth::wind_loop());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    Log::info(Log::fmt("%d sounds made in %.1f ms", static_cast<int>(_streams.size()), took.count()), CTX);
}

void AudioManager::_make_players() {
    // play_sfx() indexes this vector modulo SFX_POOL, so it must hold exactly that many players
    // whenever _enabled is true.
    for (int i = 0; i < SFX_POOL; ++i) _sfx_players.push_back(std::make_unique<AudioPlayer>(_mixer, "SFX"));
    _ui_player = std::make_unique<AudioPlayer>(_mixer, "UI");
    _music_player = std::make_unique<AudioPlayer>(_mixer, "Music");
    _music_player->set_volume_db(MUSIC_VOLUME_DB);
}

// ---- Volumes ----

void AudioManager::apply_settings() {
    for (const SettingKey& s : SETTING_KEYS) {
        // No setting function and a key without a value both lead to MISSING_VOLUME, which is full
        // volume.
        const std::optional<double> value = setting ? setting(s.key) : std::nullopt;
        set_bus_volume(s.bus, value.value_or(MISSING_VOLUME));
    }
}

void AudioManager::set_bus_volume(std::string_view bus, double linear) {
    const int index = _mixer->bus_index(bus);
    if (index < 0) {
        Log::error(Log::fmt("Audio bus does not exist: %.*s", static_cast<int>(bus.size()), bus.data()), CTX);
        return;
    }
    // Clamping means a setting can only lower a bus: 1.5 becomes 1, which is 0 dB, and 0.5 gives
    // about -6 dB.
    _mixer->set_bus_volume_db(index, linear_to_db(clampd(linear, 0.0, 1.0)));
    // The mute takes care of 0, which has no finite level in decibels.
    _mixer->set_bus_mute(index, linear <= MUTE_VOLUME);
}

// ---- Playing ----

std::shared_ptr<const AudioStream> AudioManager::stream(std::string_view sound) const {
    const auto it = _streams.find(sound);
    return it == _streams.end() ? nullptr : it->second;
}

void AudioManager::play_sfx(std::string_view sound, double volume_db, double pitch) {
    if (!_enabled) return;
    const auto it = _streams.find(sound);
    if (it == _streams.end()) return;
    AudioPlayer& player = *_sfx_players[static_cast<std::size_t>(_next_sfx)];
    // Reached only for a sound that will play, so unknown names do not use up a turn. After player
    // 7 comes player 0.
    _next_sfx = (_next_sfx + 1) % SFX_POOL;
    player.set_stream(it->second);
    player.set_volume_db(volume_db);
    player.set_pitch_scale(pitch);
    player.play();
}

void AudioManager::play_ui(std::string_view sound) {
    if (!_enabled) return;
    const auto it = _streams.find(sound);
    if (it == _streams.end()) return;
    _ui_player->set_stream(it->second);
    _ui_player->set_volume_db(0.0);
    _ui_player->set_pitch_scale(1.0);
    _ui_player->play();
}

void AudioManager::play_music() {
    _music_wanted = true;
    // Before _take_music() has run there is no stream, and only the wish is kept. Asking again
    // while music plays does not restart it.
    if (_enabled && _music_player->stream() && !_music_player->is_playing()) _music_player->play();
}

void AudioManager::stop_music() {
    _music_wanted = false;
    if (_enabled) _music_player->stop();
}

std::unique_ptr<AudioPlayer> AudioManager::make_loop_player(std::string_view sound, std::string_view bus) {
    if (!_enabled) return nullptr;
    std::shared_ptr<const AudioStream> looped = stream(sound);
    if (!looped) return nullptr;
    auto player = std::make_unique<AudioPlayer>(_mixer, bus);
    player->set_stream(std::move(looped));
    return player;
}

const AudioPlayer* AudioManager::sfx_player(int index) const {
    return index >= 0 && index < static_cast<int>(_sfx_players.size()) ? _sfx_players[static_cast<std::size_t>(index)].get()
                                                                         : nullptr;
}

// ---- Music ----

void AudioManager::process(double /*delta*/) {
    // The zero wait only asks whether the worker is done, so no frame stalls. get() leaves the
    // future invalid, and valid() then keeps this from running a second time.
    if (_music_job.valid() && _music_job.wait_for(std::chrono::seconds(0)) == std::future_status::ready) _take_music();
}

void AudioManager::_take_music() {
    std::shared_ptr<const AudioStream> music = _music_job.get();
    // The map shares the stream before the pointer is moved into the player, so stream(MUSIC)
    // finds it too.
    _streams.emplace(std::string(MUSIC), music);
    _music_player->set_stream(std::move(music));
    if (_music_wanted) _music_player->play();
}

}  // namespace zk
