/*
 * Reduces a stream's samples to level and jump figures in one pass, then lays rows of such figures
 * out as Markdown. Measuring fills a row completely and the table only formats it, so rows appear
 * in the order the caller gathered them.
 */
#include "tools/sound_report/SoundFigures.h"

#include "core/AudioSynth.h"
#include "core/Log.h"
#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zk {

SoundFigures SoundFigures::measure(std::string name, const AudioStream& stream) {
    SoundFigures f;
    f.name = std::move(name);
    const std::vector<std::int16_t>& s = stream.samples();
    f.samples = stream.frame_count();
    f.seconds = stream.length();
    f.loop = stream.loop();
    int peak = 0;
    double square = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Widening to int first lets -32768 give 32768, which 16 bits cannot hold.
        const int v = std::abs(static_cast<int>(s[i]));
        peak = std::max(peak, v);
        square += static_cast<double>(v) * v;
        if (v >= static_cast<int>(AudioSynth::PCM_PEAK)) ++f.clipped;
        if (i > 0) f.largest_step = std::max(f.largest_step, std::abs(s[i] - s[i - 1]));
    }
    f.peak_db = linear_to_db(peak / AudioSynth::PCM_PEAK);
    // An empty stream has no mean to divide by, so it goes in as level 0, just as its peak does.
    f.rms_db = linear_to_db(s.empty() ? 0.0 : std::sqrt(square / static_cast<double>(s.size())) / AudioSynth::PCM_PEAK);
    f.seam_jump = s.empty() ? 0 : std::abs(s.front() - s.back());
    // A sound played once still keeps its seam_jump; table leaves that cell blank.
    if (!f.loop) f.largest_step = 0;
    return f;
}

std::string SoundFigures::table(const std::vector<SoundFigures>& rows) {
    std::string out = "| sound | kind | samples | length (s) | peak (dBFS) | RMS (dBFS) | clipped | seam / largest step |\n"
                      "|---|---|---:|---:|---:|---:|---:|---|\n";
    for (const SoundFigures& f : rows) {
        const std::string seam = f.loop ? Log::fmt("%d / %d", f.seam_jump, f.largest_step) : "";
        out += Log::fmt("| %s | %s | %d | %.3f | %.2f | %.2f | %d | %s |\n", f.name.c_str(), f.loop ? "loop" : "once", f.samples,
                        f.seconds, f.peak_db, f.rms_db, f.clipped, seam.c_str());
    }
    return out;
}

}  // namespace zk
