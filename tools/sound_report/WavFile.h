// Sounds as WAV files: mono 16-bit PCM, the one layout the game's sounds have. Writing puts a
// stream's samples behind a plain 44-byte header; reading takes back exactly that layout.
#pragma once

#include "engine/audio/AudioStream.h"

#include <optional>
#include <string>

namespace zk {

class WavFile {
public:
    WavFile() = delete;

    // False, with the reason in *error, when the file cannot be written.
    static bool write(const std::string& path, const AudioStream& stream, std::string* error = nullptr);
    // Nothing, with the reason in *error, for a missing file or any other layout. A stream read
    // back plays once: WAV has no loop flag here.
    static std::optional<AudioStream> read(const std::string& path, std::string* error = nullptr);
};

}  // namespace zk
