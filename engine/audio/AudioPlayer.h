// One voice of a mixer, held by whoever plays through it: a stream on a bus at a volume in dB and
// a pitch that is a playback-rate factor (2 plays twice as fast and an octave up). Freeing the
// player stops its sound with a short fade and gives the voice back. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class AudioMixer;
class AudioStream;

class AudioPlayer {
public:
    static constexpr double MIN_PITCH = 0.01;

    // On the named bus, or on Master when the mixer has none of that name. A mixer with every
    // voice taken gives a player that stays silent (has_voice() false).
    AudioPlayer(std::shared_ptr<AudioMixer> mixer, std::string_view bus);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    bool has_voice() const { return _voice >= 0; }

    // Stops what was sounding.
    void set_stream(std::shared_ptr<const AudioStream> stream);
    const std::shared_ptr<const AudioStream>& stream() const { return _stream; }
    void set_bus(std::string_view bus);
    const std::string& bus() const { return _bus; }
    void set_volume_db(double db);
    double volume_db() const { return _volume_db; }
    // Clamped to MIN_PITCH and above.
    void set_pitch_scale(double pitch);
    double pitch_scale() const { return _pitch; }

    // From the given time into the stream; a sound still sounding is cut (with its fade).
    void play(double from_seconds = 0.0);
    void stop();
    // From play until stop, a cut, or the end of a one-shot stream as the mixer reaches it.
    bool is_playing() const;

private:
    std::shared_ptr<AudioMixer> _mixer;
    int _voice = -1;
    std::shared_ptr<const AudioStream> _stream;
    std::string _bus;
    double _volume_db = 0.0;
    double _pitch = 1.0;
    std::uint32_t _serial = 0;  // of the last play; 0 before the first
    bool _stopped = true;
};

}  // namespace zk
