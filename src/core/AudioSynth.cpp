/*
 * Computes each sound by adding tone() and noise() layers to a float buffer, filtering and echoing
 * the sum, bringing its level into range and converting it to 16-bit samples. make() finds a short
 * effect by name in EFFECTS, and these all end in finish_effect(). The loops take extra care that
 * their last sample leads into their first, and end in normalize(). Each recipe works on its own
 * buffers and its own generators with fixed seeds, so it gives the same sound on every run and can
 * run on a worker thread.
 */
#include "core/AudioSynth.h"

#include "engine/math/MathUtil.h"
#include "engine/os/Rng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace zk {
namespace {

using Buffer = AudioSynth::Buffer;
using Shape = AudioSynth::Shape;
using Tone = AudioSynth::Tone;
using Noise = AudioSynth::Noise;

// A double for the free functions here; inside the methods of AudioSynth the same name means the
// class's own constant.
constexpr double RATE = AudioSynth::RATE;

double time_of(int sample) { return sample / RATE; }

// Uniform in -1..1.
double signed_random(Rng& rng) { return rng.randf_range(-1.0, 1.0); }

// The phase counts cycles, not radians, and whole cycles drop out. At 2.25 the square gives 1, the
// saw -0.5 and the sine 1.
double waveform(Shape shape, double phase) {
    switch (shape) {
        case Shape::SQUARE: return frac(phase) < 0.5 ? 1.0 : -1.0;
        case Shape::SAW: return 2.0 * frac(phase) - 1.0;
        default: return std::sin(TAU * phase);
    }
}

// The samples of a layer from start for dur seconds, cut at the buffer's end: first and count.
std::pair<int, int> span_of(const Buffer& b, double start, double dur) {
    const int first = AudioSynth::sample_count(start);
    const int size = static_cast<int>(b.size());
    // A layer that starts past the end gets a count of 0 through the lower clamp. With 100 samples
    // in the buffer, a layer of 50 from sample 80 is cut to 20, and one from sample 120 adds
    // nothing.
    return {first, std::clamp(size - first, 0, AudioSynth::sample_count(dur))};
}

// The one-pole state a primed filter starts from: the buffer run through it once.
double primed_state(const Buffer& b, double alpha) {
    // The result is the state a filter has at the end of the buffer. Starting the real pass from
    // it treats the buffer as if it had just played once, so a loop gets no jump where it wraps
    // around.
    double y = 0.0;
    for (const double x : b) y += (x - y) * alpha;
    return y;
}

// A short layer built in a buffer of its own, added from start and cut at the end.
void add_buffer(Buffer& into, const Buffer& layer, double start) {
    const auto first = static_cast<std::size_t>(AudioSynth::sample_count(start));
    for (std::size_t i = 0; i < layer.size() && first + i < into.size(); ++i) into[first + i] += layer[i];
}

std::shared_ptr<const AudioStream> finish_effect(Buffer& b) {
    // Layers may add up to more than 1. The tanh curve bends such peaks below full scale, where
    // the clamp in to_pcm16() would cut them flat.
    AudioSynth::soft_clip(b, AudioSynth::EFFECT_DRIVE);
    return AudioSynth::to_stream(b, false);
}

// ---- Effects ----

std::shared_ptr<const AudioStream> click() {
    Buffer b = AudioSynth::buffer(0.08);
    AudioSynth::noise(b, {.start = 0.0, .dur = 0.02, .vol = 0.5, .decay = 90.0, .lowpass = 0.6, .seed = 1234});
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.06, .freq = 1250.0, .vol = 0.35, .decay = 60.0});
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> coin() {
    struct Partial {
        double freq, decay, vol;
    };
    constexpr std::array<Partial, 4> PARTIALS = {{{1568.0, 9.0, 0.34}, {2093.0, 13.0, 0.2}, {3136.0, 20.0, 0.12}, {4186.0, 28.0, 0.06}}};
    constexpr double SECOND_NOTE = 1.335;  // the second ring, a fourth up
    Buffer b = AudioSynth::buffer(0.7);
    for (const Partial& p : PARTIALS) {
        AudioSynth::tone(b, {.start = 0.0, .dur = 0.6, .freq = p.freq, .vol = p.vol, .decay = p.decay});
        // The first partial moves from 1568 Hz to about 2093 Hz, the pitch of the second partial
        // in the first ring.
        AudioSynth::tone(b, {.start = 0.075, .dur = 0.55, .freq = p.freq * SECOND_NOTE, .vol = p.vol * 0.9, .decay = p.decay});
    }
    AudioSynth::echo(b, 0.11, 0.5, 0.6);
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> checkpoint() {
    constexpr std::array<double, 3> NOTES = {784.0, 988.0, 1319.0};
    Buffer b = AudioSynth::buffer(0.9);
    // The slide is in Hz per second, so this sweep climbs from 500 Hz to 850 Hz in its 0.25 s.
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.25, .freq = 500.0, .vol = 0.2, .decay = 7.0, .slide = 1400.0});
    for (std::size_t i = 0; i < NOTES.size(); ++i) {
        // Notes start at 0.12, 0.21 and 0.30 s; the last one runs 0.6 s and so ends with the
        // buffer at 0.9 s.
        const double start = 0.12 + 0.09 * static_cast<double>(i);
        AudioSynth::tone(b, {.start = start, .dur = 0.6, .freq = NOTES[i], .vol = 0.26, .decay = 5.0});
        AudioSynth::tone(b, {.start = start, .dur = 0.4, .freq = 2.0 * NOTES[i], .vol = 0.08, .decay = 9.0});
    }
    AudioSynth::echo(b, 0.14, 0.45, 0.6);
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> land() {
    Buffer b = AudioSynth::buffer(0.45);
    // Falls from 85 Hz to 36 Hz over 0.35 s. The 1 ms attack keeps the start of the thump hard.
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.35, .freq = 85.0, .vol = 0.9, .decay = 13.0, .slide = -140.0, .attack = 0.001});
    AudioSynth::noise(b, {.start = 0.0, .dur = 0.3, .vol = 0.7, .decay = 14.0, .lowpass = 0.18, .seed = 77});
    AudioSynth::noise(b, {.start = 0.0, .dur = 0.1, .vol = 0.3, .decay = 40.0, .lowpass = 0.5, .seed = 78});
    AudioSynth::lowpass(b, 0.5);
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> crash() {
    struct Ring {
        double freq, decay;
    };
    constexpr std::array<Ring, 5> METAL = {{{196.0, 8.0}, {311.0, 9.0}, {523.0, 11.0}, {817.0, 13.0}, {1290.0, 17.0}}};
    Buffer b = AudioSynth::buffer(1.1);
    AudioSynth::noise(b, {.start = 0.0, .dur = 0.9, .vol = 0.9, .decay = 5.5, .lowpass = 0.33, .seed = 91});
    // The slide takes this from 60 Hz down to 39 Hz.
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.6, .freq = 60.0, .vol = 0.9, .decay = 7.0, .slide = -35.0, .attack = 0.001});
    for (const Ring& r : METAL) {
        AudioSynth::tone(b, {.start = 0.01, .dur = 0.8, .freq = r.freq, .vol = 0.16, .decay = r.decay, .shape = Shape::SQUARE});
    }
    AudioSynth::noise(b, {.start = 0.08, .dur = 0.5, .vol = 0.35, .decay = 9.0, .lowpass = 0.7, .seed = 92});
    AudioSynth::echo(b, 0.07, 0.35, 0.6);
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> win() {
    constexpr std::array<double, 4> NOTES = {523.25, 659.25, 783.99, 1046.5};
    Buffer b = AudioSynth::buffer(1.6);
    for (std::size_t i = 0; i < NOTES.size(); ++i) {
        const double start = 0.13 * static_cast<double>(i);
        AudioSynth::tone(b, {.start = start, .dur = 1.0, .freq = NOTES[i], .vol = 0.18, .decay = 3.0, .shape = Shape::SAW});
        AudioSynth::tone(b, {.start = start, .dur = 1.0, .freq = 2.0 * NOTES[i], .vol = 0.07, .decay = 4.0});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // The first three notes return together as a chord at 0.52 s, one step of 0.13 s after the
        // last single note at 0.39 s.
        AudioSynth::tone(b, {.start = 0.52, .dur = 1.0, .freq = NOTES[i], .vol = 0.12, .decay = 2.2, .shape = Shape::SAW});
    }
    AudioSynth::lowpass(b, 0.42);
    AudioSynth::echo(b, 0.16, 0.5, 0.6);
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> lose() {
    constexpr std::array<double, 3> NOTES = {392.0, 349.2, 261.6};
    Buffer b = AudioSynth::buffer(1.2);
    for (std::size_t i = 0; i < NOTES.size(); ++i) {
        AudioSynth::tone(b, {.start = 0.24 * static_cast<double>(i), .dur = 0.7, .freq = NOTES[i], .vol = 0.22, .decay = 4.0,
                             .shape = Shape::SQUARE});
    }
    // Applied to the finished sum, this dulls the hard edges of the square waves; the echo then
    // repeats the already softened sound.
    AudioSynth::lowpass(b, 0.2);
    AudioSynth::echo(b, 0.12, 0.4, 0.5);
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> beep() {
    Buffer b = AudioSynth::buffer(0.22);
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.2, .freq = 660.0, .vol = 0.4, .decay = 9.0});
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.2, .freq = 1320.0, .vol = 0.12, .decay = 12.0});
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> go() {
    Buffer b = AudioSynth::buffer(0.7);
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.6, .freq = 990.0, .vol = 0.35, .decay = 4.0, .shape = Shape::SQUARE});
    AudioSynth::tone(b, {.start = 0.0, .dur = 0.6, .freq = 1980.0, .vol = 0.14, .decay = 5.0});
    AudioSynth::lowpass(b, 0.5);
    AudioSynth::echo(b, 0.1, 0.4, 0.5);
    return finish_effect(b);
}

std::shared_ptr<const AudioStream> splash() {
    constexpr int DROPLETS = 7;
    Buffer b = AudioSynth::buffer(0.7);
    AudioSynth::noise(b, {.start = 0.0, .dur = 0.6, .vol = 1.0, .decay = 6.0, .lowpass = 0.45, .seed = 55});
    // Must come before the droplets: the filter works on the whole buffer and would thin their
    // tones too.
    AudioSynth::highpass(b, 0.12);
    // The fixed seed gives the same seven droplets each time. The latest can start at 0.35 s and
    // lasts 0.12 s, well inside the buffer.
    Rng rng(5);
    for (int i = 0; i < DROPLETS; ++i) {
        // Drawn in this order for every droplet: the sound depends on it.
        const double start = rng.randf_range(0.02, 0.35);
        const double freq = rng.randf_range(500.0, 1500.0);
        const double slide = rng.randf_range(300.0, 900.0);
        AudioSynth::tone(b, {.start = start, .dur = 0.12, .freq = freq, .vol = 0.12, .decay = 28.0, .slide = slide});
    }
    return finish_effect(b);
}

using Recipe = std::shared_ptr<const AudioStream> (*)();
// Ties a name to the function that builds the sound, so that make() needs no chain of comparisons.
struct NamedRecipe {
    std::string_view name;
    Recipe make;
};
// A new effect needs its entry here and its name in AudioManager::SFX_NAMES, since the manager
// synthesises only the names listed there.
constexpr std::array<NamedRecipe, 10> EFFECTS = {{{"click", click},
                                                  {"coin", coin},
                                                  {"checkpoint", checkpoint},
                                                  {"land", land},
                                                  {"crash", crash},
                                                  {"win", win},
                                                  {"lose", lose},
                                                  {"beep", beep},
                                                  {"go", go},
                                                  {"splash", splash}}};

// ---- Loops ----

// Noise that joins its end to its start: the loop takes the first `loop_samples` of a longer run
// and fades that run's continuation into its first `fade` samples.
std::shared_ptr<const AudioStream> seamless_noise(int loop_samples, int fade, double lowpass, std::uint64_t seed,
                                                  double highpass, double peak) {
    // fade must not exceed loop_samples, because the crossfade below writes to the first fade
    // samples of the loop.
    const int raw_samples = loop_samples + fade;
    Buffer raw(static_cast<std::size_t>(raw_samples), 0.0f);
    // A span one sample longer than the buffer, cut at its end: the whole length however the
    // seconds round.
    AudioSynth::noise(raw, {.start = 0.0, .dur = time_of(raw_samples + 1), .vol = 1.0, .decay = 0.0, .lowpass = lowpass, .seed = seed});
    // Filtering the longer run before the crossfade treats the start and the continuation as one
    // signal, so they still fit together when mixed.
    if (highpass > 0.0) AudioSynth::highpass(raw, highpass, true);
    Buffer loop(raw.begin(), raw.begin() + loop_samples);
    for (int i = 0; i < fade; ++i) {
        // At i = 0 the loop holds raw[loop_samples], the very sample that follows its last one, so
        // wrapping around is as smooth as the raw noise. With a fade of 2400, sample 600 is a
        // quarter start and three quarters continuation. From sample fade on, the raw run is used
        // unchanged.
        const double k = static_cast<double>(i) / fade;
        const auto at = static_cast<std::size_t>(i);
        const double start = raw[at];
        const double continuation = raw[static_cast<std::size_t>(loop_samples + i)];
        loop[at] = static_cast<float>(start * k + continuation * (1.0 - k));
    }
    // Comes after the crossfade, since mixing two unrelated stretches of noise changes the peak.
    AudioSynth::normalize(loop, peak);
    return AudioSynth::to_stream(loop, true);
}

// ---- Music ----

struct Bar {
    // In Hz, as is the triad. harmony() plays the root as the bass line and the triad both as a
    // held chord and as an arpeggio.
    double root;
    std::array<double, 3> triad;
};
constexpr std::array<Bar, 4> BARS = {{{110.0, {220.0, 261.63, 329.63}},
                                      {87.31, {174.61, 220.0, 261.63}},
                                      {130.81, {261.63, 329.63, 392.0}},
                                      {98.0, {196.0, 246.94, 293.66}}}};
// 128 beats a minute make a beat 0.46875 s, a bar 1.875 s and the four bars 7.5 s.
constexpr double BEAT = 60.0 / 128.0;  // s
constexpr double BAR = 4.0 * BEAT;
constexpr int EIGHTHS = 8;
// Indices into a bar's triad, one for each eighth note, so the values must stay within 0 to 2.
constexpr std::array<int, EIGHTHS> ARPEGGIO = {0, 1, 2, 1, 2, 1, 0, 2};
constexpr int MUSIC_FADE = 400;  // samples at the end fading to silence

// Adds one bar of drums from t0: a kick on all four beats, a snare on the second and fourth, and a
// hi-hat on every eighth. The kick gets its punch from the slide, which drops it from 150 Hz to
// about 36 Hz in 0.22 s.
void drums(Buffer& b, int c, double t0) {
    for (int beat = 0; beat < 4; ++beat) {
        const double at = t0 + beat * BEAT;
        AudioSynth::tone(b, {.start = at, .dur = 0.22, .freq = 150.0, .vol = 0.75, .decay = 20.0, .slide = -520.0, .attack = 0.001});
        if (beat % 2 == 1) {
            // Gives every snare hit its own noise: the first bar uses seeds 12 and 14, the next 16
            // and 18.
            const auto seed = static_cast<std::uint64_t>(11 + 4 * c + beat);
            AudioSynth::noise(b, {.start = at, .dur = 0.18, .vol = 0.4, .decay = 20.0, .lowpass = 0.5, .seed = seed});
            AudioSynth::tone(b, {.start = at, .dur = 0.12, .freq = 190.0, .vol = 0.2, .decay = 25.0});
        }
    }
    for (int e = 0; e < EIGHTHS; ++e) {
        // The eighths between the beats are louder and die away more slowly than those on the
        // beats.
        const bool open = e % 2 == 1;
        // Built apart from the mix because highpass() filters a whole buffer, and on b it would
        // strip the kick and the bass.
        Buffer hat = AudioSynth::buffer(0.06);
        AudioSynth::noise(hat, {.start = 0.0, .dur = 0.06, .vol = open ? 0.22 : 0.12, .decay = open ? 55.0 : 90.0, .lowpass = 0.95,
                                .seed = static_cast<std::uint64_t>(31 + e)});
        AudioSynth::highpass(hat, 0.5);
        add_buffer(b, hat, t0 + e * BEAT / 2.0);
    }
}

// Adds one bar of bass, held chord and arpeggio from t0. All three only add to the buffer, so
// their order does not matter to the music.
void harmony(Buffer& b, const Bar& bar, double t0) {
    for (int e = 0; e < EIGHTHS; ++e) {
        const double at = t0 + e * BEAT / 2.0;
        // The fourth and eighth bass notes jump up an octave.
        const double octave = (e == 3 || e == 7) ? 2.0 : 1.0;
        AudioSynth::tone(b, {.start = at, .dur = 0.45 * BEAT, .freq = bar.root * octave, .vol = 0.2, .decay = 7.0, .shape = Shape::SAW,
                             .attack = 0.004});
    }
    for (const double f : bar.triad) {
        AudioSynth::tone(b, {.start = t0, .dur = BAR - 0.05, .freq = f / 2.0, .vol = 0.045, .decay = 0.45, .shape = Shape::SAW, .attack = 0.25});
        // A second saw slightly sharper than the one above: for 220 Hz the pair is 110 and 110.66
        // Hz, and their slow beating makes the chord sound wider. Both fade in over 0.25 s.
        AudioSynth::tone(b, {.start = t0, .dur = BAR - 0.05, .freq = f * 0.503, .vol = 0.04, .decay = 0.45, .shape = Shape::SAW, .attack = 0.25});
    }
    for (int s = 0; s < EIGHTHS; ++s) {
        const double octave = (s == 2 || s == 6) ? 2.0 : 1.0;
        // The third and seventh notes sound an octave higher. In the first bar the third is triad
        // note 2, so 329.63 Hz becomes 659.26 Hz.
        AudioSynth::tone(b, {.start = t0 + s * BEAT / 2.0, .dur = BEAT / 2.0, .freq = bar.triad[static_cast<std::size_t>(ARPEGGIO[static_cast<std::size_t>(s)])] * octave,
                             .vol = 0.075, .decay = 8.0, .shape = Shape::SQUARE});
    }
}

}  // namespace

// ---- Building blocks ----

int AudioSynth::sample_count(double seconds) { return std::max(0, static_cast<int>(seconds * RATE)); }

// Starts out silent, which the layers rely on because they only add. The length is rounded down to
// whole samples.
AudioSynth::Buffer AudioSynth::buffer(double seconds) {
    return Buffer(static_cast<std::size_t>(sample_count(seconds)), 0.0f);
}

// Adds to what the buffer already holds, so layers can be stacked in one buffer. Time, and with it
// the envelope and the slide, counts from the start of the layer and not of the buffer.
void AudioSynth::tone(Buffer& b, const Tone& t) {
    const auto [first, count] = span_of(b, t.start, t.dur);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double time = time_of(i);
        // The phase is summed sample by sample, as freq * time would give the wrong pitch once the
        // frequency slides.
        phase += (t.freq + t.slide * time) / RATE;
        // The decay runs from the first sample, also during the attack. With an attack of 0.25 s
        // and a decay of 0.45, the level at 0.125 s is 0.5 * 0.945, about 0.47.
        const double envelope = std::exp(-t.decay * time) * std::min(1.0, time / t.attack);
        b[static_cast<std::size_t>(first + i)] += static_cast<float>(waveform(t.shape, phase) * t.vol * envelope);
    }
}

// Adds random samples smoothed by a one-pole low-pass. A smaller lowpass value gives a duller and
// also quieter noise, and a decay of 0 holds the level steady. One number is drawn per sample, so
// a layer cut short is the beginning of the full one.
void AudioSynth::noise(Buffer& b, const Noise& n) {
    const auto [first, count] = span_of(b, n.start, n.dur);
    Rng rng(n.seed);
    double y = 0.0;
    for (int i = 0; i < count; ++i) {
        y += (signed_random(rng) - y) * n.lowpass;
        b[static_cast<std::size_t>(first + i)] += static_cast<float>(y * n.vol * std::exp(-n.decay * time_of(i)));
    }
}

// Each output moves by the share alpha towards the input: with alpha 0.5 an input of 1, 1, 1 gives
// 0.5, 0.75, 0.875. An alpha of 1 changes nothing. Unprimed, the filter starts from silence, which
// suits effects; loops pass prime.
void AudioSynth::lowpass(Buffer& b, double alpha, bool prime) {
    double y = prime ? primed_state(b, alpha) : 0.0;
    for (float& x : b) {
        y += (static_cast<double>(x) - y) * alpha;
        x = static_cast<float>(y);
    }
}

// What the low-pass of the same alpha would remove: an input of 1, 1, 1 at alpha 0.5 leaves 0.5,
// 0.25, 0.125. A larger alpha therefore removes more of the low end.
void AudioSynth::highpass(Buffer& b, double alpha, bool prime) {
    double y = prime ? primed_state(b, alpha) : 0.0;
    for (float& x : b) {
        const double in = x;
        y += (in - y) * alpha;
        x = static_cast<float>(in - y);
    }
}

void AudioSynth::echo(Buffer& b, double delay, double feedback, double mix) {
    const auto d = static_cast<std::size_t>(sample_count(delay));
    const auto gain = static_cast<float>(feedback * mix);
    // Going forwards in place, this reads samples that already carry echoes, so one pass makes all
    // the repeats. Feedback 0.5 and mix 0.6 give 0.3, then 0.09, then 0.027 of the original. A
    // delay longer than the buffer does nothing, and the tail ends with the buffer.
    for (std::size_t i = d; i < b.size(); ++i) b[i] += b[i - d] * gain;
}

void AudioSynth::soft_clip(Buffer& b, double drive) {
    // A drive above 1 makes quiet parts louder while peaks stay below full scale: at 1.3, a sample
    // of 0.1 becomes about 0.13 and one of 1 about 0.86.
    for (float& x : b) x = static_cast<float>(std::tanh(drive * static_cast<double>(x)));
}

void AudioSynth::normalize(Buffer& b, double peak) {
    // Starting from the floor means a buffer quieter than it is divided by the floor, so near
    // silence is not blown up to full level.
    double m = NORMALIZE_FLOOR;
    for (const float x : b) m = std::max(m, static_cast<double>(std::fabs(x)));
    for (float& x : b) x = static_cast<float>(static_cast<double>(x) / m * peak);
}

std::vector<std::int16_t> AudioSynth::to_pcm16(const Buffer& b) {
    std::vector<std::int16_t> pcm(b.size());
    std::transform(b.begin(), b.end(), pcm.begin(), [](float x) {
        // Clamped before the cast, because converting a value that does not fit into 16 bits is
        // undefined. The fraction is dropped towards zero.
        return static_cast<std::int16_t>(std::clamp(static_cast<double>(x), -1.0, 1.0) * PCM_PEAK);
    });
    return pcm;
}

std::shared_ptr<const AudioStream> AudioSynth::to_stream(const Buffer& b, bool loop) {
    return std::make_shared<const AudioStream>(to_pcm16(b), RATE, loop);
}

// ---- Recipes ----

std::shared_ptr<const AudioStream> AudioSynth::make(std::string_view sound) {
    for (const NamedRecipe& r : EFFECTS) {
        if (r.name == sound) return r.make();
    }
    return nullptr;
}

std::shared_ptr<const AudioStream> AudioSynth::engine_loop() {
    // 50 firings a second, every other one weaker: a twin's uneven beat.
    constexpr int FIRINGS = 50;
    // 50 firings of 441 samples make 22050, one second. The even number of firings matters: the
    // last is weak and the first strong, so the beat keeps alternating across the loop point.
    constexpr int FIRING_SAMPLES = 441;
    constexpr double WEAK_FIRING = 0.72;
    Buffer b(static_cast<std::size_t>(FIRINGS * FIRING_SAMPLES), 0.0f);
    Rng rng(321);
    for (int k = 0; k < FIRINGS; ++k) {
        const double strength = k % 2 == 0 ? 1.0 : WEAK_FIRING;
        for (int i = 0; i < FIRING_SAMPLES; ++i) {
            // Starts again at 0 for each firing, so every burst has the same tones, while the
            // generator runs on and gives each its own noise.
            const double t = time_of(i);
            const double r = signed_random(rng);
            // The higher parts decay faster, so a burst starts bright and ends as a low thud.
            const double v = 0.85 * std::sin(TAU * 92.0 * t) * std::exp(-52.0 * t) +
                             0.4 * std::sin(TAU * 184.0 * t) * std::exp(-85.0 * t) +
                             0.28 * (2.0 * frac(380.0 * t) - 1.0) * std::exp(-130.0 * t) + 0.22 * r * std::exp(-230.0 * t);
            b[static_cast<std::size_t>(k * FIRING_SAMPLES + i)] = static_cast<float>(strength * v);
        }
    }
    // Primed, so that the first firing is filtered as if it followed the last.
    lowpass(b, 0.55, true);
    normalize(b, 0.7);
    return to_stream(b, true);
}

std::shared_ptr<const AudioStream> AudioSynth::engine_high_loop() {
    // Periods that divide one second, so the second loops without a seam.
    constexpr int SAW_150HZ = 147;
    // 147 samples fit 150 times into 22050, 98 fit 225 times and 441 fit 50 times. A period that
    // leaves a remainder would click at the loop point.
    constexpr int SAW_225HZ = 98;
    constexpr int AM_50HZ = 441;
    Buffer b(static_cast<std::size_t>(RATE), 0.0f);
    for (int i = 0; i < RATE; ++i) {
        // Taking the remainder of the sample number keeps the wave exactly periodic, with no
        // rounding error building up over the second.
        const double s1 = 2.0 * (i % SAW_150HZ) / SAW_150HZ - 1.0;
        const double s2 = 2.0 * (i % SAW_225HZ) / SAW_225HZ - 1.0;
        // Swings the level between 0.3 and 1, fifty times a second like the firings of
        // engine_loop().
        const double am = 0.65 + 0.35 * std::sin(TAU * (i % AM_50HZ) / AM_50HZ);
        b[static_cast<std::size_t>(i)] = static_cast<float>((0.6 * s1 + 0.35 * s2) * am);
    }
    lowpass(b, 0.3, true);
    normalize(b, 0.55);
    return to_stream(b, true);
}

std::shared_ptr<const AudioStream> AudioSynth::dirt_loop() {
    // The high-pass of 0.06 takes the lowest rumble out of fairly bright noise.
    return seamless_noise(sample_count(1.6), 2400, 0.5, 404, 0.06, 0.6);
}

std::shared_ptr<const AudioStream> AudioSynth::wind_loop() {
    // The low-pass of 0.07 makes this far duller than the dirt; a high-pass of 0 skips that
    // filter.
    return seamless_noise(sample_count(2.0), 3000, 0.07, 606, 0.0, 0.7);
}

std::shared_ptr<const AudioStream> AudioSynth::music_loop() {
    Buffer b = buffer(BARS.size() * BAR);
    for (std::size_t c = 0; c < BARS.size(); ++c) {
        const double t0 = static_cast<double>(c) * BAR;
        drums(b, static_cast<int>(c), t0);
        harmony(b, BARS[c], t0);
    }
    lowpass(b, 0.45);
    // Three quarters of a beat is about 0.35 s, so the repeats fall between the eighth notes.
    // Their gain is 0.2.
    echo(b, 0.75 * BEAT, 0.4, 0.5);
    soft_clip(b, 1.3);
    // After the soft clip, whose output level depends on how loud the mix was; this sets the final
    // peak.
    normalize(b, 0.85);
    const int n = static_cast<int>(b.size());
    for (int i = 0; i < std::min(MUSIC_FADE, n); ++i) {
        // Counts back from the end: the last sample is multiplied by 0, the one before by 1/400.
        // The music thus reaches silence before it starts over, with no click from notes cut off
        // there.
        b[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / MUSIC_FADE;
    }
    return to_stream(b, true);
}

}  // namespace zk
