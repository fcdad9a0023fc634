/*
 * Keeps one process-wide record of the program's identity, command line, feature tags and folders,
 * and answers the static queries from it. The identity and command line go in first, because the
 * folder lookups read both. Each folder is worked out when it is first asked for and then kept, so
 * a later change of identity or environment does not move a folder already found. The path helpers
 * resolve their folder first and then join the caller's part onto it.
 */
#include "engine/os/OS.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace zk {
namespace {

struct OsState {
    OS::Identity identity;
    std::vector<std::string> user_args;
    // The transparent comparator lets has_feature and set_feature look up a string_view without
    // building a string.
    std::set<std::string, std::less<>> features{"pc", "linux"};
    bool headless = false;
    std::string user_dir;
    std::string res_dir;
    std::string exe_dir;
};

// Taken as the program is loaded, before main runs.
const std::chrono::steady_clock::time_point g_program_start = std::chrono::steady_clock::now();

// Built on the first call, so code that runs before main can use it whatever the order of static
// initialisation.
OsState& state() {
    static OsState s;
    return s;
}

// An unset variable and an empty one look the same to callers, and both fall through to the next
// choice.
std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The identity's override of a folder, e.g. "<prefix>USER_DIR"; empty without a prefix.
std::string folder_override(const char* which) {
    const std::string& prefix = state().identity.env_prefix;
    return prefix.empty() ? std::string() : env_or_empty((prefix + which).c_str());
}

// The error_code form answers false for a missing or unreadable folder where the other form could
// throw. An empty dir is refused because the marker alone would be looked up in the working
// directory.
bool has_marker_folder(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(dir / state().identity.resource_marker, ec);
}

// The early return matters because appending an empty path would add a trailing slash. Normalising
// works on the text alone: "/u" with "saves/../log.txt" gives "/u/log.txt".
std::string join(const std::string& dir, std::string_view relative) {
    if (relative.empty()) return dir;
    return (std::filesystem::path(dir) / std::filesystem::path(relative)).lexically_normal().string();
}

}  // namespace

void OS::set_identity(Identity identity) {
    state().identity = std::move(identity);
}

const OS::Identity& OS::identity() { return state().identity; }

// For "game --headless level1 -- --headless", headless is on and the user's arguments are "level1"
// and "--headless". The first "--" is dropped and a later one is passed on. User arguments start
// afresh on each call, but headless is only ever switched on here.
void OS::set_cmdline(int argc, const char* const* argv) {
    OsState& s = state();
    s.user_args.clear();
    if (argc > 0 && argv[0]) {
        std::error_code ec;
        auto exe = std::filesystem::weakly_canonical(argv[0], ec);
        if (!ec) s.exe_dir = exe.parent_path().string();
    }
    bool after_separator = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (after_separator) {
            s.user_args.push_back(arg);
        } else if (arg == "--") {
            after_separator = true;
        } else if (arg == "--headless") {
            s.headless = true;
        } else {
            s.user_args.push_back(arg);
        }
    }
}

void OS::set_user_args(std::vector<std::string> args) { state().user_args = std::move(args); }
const std::vector<std::string>& OS::user_args() { return state().user_args; }

bool OS::has_user_arg(std::string_view arg) {
    const auto& a = state().user_args;
    return std::find(a.begin(), a.end(), arg) != a.end();
}

// The scan runs to the end so that the last match wins: "--level=2" then "--level=5" gives "5". A
// bare "--level=" counts as found with empty text, and out stays untouched when nothing matches.
bool OS::user_arg_value(std::string_view name_with_eq, std::string& out) {
    bool found = false;
    for (const std::string& arg : state().user_args) {
        if (arg.size() >= name_with_eq.size() && arg.compare(0, name_with_eq.size(), name_with_eq) == 0) {
            out = arg.substr(name_with_eq.size());
            found = true;
        }
    }
    return found;
}

bool OS::headless() { return state().headless; }
void OS::set_headless(bool on) { state().headless = on; }

bool OS::has_feature(std::string_view tag) {
    const auto& f = state().features;
    return f.find(tag) != f.end();
}

void OS::set_feature(std::string_view tag, bool on) {
    auto& f = state().features;
    if (on) {
        f.emplace(tag);
    } else if (auto it = f.find(tag); it != f.end()) {
        f.erase(it);
    }
}

bool OS::is_debug_build() { return ZK_DEBUG_BUILD != 0; }

std::string OS::name() { return SDL_GetPlatform(); }
std::uint64_t OS::ticks_msec() {
    const auto since = std::chrono::steady_clock::now() - g_program_start;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::uint64_t OS::memory_in_use() {
    const struct mallinfo2 info = mallinfo2();
    // Blocks that glibc maps directly are not part of the arena figure, so both are added.
    return static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
}

std::string OS::engine_name() { return state().identity.name + " Engine"; }

std::string OS::engine_version() {
    // Asks the SDL library loaded at run time, which can differ from the headers compiled against.
    SDL_version v;
    SDL_GetVersion(&v);
    return state().identity.version + " (SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.patch) + ")";
}

std::string OS::user_data_dir() {
    OsState& s = state();
    if (!s.user_dir.empty()) return s.user_dir;
    std::string dir = folder_override("USER_DIR");
    if (dir.empty()) {
        std::string base = env_or_empty("XDG_DATA_HOME");
        if (base.empty()) {
            const std::string home = env_or_empty("HOME");
            // With neither variable set the path becomes relative to the working directory:
            // "./untitled", normalised to "untitled".
            base = home.empty() ? std::string(".") : home + "/.local/share";
        }
        dir = base + "/" + s.identity.data_folder;
    }
    s.user_dir = std::filesystem::path(dir).lexically_normal().string();
    return s.user_dir;
}

// An empty string drops the kept folder, so the next user_data_dir call works it out again.
void OS::set_user_data_dir(std::string dir) { state().user_dir = std::move(dir); }
std::string OS::user_path(std::string_view relative) { return join(user_data_dir(), relative); }

std::string OS::resource_dir() {
    OsState& s = state();
    if (!s.res_dir.empty()) return s.res_dir;
    std::string dir = folder_override("RES_DIR");
    if (dir.empty()) {
        const std::filesystem::path exe(s.exe_dir);
        // Without a known executable folder both entries are empty, and has_marker_folder passes
        // over them.
        std::vector<std::filesystem::path> candidates{exe, exe.parent_path()};
        candidates.insert(candidates.end(), s.identity.resource_fallbacks.begin(), s.identity.resource_fallbacks.end());
        for (const auto& candidate : candidates) {
            if (has_marker_folder(candidate)) {
                dir = candidate.string();
                break;
            }
        }
        if (dir.empty() && !s.identity.resource_fallbacks.empty()) dir = s.identity.resource_fallbacks.back();
    }
    // With no override, marker or fallback this stays empty, so the next call searches again.
    s.res_dir = dir;
    return s.res_dir;
}

void OS::set_resource_dir(std::string dir) { state().res_dir = std::move(dir); }
std::string OS::resource_path(std::string_view relative) { return join(resource_dir(), relative); }

}  // namespace zk
