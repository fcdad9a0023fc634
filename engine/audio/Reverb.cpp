#include "engine/audio/Reverb.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so that the echoes never line up.
constexpr std::array<int, 8> COMB_TUNING = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> ALLPASS_TUNING = {556, 441, 341, 225};
constexpr double TUNING_RATE = 44100.0;
// Room size 0..1 maps onto comb feedback 0.7..0.98: below it there is no room, above it rings
// for ever.
constexpr double FEEDBACK_MIN = 0.7;
constexpr double FEEDBACK_SPAN = 0.28;
constexpr double DAMPING_SCALE = 0.4;
constexpr float INPUT_GAIN = 0.015f;  // eight combs summed stay in range
constexpr float WET_SCALE = 3.0f;     // brings the tail back to the level of the input
constexpr float ALLPASS_FEEDBACK = 0.5f;
// A decaying tail below this is flushed to zero: denormal floats are slow on many CPUs.
constexpr float DENORMAL_FLOOR = 1e-20f;

std::vector<float> delay_line(int tuning, int rate) {
    const int length = std::max(1, static_cast<int>(std::lround(tuning * rate / TUNING_RATE)));
    return std::vector<float>(static_cast<std::size_t>(length), 0.0f);
}

}  // namespace

Reverb::Reverb(const ReverbSettings& settings, int rate)
    : _feedback(static_cast<float>(FEEDBACK_MIN + FEEDBACK_SPAN * clampd(settings.room_size, 0.0, 1.0))),
      _damping(static_cast<float>(DAMPING_SCALE * clampd(settings.damping, 0.0, 1.0))),
      _wet(static_cast<float>(std::max(settings.wet, 0.0)) * WET_SCALE),
      _dry(static_cast<float>(std::max(settings.dry, 0.0))) {
    for (std::size_t i = 0; i < _combs.size(); ++i) _combs[i].line = delay_line(COMB_TUNING[i], rate);
    for (std::size_t i = 0; i < _allpasses.size(); ++i) _allpasses[i].line = delay_line(ALLPASS_TUNING[i], rate);
}

void Reverb::process(float* samples, int frames) {
    for (int n = 0; n < frames; ++n) {
        const float in = samples[n] * INPUT_GAIN;
        float out = 0.0f;
        for (Comb& c : _combs) {
            const float delayed = c.line[static_cast<std::size_t>(c.pos)];
            c.low = delayed * (1.0f - _damping) + c.low * _damping;
            if (std::fabs(c.low) < DENORMAL_FLOOR) c.low = 0.0f;
            c.line[static_cast<std::size_t>(c.pos)] = in + c.low * _feedback;
            if (++c.pos == static_cast<int>(c.line.size())) c.pos = 0;
            out += delayed;
        }
        for (Allpass& a : _allpasses) {
            const float delayed = a.line[static_cast<std::size_t>(a.pos)];
            a.line[static_cast<std::size_t>(a.pos)] = out + delayed * ALLPASS_FEEDBACK;
            if (++a.pos == static_cast<int>(a.line.size())) a.pos = 0;
            out = delayed - out;
        }
        samples[n] = samples[n] * _dry + out * _wet;
    }
}

}  // namespace zk
