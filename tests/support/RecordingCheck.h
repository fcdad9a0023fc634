// Measures what SDL's disk audio driver wrote (interleaved 32-bit floats, silence first until the
// mixer starts): where a known sound lies in it, found by cross-correlation with the sound
// itself; how loud a stretch is; and the longest run of digital silence. Header-only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace zk::test {

class RecordingCheck {
public:
    static constexpr double SILENCE = 1e-5;  // a sample this small is digital silence

    struct Match {
        double at = 0.0;           // s into the mixer's output where the sound lines up best
        double correlation = 0.0;  // -1..1, normalised
    };

    // The mixer's output, one channel: the file's last mixed_frames frames (what leads them is
    // the silence SDL played before the mixer started). Empty when the file is shorter.
    static std::optional<RecordingCheck> read(const std::string& path, int channels, int rate, std::uint64_t mixed_frames) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t frame_bytes = sizeof(float) * static_cast<std::size_t>(channels);
        const std::size_t frames = bytes.size() / frame_bytes;
        if (channels <= 0 || frames < mixed_frames) return std::nullopt;
        RecordingCheck r;
        r.rate = rate;
        r.lead_frames = frames - mixed_frames;
        r.samples.resize(mixed_frames);
        for (std::size_t i = 0; i < mixed_frames; ++i) {
            float x = 0.0f;
            std::copy_n(bytes.data() + (r.lead_frames + i) * frame_bytes, sizeof(float), reinterpret_cast<char*>(&x));
            r.samples[i] = x;
        }
        return r;
    }

    double seconds() const { return static_cast<double>(samples.size()) / rate; }

    // Mean square over [from, to) seconds.
    double power(double from, double to) const {
        const std::size_t a = index(from), b = std::max(index(to), a + 1);
        double e = 0.0;
        for (std::size_t i = a; i < b && i < samples.size(); ++i) {
            const double x = samples[i];
            e += x * x;
        }
        return e / static_cast<double>(b - a);
    }
    static double db(double power) { return 10.0 * std::log10(std::max(power, 1e-20)); }

    // A sound as the mixer plays it at this pitch and output rate (linear steps suffice to
    // recognise it), its first `seconds`.
    static std::vector<float> resampled(const std::vector<std::int16_t>& pcm, int source_rate, double pitch, int rate,
                                        double seconds) {
        std::vector<float> out;
        const double step = source_rate * pitch / rate;
        for (double pos = 0.0; pos + 1.0 < static_cast<double>(pcm.size()) && out.size() < static_cast<std::size_t>(seconds * rate); pos += step) {
            const auto i = static_cast<std::size_t>(pos);
            const double f = pos - static_cast<double>(i);
            out.push_back(static_cast<float>((pcm[i] * (1.0 - f) + pcm[i + 1] * f) / 32768.0));
        }
        return out;
    }

    // Where between `from` and `to` seconds the recording lines up best with the sound: the
    // normalised cross-correlation's peak. Whatever else sounds meanwhile only lowers the peak.
    Match match(const std::vector<float>& sound, double from, double to) const {
        double sound_energy = 0.0;
        for (const float x : sound) sound_energy += static_cast<double>(x) * static_cast<double>(x);
        Match best;
        for (std::size_t lag = index(from); lag <= index(to) && lag + sound.size() <= samples.size(); ++lag) {
            double dot = 0.0, energy = 0.0;
            for (std::size_t i = 0; i < sound.size(); ++i) {
                const double x = samples[lag + i];
                dot += x * static_cast<double>(sound[i]);
                energy += x * x;
            }
            const double c = dot / std::sqrt(std::max(energy * sound_energy, 1e-30));
            if (c > best.correlation) best = Match{static_cast<double>(lag) / rate, c};
        }
        return best;
    }

    // s: the longest run of digital silence within [from, to) seconds.
    double longest_silence(double from, double to) const {
        std::size_t run = 0, longest = 0;
        for (std::size_t i = index(from); i < index(to) && i < samples.size(); ++i) {
            run = std::fabs(static_cast<double>(samples[i])) < SILENCE ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return static_cast<double>(longest) / rate;
    }

    float peak() const {
        float p = 0.0f;
        for (const float x : samples) p = std::max(p, std::fabs(x));
        return p;
    }

    std::vector<float> samples;
    int rate = 0;
    std::size_t lead_frames = 0;

private:
    std::size_t index(double t) const { return static_cast<std::size_t>(std::max(t, 0.0) * rate); }
};

}  // namespace zk::test
