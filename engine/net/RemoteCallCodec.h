// The framing of remote calls: one MessagePack array of the call's name and its argument array.
// Arguments are integers, floats, booleans, strings (UTF-8), byte arrays, arrays and
// string-keyed maps. Reading is bounded, so no packet can make it recurse deeply, allocate much
// or hand on text that is not UTF-8.
#pragma once

#include "engine/os/JsonText.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class RemoteCallCodec {
public:
    static constexpr std::size_t MAX_FRAME_BYTES = 8192;
    static constexpr std::size_t MAX_NAME_BYTES = 64;
    static constexpr std::size_t MAX_STRING_BYTES = 1024;
    static constexpr std::size_t MAX_BINARY_BYTES = 1024;
    static constexpr std::size_t MAX_ITEMS = 64;  // elements of one array or map
    // The frame is depth 1, its argument array 2, so arguments nest six levels deep.
    static constexpr int MAX_DEPTH = 8;

    // Replaces `out` with the frame; false (out empty) when `args` is not an array or holds a
    // null or a value past the limits above.
    static bool encode(std::string_view name, const Json& args, std::vector<std::uint8_t>& out);
    // A call whose one argument is a byte array, written without building a value: the fast
    // path of the state streams.
    static bool encode_bytes(std::string_view name, std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
    // False when the frame is malformed, has trailing bytes or passes a limit; args is an array.
    static bool decode(std::span<const std::uint8_t> frame, std::string& name, Json& args);
    // Reads a frame that is exactly a name and one byte array, pointing into the frame, with
    // nothing allocated; false for any other frame (which decode may still read).
    static bool decode_bytes(std::span<const std::uint8_t> frame, std::string_view& name,
                             std::span<const std::uint8_t>& bytes);
};

}  // namespace zk
