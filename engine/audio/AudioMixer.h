// Our own mixer. Named buses each send to a bus before them ("Master" unless told otherwise) and
// carry a volume in dB, a mute switch and a chain of effects; voices each play one stream into
// one bus at a volume and a playback rate, resampled to the output rate. The game thread changes
// it through calls that travel as commands over a lock-free queue; whoever mixes (a device's
// audio thread, or the caller for a mixer no device drives) takes them at the start of a block,
// so neither side ever waits on the other. Voices are reached through AudioPlayer.
#pragma once

#include "engine/audio/AudioEffectSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class AudioStream;

class AudioMixer {
public:
    static constexpr int MAX_BUSES = 16;
    static constexpr int MAX_VOICES = 64;
    static constexpr int MAX_BUS_EFFECTS = 4;
    static constexpr int BLOCK_FRAMES = 512;  // a longer mix call runs in blocks of this many
    static constexpr int DEFAULT_RATE = 48000;
    static constexpr std::string_view MASTER = "Master";
    // A sound that is cut (stopped, or restarted while it sounds) fades out over this time
    // instead of stopping dead, so that the cut does not click.
    static constexpr double DECLICK_TIME = 0.004;  // s

    // With one bus, Master, at 0 dB.
    explicit AudioMixer(int output_rate = DEFAULT_RATE);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int output_rate() const;

    // ---- Buses, from the game thread. Bus 0 is Master, which sends nowhere. ----
    int bus_count() const;
    int bus_index(std::string_view name) const;  // -1 when there is none of that name
    // Empty for an index out of range.
    std::string_view bus_name(int bus) const;
    // Appended at the end, sending to Master, at 0 dB. -1 when the name is taken or the mixer
    // has no room left.
    int add_bus(std::string_view name);
    // Only to a bus before it, so that sound flows one way; false otherwise.
    bool set_bus_send(int bus, std::string_view target);
    int bus_send(int bus) const;  // -1 for Master and out of range
    // Minus infinity is silence. Changes glide over one block, so they do not click.
    void set_bus_volume_db(int bus, double db);
    double bus_volume_db(int bus) const;
    void set_bus_mute(int bus, bool mute);
    bool is_bus_mute(int bus) const;
    // Appended to the end of the bus's chain; false when the chain is full.
    bool add_bus_effect(int bus, const AudioEffectSettings& settings);
    int bus_effect_count(int bus) const;
    // Null for a slot out of range.
    const AudioEffectSettings* bus_effect(int bus, int slot) const;

    // ---- Mixing, from the one thread that mixes. ----
    // Fills frames × channels interleaved floats, every channel the same, each in -1..1.
    // Allocates nothing and takes no lock.
    void mix(float* out, int frames, int channels);
    // Frames mixed so far; any thread may ask.
    std::uint64_t mixed_frames() const;
    // A device sets this while its thread mixes. Until then a full command queue is emptied
    // on the game thread itself; after, the game thread waits briefly for room.
    void set_driven(bool driven);

private:
    friend class AudioPlayer;

    // The voice operations behind AudioPlayer; voice is always one it acquired.
    int _acquire_voice();  // -1 when every voice is taken
    void _release_voice(int voice);
    void _voice_set_bus(int voice, int bus);
    void _voice_set_stream(int voice, const std::shared_ptr<const AudioStream>& stream);
    void _voice_set_gain(int voice, double linear);
    void _voice_set_pitch(int voice, double pitch);
    // Returns the serial that _voice_playing compares against.
    std::uint32_t _voice_play(int voice, double from_source_samples);
    void _voice_stop(int voice);
    // False once the play with this serial has ended, been cut or been stopped.
    bool _voice_playing(int voice, std::uint32_t serial) const;

    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace zk
