/*
 * Takes over the sample vector and raises a rate below 1 to 1, so length() never divides by zero.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <utility>

namespace zk {

AudioStream::AudioStream(std::vector<std::int16_t> samples, int rate, bool loop)
    : _samples(std::move(samples)), _rate(std::max(rate, 1)), _loop(loop) {}

double AudioStream::length() const { return static_cast<double>(_samples.size()) / _rate; }

}  // namespace zk
