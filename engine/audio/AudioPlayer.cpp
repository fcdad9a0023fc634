/*
 * Mirrors one player's settings into a mixer voice acquired at construction, keeping its own
 * copies so the getters work without a voice. After construction, calls into the mixer are guarded
 * by has_voice(), so a player that got none still stores what it is given. play() keeps the serial
 * the mixer returns, and is_playing() hands it back to ask about that particular play.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Decibels.h"

#include <algorithm>
#include <utility>

namespace zk {

AudioPlayer::AudioPlayer(std::shared_ptr<AudioMixer> mixer, std::string_view bus) : _mixer(std::move(mixer)) {
    if (_mixer) _voice = _mixer->_acquire_voice();
    set_bus(bus);
}

AudioPlayer::~AudioPlayer() {
    if (has_voice()) _mixer->_release_voice(_voice);
}

void AudioPlayer::set_stream(std::shared_ptr<const AudioStream> stream) {
    _stream = std::move(stream);
    _stopped = true;
    if (has_voice()) _mixer->_voice_set_stream(_voice, _stream);
}

void AudioPlayer::set_bus(std::string_view bus) {
    _bus = std::string(bus);
    // A negative index becomes bus 0, while bus() still returns the name as asked.
    if (has_voice()) _mixer->_voice_set_bus(_voice, std::max(_mixer->bus_index(bus), 0));
}

void AudioPlayer::set_volume_db(double db) {
    _volume_db = db;
    if (has_voice()) _mixer->_voice_set_gain(_voice, db_to_linear(db));
}

void AudioPlayer::set_pitch_scale(double pitch) {
    _pitch = std::max(pitch, MIN_PITCH);
    if (has_voice()) _mixer->_voice_set_pitch(_voice, _pitch);
}

void AudioPlayer::play(double from_seconds) {
    if (!has_voice()) return;
    // Seconds become a position in the stream's own samples: 0.5 s at 44100 Hz is 22050.
    const double from = _stream ? std::max(from_seconds, 0.0) * _stream->rate() : 0.0;
    _serial = _mixer->_voice_play(_voice, from);
    _stopped = false;
}

void AudioPlayer::stop() {
    _stopped = true;
    if (has_voice()) _mixer->_voice_stop(_voice);
}

bool AudioPlayer::is_playing() const {
    return has_voice() && !_stopped && _stream != nullptr && _mixer->_voice_playing(_voice, _serial);
}

}  // namespace zk
