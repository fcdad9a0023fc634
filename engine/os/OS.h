// The operating system as the game sees it: command line, feature tags, build flags and folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class OS {
public:
    // Who the program is and where its files lie, handed in by the program at start (before
    // anything reads a folder or logs), so that the engine itself names no product.
    struct Identity {
        std::string name = "Untitled";  // the start line and window titles
        std::string version = "0.0.0";
        // "<prefix>USER_DIR" and "<prefix>RES_DIR" override the folders; empty reads neither.
        std::string env_prefix;
        std::string data_folder = "untitled";  // the user folder's name below the system's data home
        // A resource root is a folder holding this sub-folder; searched for beside the
        // executable, above it, then in the fallbacks.
        std::string resource_marker = "data";
        std::vector<std::string> resource_fallbacks;
    };
    static void set_identity(Identity identity);
    static const Identity& identity();

    // Splits argv into the engine's own options and the user's. Everything after a lone "--" is
    // the user's; before it, the engine keeps the options it knows and hands on the rest.
    static void set_cmdline(int argc, const char* const* argv);
    static void set_user_args(std::vector<std::string> args);  // tests and tools
    static const std::vector<std::string>& user_args();
    static bool has_user_arg(std::string_view arg);
    // The text after "name=" of the last user argument starting with it, or nothing.
    static bool user_arg_value(std::string_view name_with_eq, std::string& out);

    // Engine options.
    static bool headless();       // "--headless": no window, no GL
    static void set_headless(bool on);

    // Feature tags: "mobile", "web", "dedicated_server", "pc", "linux", ...
    static bool has_feature(std::string_view tag);
    static void set_feature(std::string_view tag, bool on);  // tests and build variants

    static bool is_debug_build();
    static std::string name();  // e.g. "Linux"
    static std::string engine_name();     // the program's name with " Engine"
    static std::string engine_version();  // the program's version and SDL's

    // Milliseconds since the program started, from a steady clock: what animations that are a
    // function of the clock read.
    static std::uint64_t ticks_msec();
    // Bytes the program's heap has handed out and not taken back; 0 where the allocator cannot
    // tell.
    static std::uint64_t memory_in_use();

    // Per-user folder for saves and logs. The identity's "<prefix>USER_DIR" overrides it so tests
    // never touch the real one; otherwise $XDG_DATA_HOME/<data_folder> or
    // ~/.local/share/<data_folder>.
    static std::string user_data_dir();
    static void set_user_data_dir(std::string dir);  // tests
    // Path of a file in the user data folder; the caller's part is relative.
    static std::string user_path(std::string_view relative);

    // Folder holding the program's read-only files. "<prefix>RES_DIR" overrides it; otherwise the
    // first of the executable's folder, its parent and the identity's fallbacks that holds the
    // resource marker folder (the last fallback when none does).
    static std::string resource_dir();
    static void set_resource_dir(std::string dir);
    static std::string resource_path(std::string_view relative);
};

}  // namespace zk
