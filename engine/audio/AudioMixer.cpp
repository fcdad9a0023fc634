/*
 * Mixes mono 16-bit streams from voices into buses and the buses down to Master. The bus setters
 * update a game-side copy for queries and push a Command; the mixing state changes only when
 * commands are applied, at the start of a block or inside push while no device drives the mixer.
 * Streams and effects cross the queue as plain pointers, which stay valid because State owns them
 * until the mixer goes. The way back is through atomics: the last ended serial of each voice and
 * the count of mixed frames.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioStream.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/SpscQueue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace zk {
namespace {

constexpr std::size_t QUEUE_CAPACITY = 4096;
// How long the game thread waits for the audio thread to make room in a full queue before it
// drops the command; the audio thread empties it every block, so only a stalled device waits.
constexpr int FULL_QUEUE_WAIT_MS = 50;
// Brings 16-bit samples into -1..1: -32768 becomes exactly -1.
constexpr float PCM_SCALE = 1.0f / 32768.0f;
// Room for the streams a game plays, so that handing a new one to a voice does not allocate.
constexpr std::size_t STREAMS_RESERVED = 64;

struct Command {
    enum class Kind : std::uint8_t {
        BUS_ADD,
        BUS_SEND,
        BUS_GAIN,
        BUS_MUTE,
        BUS_EFFECT,
        VOICE_BUS,
        VOICE_STREAM,
        VOICE_GAIN,
        VOICE_PITCH,
        VOICE_PLAY,
        VOICE_STOP,
        VOICE_RELEASE,
    };
    Kind kind = Kind::BUS_ADD;
    int target = 0;       // the bus or voice
    int value = 0;        // a bus index, a flag or a serial
    double number = 0.0;  // a gain, a pitch or a start in source samples
    const AudioStream* stream = nullptr;
    AudioEffect* effect = nullptr;
};

// A stream being read: where, and how far each output frame moves it.
struct Playback {
    const AudioStream* stream = nullptr;
    double position = 0.0;  // source samples
    double step = 0.0;      // source samples per output frame
};

// The mixing thread's side of a bus. During a block the buffer gathers the voices and the buses
// that send here, then the effects and the gain work on it in place.
struct MixBus {
    bool active = false;
    int send = -1;
    float gain = 1.0f;  // where the last block ended
    float target = 1.0f;
    bool mute = false;
    std::array<AudioEffect*, AudioMixer::MAX_BUS_EFFECTS> effects{};
    int effect_count = 0;
    std::array<float, AudioMixer::BLOCK_FRAMES> buffer{};
};

// A voice can sound twice at once: main is the current play and tail the one that was cut. There
// is one tail, so a new cut takes the place of a fade still running.
struct MixVoice {
    const AudioStream* stream = nullptr;
    Playback main;
    bool playing = false;
    int bus = 0;
    float gain = 0.0f;  // where the last block ended
    float target = 1.0f;
    double pitch = 1.0;
    std::uint32_t serial = 0;
    // A cut sound fading out.
    Playback tail;
    float tail_gain = 0.0f;
    int tail_left = 0;  // frames
};

// The game thread's own copy of a bus, for its questions.
struct BusInfo {
    std::string name;
    int send = -1;
    double volume_db = 0.0;
    bool mute = false;
    std::vector<AudioEffectSettings> effects;
};

// Reads around the ends of a stream: a loop wraps, so in 100 samples index -1 gives sample 99, and
// a one-shot is silent outside its range. A loop needs a length above zero for the modulo.
float sample_at(const std::int16_t* s, int length, bool loop, long i) {
    if (loop) {
        i %= length;
        if (i < 0) i += length;
        return s[i];
    }
    return i >= 0 && i < length ? s[i] : 0.0f;
}

// Catmull-Rom through four neighbours: smooth enough that pitch changes and rates far from the
// source's add no audible grit, cheap enough for every voice of every block.
float interpolate(float xm1, float x0, float x1, float x2, float f) {
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * f + c2) * f + c1) * f + x0;
}

// Adds frames of p to acc with a gain gliding from g0 to g1; false once a one-shot has run out.
bool render(Playback& p, float* acc, int frames, float g0, float g1) {
    const AudioStream& stream = *p.stream;
    const std::int16_t* s = stream.samples().data();
    const int length = stream.frame_count();
    const bool loop = stream.loop();
    // An empty stream ends at once, even a looping one, which keeps the modulo and fmod below from
    // a zero length.
    if (length == 0) return false;
    // frames is at least 1 here: mix stops at 0, and render_voice fades a tail only while it has
    // frames left.
    const float dg = (g1 - g0) / static_cast<float>(frames);
    double pos = p.position;
    for (int n = 0; n < frames; ++n) {
        if (!loop && pos >= length) {
            p.position = pos;
            return false;
        }
        const long i = static_cast<long>(pos);
        const auto f = static_cast<float>(pos - static_cast<double>(i));
        float v;
        // All four neighbours lie inside the stream, so they are read directly; with 100 samples
        // that is i from 1 to 97. The first sample and the last two go through sample_at.
        if (i >= 1 && i + 2 < length) {
            v = interpolate(s[i - 1], s[i], s[i + 1], s[i + 2], f);
        } else {
            v = interpolate(sample_at(s, length, loop, i - 1), sample_at(s, length, loop, i),
                            sample_at(s, length, loop, i + 1), sample_at(s, length, loop, i + 2), f);
        }
        // The last frame stops one step short of g1, and the next block starts on it: from 0 to 1
        // over 512 frames, the last gain is 511/512.
        acc[n] += v * PCM_SCALE * (g0 + dg * static_cast<float>(n));
        pos += p.step;
        // One step can pass the end more than once in a short loop at a high pitch, which a single
        // subtraction would not cover: with length 10, position 25 becomes 5.
        if (loop && pos >= length) pos = std::fmod(pos, static_cast<double>(length));
    }
    p.position = pos;
    return true;
}

void apply_gain(float* samples, int frames, float g0, float g1) {
    const float dg = (g1 - g0) / static_cast<float>(frames);
    for (int n = 0; n < frames; ++n) samples[n] *= g0 + dg * static_cast<float>(n);
}

}  // namespace

struct AudioMixer::State {
    // At 48000 Hz the fade lasts 192 frames. The minimum of 1 matters because render_voice divides
    // by this count.
    explicit State(int output_rate)
        : rate(output_rate), declick_frames(std::max(1, static_cast<int>(DECLICK_TIME * output_rate))) {}

    // ---- Game thread ----
    void push(const Command& command);
    void drain();

    const int rate;
    const int declick_frames;
    std::vector<BusInfo> buses;
    std::vector<std::unique_ptr<AudioEffect>> effects;  // the mix holds plain pointers to these
    // Every stream a voice was ever given stays here until the mixer goes, so the audio thread
    // never reads one that was freed.
    std::vector<std::shared_ptr<const AudioStream>> streams;
    std::array<bool, MAX_VOICES> voice_taken{};
    // Kept when a voice is released, so the next owner carries on counting.
    std::array<std::uint32_t, MAX_VOICES> voice_serial{};
    std::atomic<bool> driven{false};
    bool warned_full = false;

    // ---- Shared ----
    SpscQueue<Command, QUEUE_CAPACITY> queue;
    std::array<std::atomic<std::uint32_t>, MAX_VOICES> finished{};  // the last serial that ended
    std::atomic<std::uint64_t> mixed{0};

    // ---- The mixing thread ----
    void apply(const Command& c);
    void cut(MixVoice& v);
    void mix_block(float* out, int frames, int channels);
    void render_voice(int index, int frames);

    std::array<MixBus, MAX_BUSES> mix_buses;
    std::array<MixVoice, MAX_VOICES> mix_voices;
    // One past the highest bus added; the mixing loops go no further.
    int mix_bus_count = 0;
};

// Runs on the game thread, the queue's one producer. Who may empty a full queue depends on driven:
// there must be a single consumer at a time, so with a device running this thread can only sleep
// and retry.
void AudioMixer::State::push(const Command& command) {
    if (queue.push(command)) return;
    if (!driven.load(std::memory_order_acquire)) {
        // Nobody else mixes, so this thread may take the commands itself.
        drain();
        queue.push(command);
        return;
    }
    for (int waited = 0; waited < FULL_QUEUE_WAIT_MS; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (queue.push(command)) return;
    }
    if (!warned_full) std::fprintf(stderr, "AudioMixer: the audio thread is stalled; commands are dropped\n");
    warned_full = true;
}

void AudioMixer::State::drain() {
    Command c;
    while (queue.pop(c)) apply(c);
}

// Hands the current play and its present gain to the tail, so the fade starts at the level last
// heard. The serial is reported as ended right away, while the fade is still sounding. A voice
// that is not playing is left alone, so a running fade carries on.
void AudioMixer::State::cut(MixVoice& v) {
    if (!v.playing) return;
    v.playing = false;
    v.tail = v.main;
    v.tail_gain = v.gain;
    v.tail_left = declick_frames;
    // The voice number comes from the address, so v must be an element of mix_voices and not a
    // copy.
    finished[static_cast<std::size_t>(&v - mix_voices.data())].store(v.serial, std::memory_order_release);
}

void AudioMixer::State::apply(const Command& c) {
    using K = Command::Kind;
    // Relies on the order of Kind: values up to BUS_EFFECT target a bus, later ones a voice. A new
    // bus command has to go before BUS_EFFECT, or target would index the wrong array.
    if (c.kind <= K::BUS_EFFECT) {
        MixBus& b = mix_buses[static_cast<std::size_t>(c.target)];
        switch (c.kind) {
            case K::BUS_ADD:
                b.active = true;
                b.send = c.value;
                mix_bus_count = std::max(mix_bus_count, c.target + 1);
                break;
            case K::BUS_SEND: b.send = c.value; break;
            case K::BUS_GAIN: b.target = static_cast<float>(c.number); break;
            case K::BUS_MUTE: b.mute = c.value != 0; break;
            // No bound is checked here; add_bus_effect refuses a full chain before it pushes.
            case K::BUS_EFFECT: b.effects[static_cast<std::size_t>(b.effect_count++)] = c.effect; break;
            default: break;
        }
        return;
    }
    MixVoice& v = mix_voices[static_cast<std::size_t>(c.target)];
    switch (c.kind) {
        case K::VOICE_BUS: v.bus = c.value; break;
        case K::VOICE_STREAM:
            // The tail holds its own stream pointer, so the old sound fades out from the old
            // stream while the voice already has the new one. Nothing plays from the new one until
            // VOICE_PLAY.
            cut(v);
            v.stream = c.stream;
            break;
        case K::VOICE_GAIN:
            v.target = static_cast<float>(c.number);
            // A silent voice has nothing to glide from and takes the gain at once; a playing one
            // reaches it over the next block.
            if (!v.playing) v.gain = v.target;
            break;
        case K::VOICE_PITCH: v.pitch = c.number; break;
        case K::VOICE_PLAY:
            cut(v);
            v.serial = static_cast<std::uint32_t>(c.value);
            // Without a stream there will be no ending to report later, so the play is marked as
            // ended now; otherwise _voice_playing would stay true for it.
            if (v.stream == nullptr) {
                finished[static_cast<std::size_t>(c.target)].store(v.serial, std::memory_order_release);
                break;
            }
            // The step is left at 0 because render_voice works it out before each block.
            v.main = Playback{v.stream, c.number, 0.0};
            v.playing = true;
            // A sound begins at its own volume; it has its own attack.
            v.gain = v.target;
            break;
        case K::VOICE_STOP: cut(v); break;
        case K::VOICE_RELEASE:
            cut(v);
            v.stream = nullptr;
            v.bus = 0;
            v.target = 1.0f;
            v.pitch = 1.0;
            break;
        default: break;
    }
}

void AudioMixer::State::render_voice(int index, int frames) {
    MixVoice& v = mix_voices[static_cast<std::size_t>(index)];
    // A voice whose bus number is past the last bus, or whose bus is not active, is heard on
    // Master.
    const int bus = v.bus < mix_bus_count && mix_buses[static_cast<std::size_t>(v.bus)].active ? v.bus : 0;
    float* acc = mix_buses[static_cast<std::size_t>(bus)].buffer.data();
    if (v.tail_left > 0) {
        const int n = std::min(frames, v.tail_left);
        // Gain lost per frame of the fade, so the level follows the frames left even when the fade
        // spans blocks: with 192 frames and blocks of 128, the first block goes from full to a
        // third, the second to zero in 64 frames.
        const float full = v.tail_gain / static_cast<float>(declick_frames);
        render(v.tail, acc, n, full * static_cast<float>(v.tail_left), full * static_cast<float>(v.tail_left - n));
        v.tail_left -= n;
    }
    if (!v.playing) return;
    // Worked out per block so that a pitch change takes hold in the next one: a 44100 Hz stream at
    // pitch 1 on a 48000 Hz output moves 0.91875 samples per frame, at pitch 2 twice that.
    v.main.step = v.main.stream->rate() * v.pitch / rate;
    if (!render(v.main, acc, frames, v.gain, v.target)) {
        v.playing = false;
        finished[static_cast<std::size_t>(index)].store(v.serial, std::memory_order_release);
    }
    v.gain = v.target;
}

// Commands come first, so a block sees one fixed set of settings. Buffers are cleared before
// voices add to them, and all voices are in before the first effect runs. frames must not exceed
// BLOCK_FRAMES, the size of each bus buffer.
void AudioMixer::State::mix_block(float* out, int frames, int channels) {
    drain();
    for (int b = 0; b < mix_bus_count; ++b) {
        std::fill_n(mix_buses[static_cast<std::size_t>(b)].buffer.begin(), frames, 0.0f);
    }
    for (int i = 0; i < MAX_VOICES; ++i) {
        const MixVoice& v = mix_voices[static_cast<std::size_t>(i)];
        if (v.playing || v.tail_left > 0) render_voice(i, frames);
    }
    // Every bus sends to one before it, so walking back to front finishes each before its target.
    for (int b = mix_bus_count - 1; b >= 0; --b) {
        MixBus& bus = mix_buses[static_cast<std::size_t>(b)];
        if (!bus.active) continue;
        float* samples = bus.buffer.data();
        for (int e = 0; e < bus.effect_count; ++e) bus.effects[static_cast<std::size_t>(e)]->process(samples, frames);
        // Mute glides to zero like a volume change and leaves the set volume untouched for
        // unmuting. The effects above still run on a muted bus, so their state keeps moving.
        const float target = bus.mute ? 0.0f : bus.target;
        apply_gain(samples, frames, bus.gain, target);
        bus.gain = target;
        // Master's send is -1, so it must leave before that is used as an index.
        if (b == 0) break;
        float* into = mix_buses[static_cast<std::size_t>(bus.send)].buffer.data();
        for (int n = 0; n < frames; ++n) into[n] += samples[n];
    }
    const float* master = mix_buses[0].buffer.data();
    for (int n = 0; n < frames; ++n) {
        // Several loud buses can add up beyond full scale, so the sum is cut to the range here,
        // after Master's own effects and gain.
        const float s = std::clamp(master[n], -1.0f, 1.0f);
        for (int ch = 0; ch < channels; ++ch) out[n * channels + ch] = s;
    }
    mixed.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_release);
}

// ---- AudioMixer ----

AudioMixer::AudioMixer(int output_rate) : _state(std::make_unique<State>(std::max(output_rate, 1))) {
    // Reserved up to the limit, so adding a bus never moves the others and a view from bus_name
    // stays valid as long as the mixer.
    _state->buses.reserve(MAX_BUSES);
    _state->effects.reserve(MAX_BUSES * MAX_BUS_EFFECTS);
    _state->streams.reserve(STREAMS_RESERVED);
    // Must be the first bus, as index 0 is treated as Master throughout. Its command waits in the
    // queue until the first block drains it.
    add_bus(MASTER);
}

// Defined here because the unique_ptr needs the complete State to delete it.
AudioMixer::~AudioMixer() = default;

int AudioMixer::output_rate() const { return _state->rate; }

int AudioMixer::bus_count() const { return static_cast<int>(_state->buses.size()); }

int AudioMixer::bus_index(std::string_view name) const {
    const auto& buses = _state->buses;
    const auto it = std::find_if(buses.begin(), buses.end(), [name](const BusInfo& b) { return b.name == name; });
    return it == buses.end() ? -1 : static_cast<int>(it - buses.begin());
}

std::string_view AudioMixer::bus_name(int bus) const {
    return bus >= 0 && bus < bus_count() ? std::string_view(_state->buses[static_cast<std::size_t>(bus)].name)
                                         : std::string_view();
}

// The index is the bus's position in both the game-side list and mix_buses, and buses are never
// removed, so it stays valid. A name already taken gives -1, not the index of the existing bus.
int AudioMixer::add_bus(std::string_view name) {
    if (bus_count() >= MAX_BUSES || bus_index(name) >= 0) return -1;
    const int index = bus_count();
    const int send = index == 0 ? -1 : 0;
    _state->buses.push_back(BusInfo{std::string(name), send, 0.0, false, {}});
    _state->push({Command::Kind::BUS_ADD, index, send});
    return index;
}

bool AudioMixer::set_bus_send(int bus, std::string_view target) {
    const int to = bus_index(target);
    // The back-to-front walk in mix_block depends on this: bus 3 may send to 0, 1 or 2, never to
    // itself or a later one. An unknown target arrives as -1 and is refused too.
    if (bus <= 0 || bus >= bus_count() || to < 0 || to >= bus) return false;
    _state->buses[static_cast<std::size_t>(bus)].send = to;
    _state->push({Command::Kind::BUS_SEND, bus, to});
    return true;
}

int AudioMixer::bus_send(int bus) const {
    return bus >= 0 && bus < bus_count() ? _state->buses[static_cast<std::size_t>(bus)].send : -1;
}

void AudioMixer::set_bus_volume_db(int bus, double db) {
    if (bus < 0 || bus >= bus_count()) return;
    _state->buses[static_cast<std::size_t>(bus)].volume_db = db;
    // The copy keeps decibels for the getter; the mix gets a linear factor, converted here so the
    // mixing thread does not have to.
    _state->push({Command::Kind::BUS_GAIN, bus, 0, db_to_linear(db)});
}

double AudioMixer::bus_volume_db(int bus) const {
    return bus >= 0 && bus < bus_count() ? _state->buses[static_cast<std::size_t>(bus)].volume_db : 0.0;
}

void AudioMixer::set_bus_mute(int bus, bool mute) {
    if (bus < 0 || bus >= bus_count()) return;
    _state->buses[static_cast<std::size_t>(bus)].mute = mute;
    _state->push({Command::Kind::BUS_MUTE, bus, mute ? 1 : 0});
}

bool AudioMixer::is_bus_mute(int bus) const {
    return bus >= 0 && bus < bus_count() && _state->buses[static_cast<std::size_t>(bus)].mute;
}

bool AudioMixer::add_bus_effect(int bus, const AudioEffectSettings& settings) {
    if (bus < 0 || bus >= bus_count()) return false;
    BusInfo& info = _state->buses[static_cast<std::size_t>(bus)];
    if (static_cast<int>(info.effects.size()) >= MAX_BUS_EFFECTS) return false;
    info.effects.push_back(settings);
    // Built on this thread, since that allocates, and stored with its owner before the pointer is
    // pushed. Growing the list moves the unique_ptrs, not the effects.
    _state->effects.push_back(make_audio_effect(settings, _state->rate));
    Command c{Command::Kind::BUS_EFFECT, bus};
    c.effect = _state->effects.back().get();
    _state->push(c);
    return true;
}

int AudioMixer::bus_effect_count(int bus) const {
    return bus >= 0 && bus < bus_count() ? static_cast<int>(_state->buses[static_cast<std::size_t>(bus)].effects.size())
                                         : 0;
}

// Points into the bus's own list, so a later add_bus_effect on the same bus can leave the pointer
// dangling.
const AudioEffectSettings* AudioMixer::bus_effect(int bus, int slot) const {
    if (slot < 0 || slot >= bus_effect_count(bus)) return nullptr;
    return &_state->buses[static_cast<std::size_t>(bus)].effects[static_cast<std::size_t>(slot)];
}

// Splits long requests to fit the bus buffers: 1200 frames run as 512, 512 and 176, with commands
// taken before each part. Zero or fewer frames write nothing. out needs room for frames times
// channels floats, with channels counted as at least 1.
void AudioMixer::mix(float* out, int frames, int channels) {
    channels = std::max(channels, 1);
    while (frames > 0) {
        const int n = std::min(frames, BLOCK_FRAMES);
        _state->mix_block(out, n, channels);
        out += n * channels;
        frames -= n;
    }
}

std::uint64_t AudioMixer::mixed_frames() const { return _state->mixed.load(std::memory_order_acquire); }

void AudioMixer::set_driven(bool driven) { _state->driven.store(driven, std::memory_order_release); }

// ---- Voices ----

int AudioMixer::_acquire_voice() {
    auto& taken = _state->voice_taken;
    const auto it = std::find(taken.begin(), taken.end(), false);
    if (it == taken.end()) return -1;
    *it = true;
    return static_cast<int>(it - taken.begin());
}

void AudioMixer::_release_voice(int voice) {
    // The voice may be acquired again before the mixing thread sees the release. The queue keeps
    // order, so the reset is applied before the new owner's commands.
    _state->voice_taken[static_cast<std::size_t>(voice)] = false;
    _state->push({Command::Kind::VOICE_RELEASE, voice});
}

void AudioMixer::_voice_set_bus(int voice, int bus) { _state->push({Command::Kind::VOICE_BUS, voice, bus}); }

void AudioMixer::_voice_set_stream(int voice, const std::shared_ptr<const AudioStream>& stream) {
    auto& kept = _state->streams;
    // Kept before its pointer is pushed, and once however often it is set. A null stream is
    // allowed and leaves the voice with nothing to play.
    if (stream && std::find(kept.begin(), kept.end(), stream) == kept.end()) kept.push_back(stream);
    Command c{Command::Kind::VOICE_STREAM, voice};
    c.stream = stream.get();
    _state->push(c);
}

void AudioMixer::_voice_set_gain(int voice, double linear) {
    _state->push({Command::Kind::VOICE_GAIN, voice, 0, linear});
}

void AudioMixer::_voice_set_pitch(int voice, double pitch) {
    _state->push({Command::Kind::VOICE_PITCH, voice, 0, pitch});
}

std::uint32_t AudioMixer::_voice_play(int voice, double from_source_samples) {
    // Serials never repeat on a voice, so a later owner never mistakes an old ending for its own.
    const std::uint32_t serial = ++_state->voice_serial[static_cast<std::size_t>(voice)];
    // The serial travels as an int and is cast back to the same unsigned value in apply.
    _state->push({Command::Kind::VOICE_PLAY, voice, static_cast<int>(serial), from_source_samples});
    return serial;
}

void AudioMixer::_voice_stop(int voice) { _state->push({Command::Kind::VOICE_STOP, voice}); }

bool AudioMixer::_voice_playing(int voice, std::uint32_t serial) const {
    // Only the last ended serial is stored, so ask with the voice's latest one: while 5 is stored,
    // play 6 counts as playing, even before its command has been taken. Serials start at 1, so the
    // initial 0 matches no play.
    return _state->finished[static_cast<std::size_t>(voice)].load(std::memory_order_acquire) != serial;
}

}  // namespace zk
