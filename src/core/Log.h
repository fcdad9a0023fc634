// The game's one logging facility: standard output, the log file and, for problems, standard error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

class Log {
public:
    static constexpr const char* LOG_DIR = "logs";
    static constexpr const char* LOG_FILE = "logs/game.log";
    static constexpr const char* OLD_LOG_FILE = "logs/game.old.log";
    static constexpr std::int64_t MAX_BYTES = 512 * 1024;

    static void info(std::string_view msg, std::string_view ctx = "");
    static void warn(std::string_view msg, std::string_view ctx = "");
    static void error(std::string_view msg, std::string_view ctx = "");

    static int warn_count();
    static int error_count();

    // Closes the log file; the next line opens (and may rotate) it again, as a new run would.
    static void shutdown();

    // printf-style text for the messages, which are given as "%s" formats.
    [[gnu::format(printf, 1, 2)]] static std::string fmt(const char* format, ...);
};

}  // namespace zk
