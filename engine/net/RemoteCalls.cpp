/*
 * Keeps a table of handlers by call name and routes each incoming frame to one of them. dispatch
 * first tries to read the frame as a single byte array without building a Json value, and
 * otherwise decodes it fully and checks the arguments against the signature.
 */
#include "engine/net/RemoteCalls.h"

#include "engine/net/RemoteCallCodec.h"

#include <utility>

namespace zk {
namespace {

bool is_type(const Json& v, ArgType type) {
    switch (type) {
        case ArgType::INT: return v.is_number_integer();
        // Whole numbers pass too, so a sender may write 1 for 1.0.
        case ArgType::FLOAT: return v.is_number();
        case ArgType::BOOL: return v.is_boolean();
        case ArgType::STRING: return v.is_string();
        case ArgType::BYTES: return v.is_binary();
        case ArgType::ARRAY: return v.is_array();
        case ArgType::DICT: return v.is_object();
    }
    return false;
}

}  // namespace

void RemoteCalls::add(std::string name, std::vector<ArgType> signature, Handler handler) {
    // The whole entry is replaced, so no handler of the other kind is left from an earlier add.
    _calls[std::move(name)] = Entry{std::move(signature), std::move(handler), {}};
}

void RemoteCalls::add_bytes(std::string name, BytesHandler handler) {
    _calls[std::move(name)] = Entry{{ArgType::BYTES}, {}, std::move(handler)};
}

bool RemoteCalls::matches(const Json& args, const std::vector<ArgType>& signature) {
    if (!args.is_array() || args.size() != signature.size()) return false;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (!is_type(args[i], signature[i])) return false;
    }
    return true;
}

bool RemoteCalls::dispatch(int sender, std::span<const std::uint8_t> frame) {
    std::string_view fast_name;
    std::span<const std::uint8_t> bytes;
    if (RemoteCallCodec::decode_bytes(frame, fast_name, bytes)) {
        const auto it = _calls.find(fast_name);
        // A name registered through add has no bytes handler and goes on to the full decode, even
        // for a lone byte array.
        if (it != _calls.end() && it->second.bytes) {
            it->second.bytes(sender, bytes);
            return true;
        }
    }
    Json args;
    if (!RemoteCallCodec::decode(frame, _name, args)) return false;
    const auto it = _calls.find(std::string_view(_name));
    if (it == _calls.end() || !matches(args, it->second.signature)) return false;
    if (it->second.bytes) {
        // Reached when decode accepts a form that decode_bytes does not. matches has made sure
        // that args[0] exists and is binary.
        it->second.bytes(sender, args[0].get_binary());
    } else {
        it->second.handler(sender, args);
    }
    return true;
}

}  // namespace zk
