// The dedicated server's command line: --port=, --max-rooms=, --min-players= and
// --max-connections=, each read leniently as a whole number and then checked against what the
// server and its transport can honour, so no value is ever wrapped into another.
#pragma once

#include "multiplayer/NetServerHandler.h"
#include "multiplayer/protocol/NetProtocol.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct ServerOptions {
    // The transport's peer limit is the connection limit plus this, so refused peers can still
    // be told why.
    static constexpr int PEER_LIMIT_EXTRA = 8;

    int port = NetProtocol::DEFAULT_PORT;
    ServerConfig config;

    int peer_limit() const { return config.max_connections + PEER_LIMIT_EXTRA; }

    // False with a message naming the option and its valid range for a value outside it. An
    // option given twice takes its last value; other options are ignored.
    static bool parse(const std::vector<std::string>& args, ServerOptions& out, std::string& error);
    // Digits are read and everything else skipped; a minus before the first digit makes the
    // number negative; a decimal point ends it; no digits give 0. Saturates instead of wrapping.
    static std::int64_t lenient_int(std::string_view text);
};

}  // namespace zk
