/*
 * Opens SDL's audio output paused and answers its callback from a mixer. open asks for a format,
 * then keeps the rate, channel count and buffer size that came back. start stores the mixer, marks
 * it driven and unpauses, in that order, because _fill uses the mixer without checking it. On the
 * way down the device closes first, so the callback has ended before the mixer is let go.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixer.h"

#include <cstring>
#include <utility>

namespace zk {
namespace {

void set_error(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        set_error(error, std::string("no audio driver: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, NO_OUTPUT_DRIVER) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        set_error(error, "no audio output (the dummy driver)");
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->_driver = driver;
    SDL_AudioSpec want{};
    want.freq = PREFERRED_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = PREFERRED_CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = &AudioDevice::_fill;
    // The callback keeps this raw address; returning the unique_ptr moves ownership, not the
    // object.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // SDL converts the float format where the hardware wants another; rate and channels we take
    // as the device has them and mix for them ourselves.
    device->_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device->_id == 0) {
        set_error(error, std::string("the audio device would not open: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->_rate = have.freq;
    device->_channels = have.channels;
    device->_buffer_frames = have.samples;
    return device;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(_id);
    if (_mixer) _mixer->set_driven(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::start(std::shared_ptr<AudioMixer> mixer) {
    if (_mixer || !mixer) return;
    _mixer = std::move(mixer);
    // Before the unpause: once the callback can run, a full queue must no longer be drained by the
    // game thread.
    _mixer->set_driven(true);
    SDL_PauseAudioDevice(_id, 0);
}

void SDLCALL AudioDevice::_fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // Bytes to floats to frames: 4096 bytes are 1024 floats, or 512 stereo frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / device->_channels;
    // Paused until start, so the mixer is there whenever SDL asks.
    device->_mixer->mix(out, frames, device->_channels);
}

}  // namespace zk
