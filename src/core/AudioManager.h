// The sound singleton: the mixer buses and their effects, bus volumes that follow the player's
// settings, every sound synthesised once at start-up, and the players that sound them (a pool
// of effect players taken in turn, one interface player, one music player, and looped players
// made for the bike). Without sound (no device, a headless display, the dedicated server) the
// buses still exist and follow the settings, but nothing is made and every play does nothing.
#pragma once

#include "engine/audio/AudioEffectSettings.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Node.h"

#include <array>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class AudioDevice;
class AudioMixer;
class AudioStream;

class AudioManager : public Node {
public:
    // Where the mix goes: the system's device, or nowhere, mixed by whoever asks (tests, tools).
    enum class Output { DEVICE, OFFLINE };

    struct SettingKey {
        std::string_view bus;
        std::string_view key;
    };

    static constexpr std::string_view MASTER = "Master";
    static constexpr std::array<std::string_view, 5> BUSES = {"Music", "SFX", "Engine", "UI", "Environment"};
    // The profile settings that set each bus's linear volume, applied in this order.
    static constexpr std::array<SettingKey, 6> SETTING_KEYS = {{{"Master", "vol_master"},
                                                                {"Music", "vol_music"},
                                                                {"SFX", "vol_sfx"},
                                                                {"Engine", "vol_engine"},
                                                                {"UI", "vol_ui"},
                                                                {"Environment", "vol_env"}}};
    static constexpr double MISSING_VOLUME = 1.0;
    // At or below this linear volume a bus is muted.
    static constexpr double MUTE_VOLUME = 0.001;
    static constexpr int SFX_POOL = 8;
    static constexpr std::array<std::string_view, 10> SFX_NAMES = {"click", "coin", "checkpoint", "land", "crash",
                                                                   "win",   "lose", "beep",       "go",   "splash"};
    static constexpr std::string_view ENGINE = "engine";
    static constexpr std::string_view ENGINE_HIGH = "engine_hi";
    static constexpr std::string_view DIRT = "dirt";
    static constexpr std::string_view WIND = "wind";
    static constexpr std::string_view MUSIC = "music";
    static constexpr bool MUSIC_ENABLED = false;
    static constexpr double MUSIC_VOLUME_DB = -9.0;

    static constexpr ReverbSettings MUSIC_REVERB{.room_size = 0.5, .wet = 0.16, .dry = 0.95};
    static constexpr ReverbSettings SFX_REVERB{.room_size = 0.35, .wet = 0.12};
    static constexpr CompressorSettings MASTER_COMPRESSOR{.threshold_db = -12.0, .ratio = 3.0};
    static constexpr LimiterSettings MASTER_LIMITER{};

    explicit AudioManager(Output output = Output::DEVICE);
    ~AudioManager() override;
    // The first AudioManager made, until it is destroyed.
    static AudioManager* instance();

    // The profile's setting of a key, or nothing when it has none; handed in by start-up before
    // the manager enters the tree, since the profile lives above this layer.
    std::function<std::optional<double>(std::string_view key)> setting;

    // Each bus of SETTING_KEYS in order from the settings. Run at start; start-up also runs it
    // after every profile load, and the settings screen on every volume change.
    void apply_settings();
    // 20·log10 of the clamped linear volume in dB, muted at MUTE_VOLUME or below. An unknown
    // bus is logged as an error and changes nothing.
    void set_bus_volume(std::string_view bus, double linear);

    // The next effect player of the pool (a ninth sound while eight ring cuts the oldest), from
    // the start. Nothing when disabled or for a sound it does not have.
    void play_sfx(std::string_view sound, double volume_db = 0.0, double pitch = 1.0);
    // On the interface player, cutting the sound before; 0 dB, pitch 1.
    void play_ui(std::string_view sound = "click");
    // Music is wanted or not; it sounds only when music is switched on and made.
    void play_music();
    void stop_music();
    // A player on the bus holding the looped sound, not started; the caller sets it up, starts,
    // stops and frees it. Null when disabled or for a sound it does not have.
    std::unique_ptr<AudioPlayer> make_loop_player(std::string_view sound, std::string_view bus);

    // Decided once at start.
    bool enabled() const { return _enabled; }
    bool music_wanted() const { return _music_wanted; }
    // Null when the manager has none of that name.
    std::shared_ptr<const AudioStream> stream(std::string_view sound) const;
    // Shared, so that whoever mixes or measures it may keep it past the manager.
    const std::shared_ptr<AudioMixer>& mixer() const { return _mixer; }
    // Null without a device (disabled, or offline).
    const AudioDevice* device() const { return _device.get(); }
    // Null while disabled.
    const AudioPlayer* sfx_player(int index) const;
    const AudioPlayer* ui_player() const { return _ui_player.get(); }
    const AudioPlayer* music_player() const { return _music_player.get(); }
    int next_sfx_index() const { return _next_sfx; }

protected:
    void enter_tree() override;
    // Takes the music from its worker once it is made.
    void process(double delta) override;

private:
    void _build_buses();
    bool _decide_enabled();
    void _synthesise();
    void _make_players();
    void _take_music();

    Output _output;
    bool _started = false;
    bool _enabled = false;
    bool _music_wanted = false;
    // Held by every player too, so a player that outlives the manager stays valid.
    std::shared_ptr<AudioMixer> _mixer;
    std::map<std::string, std::shared_ptr<const AudioStream>, std::less<>> _streams;
    std::vector<std::unique_ptr<AudioPlayer>> _sfx_players;
    int _next_sfx = 0;
    std::unique_ptr<AudioPlayer> _ui_player;
    std::unique_ptr<AudioPlayer> _music_player;
    std::future<std::shared_ptr<const AudioStream>> _music_job;
    // Last, so it closes first: its thread stops mixing before anything else goes.
    std::unique_ptr<AudioDevice> _device;
};

}  // namespace zk
