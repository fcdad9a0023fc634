/*
 * Builds the running effect for whichever settings the variant holds: std::visit selects the
 * matching make overload, so a new kind of settings needs its own overload here before it
 * compiles.
 */
#include "engine/audio/AudioEffectSettings.h"

namespace zk {
namespace {

std::unique_ptr<AudioEffect> make(const ReverbSettings& s, int rate) { return std::make_unique<Reverb>(s, rate); }
std::unique_ptr<AudioEffect> make(const CompressorSettings& s, int rate) {
    return std::make_unique<Compressor>(s, rate);
}
std::unique_ptr<AudioEffect> make(const LimiterSettings& s, int rate) { return std::make_unique<Limiter>(s, rate); }

}  // namespace

std::unique_ptr<AudioEffect> make_audio_effect(const AudioEffectSettings& settings, int rate) {
    return std::visit([rate](const auto& s) { return make(s, rate); }, settings);
}

}  // namespace zk
