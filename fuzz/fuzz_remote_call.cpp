// Any bytes as a remote-call frame: never a crash or a deep recursion, a frame that is read can
// always be written again (the writer's limits are the reader's), and dispatch hands a handler
// only arguments of its signature.
#include "engine/net/RemoteCallCodec.h"
#include "engine/net/RemoteCalls.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

zk::RemoteCalls& calls() {
    static zk::RemoteCalls c = [] {
        zk::RemoteCalls r;
        using A = zk::ArgType;
        r.add("srv_hello", {A::INT, A::STRING, A::STRING, A::STRING}, [](int, const zk::Json& args) {
            if (!args[0].is_number_integer() || !args[3].is_string()) std::abort();
        });
        r.add("cli_results", {A::DICT}, [](int, const zk::Json& args) {
            if (!args[0].is_object()) std::abort();
        });
        r.add_bytes("srv_state", [](int, std::span<const std::uint8_t> bytes) {
            if (bytes.size() > zk::RemoteCallCodec::MAX_BINARY_BYTES) std::abort();
        });
        return r;
    }();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> frame(data, size);
    calls().dispatch(3, frame);
    std::string name;
    zk::Json args;
    if (!zk::RemoteCallCodec::decode(frame, name, args)) return 0;
    std::vector<std::uint8_t> again;
    if (!zk::RemoteCallCodec::encode(name, args, again)) std::abort();
    std::string name2;
    zk::Json args2;
    std::vector<std::uint8_t> third;
    if (!zk::RemoteCallCodec::decode(again, name2, args2) || !zk::RemoteCallCodec::encode(name2, args2, third) ||
        third != again) {
        std::abort();
    }
    return 0;
}
