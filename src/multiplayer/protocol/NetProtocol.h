// The numbers and text rules that client and dedicated server agree on: versions, port, room
// limits, timings, the error codes with their English texts, player names and room codes.
#pragma once

#include "engine/os/Rng.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zk {

class NetProtocol {
public:
    static constexpr int PROTOCOL_VERSION = 1;
    static constexpr const char* GAME_VERSION = "0.1.0";  // shown and logged, never compared
    static constexpr int DEFAULT_PORT = 24680;
    // Release builds connect here by default. Packagers set the real host with
    // -DZK_PUBLIC_SERVER_HOST='"host"'; the fallback is a reserved name that resolves nowhere,
    // so an unconfigured build never talks to a stranger's machine.
    static constexpr const char* PUBLIC_SERVER_HOST =
#ifdef ZK_PUBLIC_SERVER_HOST
        ZK_PUBLIC_SERVER_HOST;
#else
        "play.zovakrant.example";
#endif
    static constexpr const char* LOOPBACK_HOST = "127.0.0.1";

    static constexpr int MAX_PLAYERS_PER_ROOM = 8;
    static constexpr int MIN_PLAYERS_TO_START = 2;
    // NAME_MAX itself is a POSIX macro (limits.h), hence the longer name.
    static constexpr int NAME_MAX_CHARS = 16;  // code points kept of a player name
    static constexpr int VERSION_LOG_MAX = 16;      // code points of a refused version that are logged
    static constexpr const char* DEFAULT_NAME = "Rider";
    static constexpr const char* ROOM_CODE_PREFIX = "MX-";
    static constexpr int ROOM_CODE_MIN = 10000;     // codes never start with a zero
    static constexpr int ROOM_CODE_MAX = 99999;
    static constexpr int ROOM_CODE_DIGITS = 5;

    static constexpr double HELLO_TIMEOUT = 10.0;   // s
    static constexpr int STATE_SEND_HZ = 20;
    static constexpr int SNAPSHOT_HZ = 20;          // the interval; the server's ticks set the rate
    static constexpr std::size_t MAX_STATE_PACKET = 96;
    static constexpr int PREPARE_LEAD_MS = 5500;
    static constexpr int COUNTDOWN_MS = 3000;
    static constexpr double FINISH_GRACE_S = 45.0;
    static constexpr double STALL_TIMEOUT_S = 15.0;

    static constexpr const char* ERR_VERSION = "version";
    static constexpr const char* ERR_NOT_HELLO = "not_hello";
    static constexpr const char* ERR_BAD_REQUEST = "bad_request";
    static constexpr const char* ERR_ROOM_NOT_FOUND = "room_not_found";
    static constexpr const char* ERR_ROOM_FULL = "room_full";
    static constexpr const char* ERR_ROOM_BUSY = "room_busy";
    static constexpr const char* ERR_NOT_HOST = "not_host";
    static constexpr const char* ERR_NOT_ALL_READY = "not_all_ready";
    static constexpr const char* ERR_NOT_ENOUGH_PLAYERS = "not_enough_players";
    static constexpr const char* ERR_ALREADY_IN_ROOM = "already_in_room";
    static constexpr const char* ERR_RATE_LIMIT = "rate_limit";
    static constexpr const char* ERR_SERVER_FULL = "server_full";
    // The reason a member whose connection went is out of its room or race.
    static constexpr const char* REASON_DISCONNECTED = "desconectado";

    // The English message the server sends with a code; "Network error (code)" for others.
    static std::string error_text(std::string_view code);

    // Text from another player that others will see or the log will show: control characters,
    // invisible formatting characters, line and paragraph separators and malformed UTF-8 go,
    // then at most max_code_points are kept.
    static std::string clean_text(std::string_view raw, int max_code_points);
    // clean_text, trimmed of spaces, cut to NAME_MAX_CHARS code points; DEFAULT_NAME when nothing is left.
    static std::string sanitize_name(std::string_view raw);

    // What a player typed, as a room code: trimmed, upper case, inner spaces gone, and the
    // prefix put before a bare five-character integer. Nothing else is repaired.
    static std::string normalize_code(std::string_view raw);
    // Exactly the prefix and five decimal digits.
    static bool is_valid_room_code(std::string_view code);
    // The prefix and a number drawn uniformly from ROOM_CODE_MIN to ROOM_CODE_MAX.
    static std::string make_room_code(Rng& rng);
    // The code of number n (ROOM_CODE_MIN..ROOM_CODE_MAX).
    static std::string room_code(int n);

    // Whether the content catalogue holds a bike, respectively a track, with that id.
    static bool is_valid_vehicle(const std::string& id);
    static bool is_valid_track(const std::string& id);

    // "host:port": the loopback host in debug builds, the public server otherwise.
    static std::string default_server_address();
};

}  // namespace zk
