// A peak limiter: no sample leaves above the ceiling. The gain drops at once to what the loudest
// sample needs and recovers over the release, so short peaks are caught without clipping.
#pragma once

#include "engine/audio/AudioEffect.h"

namespace zk {

struct LimiterSettings {
    double ceiling_db = -0.1;
    double release_ms = 50.0;
};

class Limiter final : public AudioEffect {
public:
    Limiter(const LimiterSettings& settings, int rate);
    void process(float* samples, int frames) override;

private:
    float _ceiling;  // linear
    float _release;
    float _gain = 1.0f;
};

}  // namespace zk
