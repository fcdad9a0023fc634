// Remote calls as a test writes and reads them: frames to inject into a transport, and the
// calls a recording transport has seen sent.
#pragma once

#include "engine/net/RecordingTransport.h"
#include "engine/net/RemoteCallCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk::test {

struct Call {
    std::string name;
    Json args;
    int peer = 0;
    int channel = 0;
};

inline std::vector<std::uint8_t> frame(const std::string& name, const Json& args) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(RemoteCallCodec::encode(name, args, out)) << "could not frame " << name;
    return out;
}

// Every call sent since the last take, oldest first, and forgets them.
inline std::vector<Call> take_sent(RecordingTransport& transport) {
    std::vector<Call> out;
    for (const RecordingTransport::Sent& s : transport.sent) {
        Call c;
        c.peer = s.peer;
        c.channel = s.channel;
        EXPECT_TRUE(RemoteCallCodec::decode(s.data, c.name, c.args)) << "a sent frame does not decode";
        out.push_back(std::move(c));
    }
    transport.sent.clear();
    return out;
}

inline std::vector<std::string> names(const std::vector<Call>& calls) {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
}

}  // namespace zk::test
