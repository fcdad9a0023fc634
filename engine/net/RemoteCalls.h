// The named operations one end accepts from the other: each with the types of its arguments and
// its handler. A frame that does not decode, names no operation here or carries arguments of
// another count or type is dropped without an answer. The sender's id is the transport's.
#pragma once

#include "engine/os/JsonText.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class ArgType : std::uint8_t { INT, FLOAT, BOOL, STRING, BYTES, ARRAY, DICT };

class RemoteCalls {
public:
    // args matches the signature: an INT is a JSON integer, a FLOAT any number.
    using Handler = std::function<void(int sender, const Json& args)>;
    using BytesHandler = std::function<void(int sender, std::span<const std::uint8_t> bytes)>;

    // A later add under the same name replaces the earlier one; not from inside a handler.
    void add(std::string name, std::vector<ArgType> signature, Handler handler);
    // A call of one byte-array argument, read straight out of the frame: the state streams
    // arrive many times a second and allocate nothing on the way in.
    void add_bytes(std::string name, BytesHandler handler);
    // True when the frame reached a handler.
    bool dispatch(int sender, std::span<const std::uint8_t> frame);

    static bool matches(const Json& args, const std::vector<ArgType>& signature);

private:
    struct Entry {
        std::vector<ArgType> signature;
        Handler handler;
        BytesHandler bytes;  // set instead of handler by add_bytes
    };

    std::map<std::string, Entry, std::less<>> _calls;
    std::string _name;  // reused by every dispatch
};

}  // namespace zk
