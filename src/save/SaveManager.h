// Owns the one live profile and keeps it safe on disk. Every save goes to a temporary file that is
// synced and read back verified before it replaces the main file; the previous main file becomes
// the backup, but only when it still verifies. Loading falls back from the main file to the
// temporary file to the backup. One of the game's global singletons: start-up connects the
// app's move to the background, its focus loss and, before quitting, its close to save_if_dirty.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "save/PlayerData.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zk {

class SaveManager : public Node {
public:
    static constexpr int FORMAT_VERSION = 1;
    static constexpr const char* SAVE_FOLDER = "save";  // in the user data folder
    static constexpr const char* MAIN_FILE = "profile.json";
    static constexpr const char* TEMP_FILE = "profile.tmp";      // the write in progress
    static constexpr const char* BACKUP_FILE = "profile.bak";    // the previous main file
    static constexpr const char* CORRUPT_FILE = "profile.corrupt";  // a damaged main file set aside
    // Far above any real profile (a few KiB): a larger file is damaged, and never read whole.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

    // Keeps running while the game is paused; loads when it first enters the tree.
    SaveManager();
    ~SaveManager() override;
    // The game's singleton: the first SaveManager made, until it is destroyed.
    static SaveManager* instance();

    // True when a save file was loaded, false when a new profile was made (and saved). When
    // save files exist that cannot be read, the new profile is played but never saved over them,
    // until a later load.
    bool load_game();
    // True when the profile is on disk; on false the previous files are as they were.
    bool save_game();
    // What every screen and rule calls after changing `data`: emits `changed`, then saves.
    bool commit();
    // Unsaved changes, written by save_if_dirty when the program leaves the foreground or closes.
    void mark_dirty() { _dirty = true; }
    bool is_dirty() const { return _dirty; }
    bool save_if_dirty();
    // Gives the profile every catalogue bike and track unlocked by default and repairs a selection
    // that names something not owned.
    void ensure_defaults();

    // save_dir = dir, then load.
    bool use_directory(const std::string& dir);
    // Deletes every file in dir, then loads from it: a fresh profile. Refused, with an error line
    // and nothing touched, unless dir lies inside the user data folder.
    bool reset_directory(const std::string& dir);

    int recoveries() const { return _recoveries; }

    Signal<> profile_loaded;  // after every load, a new profile included
    Signal<> changed;         // on every commit, before writing
    Signal<> saved;           // after every successful write

    PlayerData data;
    // Later saves write here; assigning it loads nothing.
    std::string save_dir;

protected:
    void ready() override;

private:
    std::string _file_path(const char* name) const;
    // The payload of a regular file whose envelope verifies; nothing otherwise, after a warning
    // for a damaged one, or an error for one that exists but cannot be read, which also sets
    // `unreadable` when given.
    std::optional<Json> _read_verified(const std::string& path, bool* unreadable = nullptr) const;
    void _check_folder() const;
    bool _write_durably(const std::string& path, const std::string& text) const;
    // Makes the main file the newest good profile before a new write replaces the temporary file:
    // a damaged main file is set aside, and a verified temporary file whose promotion was cut
    // short (the last load came from it) is promoted rather than overwritten. True when the main
    // file now verifies.
    bool _settle_main() const;
    void _set_aside_main() const;

    int _recoveries = 0;
    bool _dirty = false;
    bool _saves_blocked = false;  // save files that could not be read must not be overwritten
};

}  // namespace zk
