/*
 * Reads the known options through one table, so the range check and the storing are shared by all
 * of them. Parsing first resets the output to its defaults, then turns the text after a matching
 * prefix into a 64-bit number and checks it before it is narrowed to int.
 */
#include "multiplayer/server/ServerOptions.h"

#include "core/Log.h"
#include "engine/net/EnetTransport.h"

#include <array>
#include <limits>

namespace zk {
namespace {

constexpr int ROOM_CODES = NetProtocol::ROOM_CODE_MAX - NetProtocol::ROOM_CODE_MIN + 1;

// Each row sets exactly one of the two member pointers, which names the field that takes the
// value.
struct Option {
    std::string_view prefix;
    std::int64_t lo;
    std::int64_t hi;
    int ServerOptions::*port;
    int ServerConfig::*setting;
};

}  // namespace

std::int64_t ServerOptions::lenient_int(std::string_view text) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool negative = false;
    bool digits = false;
    for (char c : text) {
        if (c == '.') break;
        // "-1.5" gives -1, while "a1-2" gives 12 because its minus comes after a digit.
        if (c == '-' && !digits) negative = true;
        if (c < '0' || c > '9') continue;
        digits = true;
        const int d = c - '0';
        // Tests for overflow before multiplying; once the maximum is reached, further digits keep
        // it there.
        value = value > (MAX - d) / 10 ? MAX : value * 10 + d;
    }
    return negative ? -value : value;
}

bool ServerOptions::parse(const std::vector<std::string>& args, ServerOptions& out, std::string& error) {
    static const std::array<Option, 4> OPTIONS = {{
        {"--port=", 1, EnetTransport::MAX_PORT, &ServerOptions::port, nullptr},
        {"--max-rooms=", 0, ROOM_CODES, nullptr, &ServerConfig::max_rooms},
        {"--min-players=", 0, NetProtocol::MAX_PLAYERS_PER_ROOM, nullptr, &ServerConfig::min_players},
        {"--max-connections=", 0, EnetTransport::MAX_PEERS - PEER_LIMIT_EXTRA, nullptr, &ServerConfig::max_connections},
    }};
    out = ServerOptions{};
    for (const std::string& arg : args) {
        for (const Option& option : OPTIONS) {
            if (arg.compare(0, option.prefix.size(), option.prefix) != 0) continue;
            const std::string_view text = std::string_view(arg).substr(option.prefix.size());
            const std::int64_t value = lenient_int(text);
            // A bare "--port=" reads as 0 and is refused here, because the port range starts at 1.
            if (value < option.lo || value > option.hi) {
                error = Log::fmt("Invalid value for %.*s \"%.*s\": expected a whole number from %lld to %lld",
                                 static_cast<int>(option.prefix.size()), option.prefix.data(), static_cast<int>(text.size()),
                                 text.data(), static_cast<long long>(option.lo), static_cast<long long>(option.hi));
                // Values from earlier arguments are already in out, so after a failure it may be
                // partly filled.
                return false;
            }
            int& target = option.port != nullptr ? out.*option.port : out.config.*option.setting;
            target = static_cast<int>(value);
        }
    }
    return true;
}

}  // namespace zk
