/*
 * Scales each sample by a gain that persists between process() calls, so a recovery continues into
 * the next block.
 */
#include "engine/audio/Limiter.h"

#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace zk {

Limiter::Limiter(const LimiterSettings& settings, int rate)
    : _ceiling(static_cast<float>(db_to_linear(std::min(settings.ceiling_db, 0.0)))),
      _release(static_cast<float>(std::exp(-1.0 / std::max(settings.release_ms * 0.001 * rate, 1.0)))) {}

void Limiter::process(float* samples, int frames) {
    for (int n = 0; n < frames; ++n) {
        const float level = std::fabs(samples[n]);
        const float needed = level > _ceiling ? _ceiling / level : 1.0f;
        _gain = 1.0f - (1.0f - _gain) * _release;
        // Applied after the recovery step, so recovery cannot exceed what this sample needs:
        // ceiling 0.5 and level 2 allow 0.25.
        _gain = std::min(_gain, needed);
        samples[n] *= _gain;
    }
}

}  // namespace zk
