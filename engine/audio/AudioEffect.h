// One stage of a bus's effect chain: made on the game thread with its settings, then run on the
// audio thread over blocks of mono samples in place. It allocates nothing while it runs.
#pragma once

namespace zk {

class AudioEffect {
public:
    virtual ~AudioEffect() = default;
    virtual void process(float* samples, int frames) = 0;
};

}  // namespace zk
