/*
 * Follows the input's peak with an envelope and turns its excess over the threshold into a gain
 * for each sample. The envelope carries over between process() calls, so consecutive blocks must
 * be fed in order.
 */
#include "engine/audio/Compressor.h"

#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

constexpr double MIN_RATIO = 1.0;

// The one-pole coefficient that covers about 63% of a step in ms milliseconds.
float envelope_coefficient(double ms, int rate) {
    const double samples = std::max(ms, 0.0) * 0.001 * rate;
    // Under one sample the coefficient is 0, which makes the envelope jump straight to the level
    // and avoids dividing by zero.
    return samples < 1.0 ? 0.0f : static_cast<float>(std::exp(-1.0 / samples));
}

}  // namespace

Compressor::Compressor(const CompressorSettings& settings, int rate)
    : _threshold(static_cast<float>(db_to_linear(settings.threshold_db))),
      _threshold_db(settings.threshold_db),
      _slope(1.0 - 1.0 / std::max(settings.ratio, MIN_RATIO)),
      _attack(envelope_coefficient(settings.attack_ms, rate)),
      _release(envelope_coefficient(settings.release_ms, rate)),
      _makeup(static_cast<float>(db_to_linear(settings.gain_db))) {}

void Compressor::process(float* samples, int frames) {
    for (int n = 0; n < frames; ++n) {
        const float level = std::fabs(samples[n]);
        const float k = level > _envelope ? _attack : _release;
        _envelope = level + (_envelope - level) * k;
        float gain = _makeup;
        _reduction_db = 0.0;
        // Below the threshold nothing is computed: the quiet case costs no logarithm.
        if (_envelope > _threshold) {
            // With threshold -20 dB and ratio 4 the slope is 0.75, so an envelope at -8 dB gives
            // -9 dB of reduction.
            _reduction_db = -(linear_to_db(_envelope) - _threshold_db) * _slope;
            gain *= static_cast<float>(db_to_linear(_reduction_db));
        }
        samples[n] *= gain;
    }
}

}  // namespace zk
