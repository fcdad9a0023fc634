// The system's sound output through SDL: its audio thread plays silence until a mixer is
// started on it, then pulls every block from that mixer, so the output ends with exactly the
// frames the mixer made. SDL's "dummy" driver plays into nothing, so it counts as no device.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace zk {

class AudioMixer;

class AudioDevice {
public:
    static constexpr int PREFERRED_RATE = 48000;
    static constexpr int PREFERRED_CHANNELS = 2;
    static constexpr int BUFFER_FRAMES = 512;  // about 11 ms at 48 kHz
    static constexpr const char* NO_OUTPUT_DRIVER = "dummy";

    // The default output in float samples, at the rate and channel count it prefers (48 kHz
    // stereo asked for), playing silence. Null, with the reason in *error, when there is none.
    static std::unique_ptr<AudioDevice> open(std::string* error = nullptr);
    // Closes the device, waiting for its audio thread to leave the mixer.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int rate() const { return _rate; }
    int channels() const { return _channels; }
    int buffer_frames() const { return _buffer_frames; }
    const std::string& driver() const { return _driver; }

    // Starts the audio thread mixing this mixer, which must mix at rate(); once only.
    void start(std::shared_ptr<AudioMixer> mixer);

private:
    AudioDevice() = default;
    static void SDLCALL _fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID _id = 0;
    int _rate = 0;
    int _channels = 0;
    int _buffer_frames = 0;
    std::string _driver;
    // Set before the thread starts and kept until it has stopped.
    std::shared_ptr<AudioMixer> _mixer;
};

}  // namespace zk
