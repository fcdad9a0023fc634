/*
 * Sends each message to standard output first and then to a log file opened on first use, so a
 * file that fails to open costs only the file copy. Warnings and errors also raise a counter, go
 * to standard error and flush the file. All of this shares one state object, which shutdown()
 * readies for reopening without clearing the counters.
 */
#include "core/Log.h"

#include "engine/os/DateTime.h"
#include "engine/os/File.h"
#include "engine/os/Files.h"
#include "engine/os/OS.h"

#include <cstdarg>
#include <cstdio>

namespace zk {
namespace {

enum class Level { INFO, WARN, ERROR };

struct LogState {
    File file;
    bool open_attempted = false;
    int warn_count = 0;
    int error_count = 0;
};

LogState& state() {
    // Built on first call, so logging works even from another file's static initialiser.
    static LogState s;
    return s;
}

const char* level_name(Level level) {
    switch (level) {
        case Level::INFO: return "INFO";
        case Level::WARN: return "WARN";
        case Level::ERROR: return "ERROR";
    }
    return "INFO";
}

// Tried once per run: a log that cannot be opened must not cost a retry on every line.
void open_file(LogState& s) {
    s.open_attempted = true;
    Files::make_dirs(OS::user_path(Log::LOG_DIR));
    const std::string path = OS::user_path(Log::LOG_FILE);
    // Size is checked only on opening: a file of exactly 524288 bytes is still appended to, and
    // one byte more moves it aside.
    if (Files::size(path) > Log::MAX_BYTES) Files::rename_replace(path, OS::user_path(Log::OLD_LOG_FILE));
    if (s.file.open(path, File::Mode::APPEND) != FileError::OK) {
        std::fprintf(stderr, "Log: could not open %s (error %d)\n", path.c_str(), s.file.last_errno());
    }
}

void write(Level level, std::string_view msg, std::string_view ctx) {
    const std::string text = ctx.empty() ? std::string(msg) : "[" + std::string(ctx) + "] " + std::string(msg);
    const std::string line = DateTime::now_local().iso_string() + " [" + level_name(level) + "] " + text;
    std::fprintf(stdout, "%s\n", line.c_str());
    if (level != Level::INFO) std::fprintf(stderr, "%s\n", text.c_str());

    LogState& s = state();
    if (!s.open_attempted) open_file(s);
    if (!s.file.is_open()) return;
    s.file.write(line + "\n");
    // Info lines may wait in the buffer; a problem is pushed out at once, along with the lines
    // before it.
    if (level != Level::INFO) s.file.flush();
}

}  // namespace

void Log::info(std::string_view msg, std::string_view ctx) { write(Level::INFO, msg, ctx); }

void Log::warn(std::string_view msg, std::string_view ctx) {
    ++state().warn_count;
    write(Level::WARN, msg, ctx);
}

void Log::error(std::string_view msg, std::string_view ctx) {
    ++state().error_count;
    write(Level::ERROR, msg, ctx);
}

int Log::warn_count() { return state().warn_count; }
int Log::error_count() { return state().error_count; }

void Log::shutdown() {
    LogState& s = state();
    s.file.close();
    s.open_attempted = false;
}

std::string Log::fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // real one.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // A formatting error gives a negative length and so an empty string. For "n=%d" with 12, n is
    // 4 and the second pass may write 5 bytes, the last being the terminator.
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    }
    va_end(args);
    return out;
}

}  // namespace zk
