// A finished sound in memory: mono 16-bit samples at their own rate, played once or looped
// forward over its whole length. Immutable once made, so the audio thread may read it freely.
#pragma once

#include <cstdint>
#include <vector>

namespace zk {

class AudioStream {
public:
    AudioStream(std::vector<std::int16_t> samples, int rate, bool loop);

    const std::vector<std::int16_t>& samples() const { return _samples; }
    int frame_count() const { return static_cast<int>(_samples.size()); }
    int rate() const { return _rate; }  // Hz
    bool loop() const { return _loop; }
    double length() const;  // s

private:
    std::vector<std::int16_t> _samples;
    int _rate;
    bool _loop;
};

}  // namespace zk
