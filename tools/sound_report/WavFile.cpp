/*
 * Turns a stream into the bytes of a WAV file and back. Writing builds the whole file in memory,
 * header fields first and samples after, both through the same low-byte-first helpers. Reading
 * loads the whole file, checks the fixed header offsets, then decodes the samples with the
 * matching helper. The order of the puts in write sets the offsets read relies on, so the two must
 * change together.
 */
#include "tools/sound_report/WavFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace zk {
namespace {

constexpr std::size_t HEADER_BYTES = 44;
constexpr std::uint16_t PCM_FORMAT = 1;
constexpr std::uint16_t CHANNELS = 1;
constexpr std::uint16_t BITS = 16;
constexpr std::uint32_t FMT_BYTES = 16;

void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xffu));
    out.push_back(static_cast<char>(v >> 8u));
}
void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffffu));
    put16(out, static_cast<std::uint16_t>(v >> 16u));
}
// Starts at the highest byte and shifts down to the lowest: bytes 10 27 (hex) give 0x2710, or
// 10000. The unsigned cast stops a byte of 0x80 or more from sign-extending over the others.
std::uint32_t get(const std::vector<char>& in, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8u) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}
// Does no bounds check, so the caller must first know that four bytes exist at the offset.
bool tag(const std::vector<char>& in, std::size_t at, const char* name) { return std::memcmp(in.data() + at, name, 4) == 0; }

void fail(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

}  // namespace

bool WavFile::write(const std::string& path, const AudioStream& stream, std::string* error) {
    const auto data_bytes = static_cast<std::uint32_t>(stream.samples().size() * sizeof(std::int16_t));
    const auto rate = static_cast<std::uint32_t>(stream.rate());
    std::vector<char> out;
    out.reserve(HEADER_BYTES + data_bytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, 8 bytes: 1000 samples make 2000 data
    // bytes and a size of 2036.
    put32(out, static_cast<std::uint32_t>(HEADER_BYTES) - 8u + data_bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, FMT_BYTES);
    put16(out, PCM_FORMAT);
    put16(out, CHANNELS);
    put32(out, rate);
    put32(out, rate * CHANNELS * BITS / 8u);
    put16(out, CHANNELS * BITS / 8u);
    put16(out, BITS);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, data_bytes);
    for (const std::int16_t s : stream.samples()) put16(out, static_cast<std::uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also ends up here, since writing to an unopened stream leaves it failed.
    if (!file) {
        fail(error, "could not write " + path);
        return false;
    }
    return true;
}

std::optional<AudioStream> WavFile::read(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fail(error, "could not open " + path);
        return std::nullopt;
    }
    const std::vector<char> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The size test must come first, as the later ones index into the header.
    if (in.size() < HEADER_BYTES || !tag(in, 0, "RIFF") || !tag(in, 8, "WAVE") || !tag(in, 12, "fmt ") ||
        !tag(in, 36, "data") || get(in, 16, 4) != FMT_BYTES || get(in, 20, 2) != PCM_FORMAT || get(in, 22, 2) != CHANNELS ||
        get(in, 34, 2) != BITS) {
        fail(error, path + " is not a mono 16-bit PCM WAV file");
        return std::nullopt;
    }
    const std::size_t data_bytes = get(in, 40, 4);
    // The subtraction cannot wrap, because the size was checked above. Bytes after the data are
    // ignored.
    if (data_bytes > in.size() - HEADER_BYTES) {
        fail(error, path + " is shorter than its header says");
        return std::nullopt;
    }
    // An odd byte count rounds down, dropping the last half sample.
    std::vector<std::int16_t> samples(data_bytes / sizeof(std::int16_t));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(get(in, HEADER_BYTES + 2 * i, 2));
    }
    return AudioStream(std::move(samples), static_cast<int>(get(in, 24, 4)), false);
}

}  // namespace zk
