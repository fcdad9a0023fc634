// What one synthesised sound measures: length, peak and RMS against full scale (a float of 1,
// 32000 in the stream), samples that reached the clamp, and for a loop the jump at its seam
// beside the largest jump inside it. Also the table the sound report prints.
#pragma once

#include "engine/audio/AudioStream.h"

#include <string>
#include <vector>

namespace zk {

struct SoundFigures {
    std::string name;
    int samples = 0;
    double seconds = 0.0;
    double peak_db = 0.0;  // dBFS
    double rms_db = 0.0;   // dBFS
    int clipped = 0;       // samples at the clamp
    bool loop = false;
    int seam_jump = 0;     // loops: |first - last|
    int largest_step = 0;  // loops: the largest |next - this| inside

    static SoundFigures measure(std::string name, const AudioStream& stream);
    // A Markdown table, one row per sound.
    static std::string table(const std::vector<SoundFigures>& rows);
};

}  // namespace zk
