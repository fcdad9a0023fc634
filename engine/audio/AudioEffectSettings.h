// What a bus effect is, as a value: the settings of a reverb, a compressor or a limiter. The
// mixer keeps these for questions and builds the running effect from them.
#pragma once

#include "engine/audio/AudioEffect.h"
#include "engine/audio/Compressor.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Reverb.h"

#include <memory>
#include <variant>

namespace zk {

using AudioEffectSettings = std::variant<ReverbSettings, CompressorSettings, LimiterSettings>;

std::unique_ptr<AudioEffect> make_audio_effect(const AudioEffectSettings& settings, int rate);

}  // namespace zk
