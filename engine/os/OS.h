// The operating system as the game sees it: command line, feature tags, build flags and folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class OS {
public:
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
    static std::string engine_name();
    static std::string engine_version();

    // Per-user folder for saves and logs. ZOVAKRANT_USER_DIR overrides it so tests never touch
    // the real one; otherwise $XDG_DATA_HOME/zovakrant or ~/.local/share/zovakrant.
    static std::string user_data_dir();
    static void set_user_data_dir(std::string dir);  // tests
    // Path of a file in the user data folder; the caller's part is relative.
    static std::string user_path(std::string_view relative);

    // Folder holding the game's read-only files (data/, assets/). ZOVAKRANT_RES_DIR overrides it;
    // otherwise the first of the executable's folder, its parent and the source tree with a data/.
    static std::string resource_dir();
    static void set_resource_dir(std::string dir);
    static std::string resource_path(std::string_view relative);
};

}  // namespace zk
