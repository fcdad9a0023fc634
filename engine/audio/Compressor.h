// A feed-forward compressor: above the threshold, the level follows the input only by 1 / ratio.
// The level is the input's peak envelope, rising at the attack and falling at the release.
#pragma once

#include "engine/audio/AudioEffect.h"

namespace zk {

struct CompressorSettings {
    double threshold_db = 0.0;
    double ratio = 4.0;  // 1 leaves the sound alone
    double attack_ms = 5.0;
    double release_ms = 250.0;
    double gain_db = 0.0;  // make-up gain after the compression
};

class Compressor final : public AudioEffect {
public:
    Compressor(const CompressorSettings& settings, int rate);
    void process(float* samples, int frames) override;

    // The gain reduction of the last sample processed, dB (0 or less).
    double reduction_db() const { return _reduction_db; }

private:
    float _threshold;  // linear
    double _threshold_db;
    double _slope;  // dB of reduction per dB above the threshold
    float _attack;
    float _release;
    float _makeup;
    float _envelope = 0.0f;
    double _reduction_db = 0.0;
};

}  // namespace zk
