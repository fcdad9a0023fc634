// A room reverb: eight damped feedback combs in parallel, then four all-pass diffusers in a row
// (the classic Schroeder-Moorer layout), its tail mixed with the dry sound.
#pragma once

#include "engine/audio/AudioEffect.h"

#include <array>
#include <vector>

namespace zk {

struct ReverbSettings {
    double room_size = 0.8;  // 0..1: how long the tail rings
    double damping = 0.5;    // 0..1: how fast its highs die away
    double wet = 0.5;        // level of the reverberated sound
    double dry = 1.0;        // level of the sound as it came
};

class Reverb final : public AudioEffect {
public:
    Reverb(const ReverbSettings& settings, int rate);
    void process(float* samples, int frames) override;

private:
    struct Comb {
        std::vector<float> line;
        int pos = 0;
        float low = 0.0f;  // the damping low-pass inside the loop
    };
    struct Allpass {
        std::vector<float> line;
        int pos = 0;
    };

    std::array<Comb, 8> _combs;
    std::array<Allpass, 4> _allpasses;
    float _feedback;
    float _damping;
    float _wet;
    float _dry;
};

}  // namespace zk
