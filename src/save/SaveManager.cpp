/*
 * Loads the profile and writes it back so that an interrupted save still leaves the earlier or the
 * new one to load. A save goes to a temporary file, is read back, and is renamed into the main
 * place after a good old main file has become the backup. A load tries main, temporary and backup
 * in turn and takes the first whose checksum verifies. _dirty marks changes waiting to be written,
 * and _saves_blocked stops writing after a load that met unreadable files and found no profile.
 */
#include "save/SaveManager.h"

#include "core/Log.h"
#include "data/GameData.h"
#include "engine/os/Crypto.h"
#include "engine/os/File.h"
#include "engine/os/Files.h"
#include "engine/os/OS.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace zk {
namespace {

constexpr const char* CTX = "SaveManager";

SaveManager* g_instance = nullptr;

std::string envelope_text(const PlayerData& data) {
    // The payload is stored as a string, not as nested JSON, so the checksum covers exact bytes;
    // parsing and dumping it again could reorder keys and change the hash. The replace handler
    // swaps invalid UTF-8 for a replacement character, where the default handler would throw and
    // end the save.
    const std::string payload = data.to_dict().dump(-1, ' ', false, Json::error_handler_t::replace);
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["format"] = SaveManager::FORMAT_VERSION;
    envelope["schema"] = PlayerData::SCHEMA_VERSION;
    envelope["checksum"] = Crypto::sha256_hex(payload);
    envelope["payload"] = payload;
    return envelope.dump();
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

template <class Record>
void add_unlocked_by_default(const std::vector<std::shared_ptr<const Record>>& catalogue, std::vector<std::string>& owned) {
    for (const auto& record : catalogue) {
        if (record->unlocked_by_default && !contains(owned, record->id)) owned.push_back(record->id);
    }
}

void select_owned(const std::vector<std::string>& owned, std::string& selected) {
    if (!owned.empty() && !contains(owned, selected)) selected = owned.front();
}

// A proper subfolder of the user data folder, after symlinks and ".." are resolved.
bool is_inside_user_dir(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(OS::user_data_dir(), ec);
    if (ec || base.empty()) return false;
    const std::filesystem::path target = std::filesystem::weakly_canonical(dir, ec);
    if (ec) return false;
    auto b = base.begin(), t = target.begin();
    // Compares whole path elements, not text: with the base /u/game, /u/game2 is refused and
    // /u/game/test passes. A trailing slash shows up as an empty last element; it ends the walk in
    // the base and does not count as a subfolder in the target, so /u/game/ itself is refused.
    for (; b != base.end() && !b->empty(); ++b, ++t) {
        if (t == target.end() || *b != *t) return false;
    }
    return t != target.end() && !t->empty();
}

}  // namespace

SaveManager::SaveManager() : Node("SaveManager"), save_dir(OS::user_path(SAVE_FOLDER)) {
    set_process_mode(ProcessMode::ALWAYS);
    if (g_instance == nullptr) g_instance = this;
}

SaveManager::~SaveManager() {
    if (g_instance == this) g_instance = nullptr;
}

SaveManager* SaveManager::instance() { return g_instance; }

void SaveManager::ready() { load_game(); }

std::string SaveManager::_file_path(const char* name) const { return Files::join(save_dir, name); }

bool SaveManager::load_game() {
    // The block belongs to the files of an earlier load; this one, perhaps on another folder,
    // judges anew.
    _saves_blocked = false;
    if (Files::make_dirs(save_dir) != FileError::OK) {
        Log::error(Log::fmt("Could not create the save folder %s", save_dir.c_str()), CTX);
    } else {
        _check_folder();
    }
    bool unreadable = false;
    // The temporary file comes before the backup because it is newer: a save stopped between its
    // two renames leaves no main file, the new profile in the temporary file and the previous one
    // in the backup.
    for (const char* name : {MAIN_FILE, TEMP_FILE, BACKUP_FILE}) {
        const std::optional<Json> payload = _read_verified(_file_path(name), &unreadable);
        if (!payload) continue;
        data = PlayerData::from_dict(*payload);
        ensure_defaults();
        _dirty = false;
        if (std::string_view(name) != MAIN_FILE) {
            ++_recoveries;
            Log::warn(Log::fmt("Profile recovered from %s", name), CTX);
        }
        profile_loaded.emit();
        return true;
    }
    if (unreadable) {
        // They may hold the player's progress: a later start, once they can be read, still finds it.
        Log::error(Log::fmt("Save files in %s cannot be read; playing a new profile that will not be saved over them",
                            save_dir.c_str()),
                   CTX);
        _saves_blocked = true;
    } else if (Files::exists(_file_path(MAIN_FILE))) {
        Log::error("All save files are corrupt; creating a new profile", CTX);
        _set_aside_main();
    }
    data = PlayerData::new_profile();
    ensure_defaults();
    // Set before the save, so that save_if_dirty retries a failed first write.
    _dirty = true;
    profile_loaded.emit();
    if (!_saves_blocked) save_game();
    return false;
}

void SaveManager::_check_folder() const {
    std::vector<std::string> names;
    const FileError e = Files::list_dir(save_dir, names);
    if (e != FileError::OK) {
        Log::error(Log::fmt("The save folder %s cannot be read (%s)", save_dir.c_str(), file_error_text(e)), CTX);
    }
}

bool SaveManager::save_game() {
    if (_saves_blocked) {
        Log::error(Log::fmt("Not saving: the save files in %s could not be read", save_dir.c_str()), CTX);
        return false;
    }
    if (Files::make_dirs(save_dir) != FileError::OK) {
        Log::error(Log::fmt("Could not create the save folder %s", save_dir.c_str()), CTX);
        return false;
    }
    // Must come before the write below, which truncates the temporary file: after an interrupted
    // save that file may be the newest good copy, and _settle_main first moves it to the main
    // place.
    const bool main_is_good = _settle_main();
    const std::string temp = _file_path(TEMP_FILE);
    if (!_write_durably(temp, envelope_text(data))) return false;
    if (!_read_verified(temp)) {
        Log::error("The temporary file does not verify after writing; keeping the previous save", CTX);
        return false;
    }
    // Only a verified main file may become the backup: a damaged one must never push out a good one.
    if (main_is_good) {
        // With A in the main file and B being saved, A moves to the backup here and B to the main
        // place next. A stop between the two renames leaves B in the temporary file, where the
        // next load finds it.
        if (const FileError e = Files::rename_replace(_file_path(MAIN_FILE), _file_path(BACKUP_FILE), true);
            e != FileError::OK) {
            Log::error(Log::fmt("Could not keep the previous save as %s (error %d)", BACKUP_FILE, static_cast<int>(e)), CTX);
            return false;
        }
    }
    if (const FileError e = Files::rename_replace(temp, _file_path(MAIN_FILE), true); e != FileError::OK) {
        // The next load recovers from the temporary file.
        Log::error(Log::fmt("Could not promote the save (error %d)", static_cast<int>(e)), CTX);
        return false;
    }
    _dirty = false;
    saved.emit();
    return true;
}

bool SaveManager::commit() {
    // Dirty until written, so a failed write is retried when the program leaves the foreground.
    _dirty = true;
    changed.emit();
    return save_game();
}

bool SaveManager::save_if_dirty() { return !_dirty || save_game(); }

void SaveManager::ensure_defaults() {
    // Unlocks come first, since the selections below fall back to the first owned id.
    add_unlocked_by_default(GameData::vehicle_list(), data.unlocked_vehicles);
    add_unlocked_by_default(GameData::track_list(), data.unlocked_tracks);
    select_owned(data.unlocked_vehicles, data.selected_vehicle);
    select_owned(data.unlocked_tracks, data.selected_track);
}

bool SaveManager::use_directory(const std::string& dir) {
    // Changes not yet saved to the old folder are dropped, since load_game replaces data; a caller
    // that wants them kept calls save_if_dirty first.
    save_dir = dir;
    return load_game();
}

bool SaveManager::reset_directory(const std::string& dir) {
    if (!is_inside_user_dir(dir)) {
        Log::error(Log::fmt("Refusing to clear %s: it is not inside the user data folder", dir.c_str()), CTX);
        return false;
    }
    save_dir = dir;
    Files::make_dirs(save_dir);
    std::vector<std::string> names;
    Files::list_dir(save_dir, names);
    for (const std::string& name : names) {
        const std::string path = Files::join(save_dir, name);
        if (Files::is_file(path)) Files::remove(path);
    }
    _recoveries = 0;
    // An emptied folder holds no profile, so load_game makes a new one and returns false; false is
    // the usual result here, not only the sign of a refusal.
    return load_game();
}

// An absent file gives nothing silently, a damaged one with a warning, an unreadable one with an
// error and the flag set. load_game needs the difference: damaged files may be replaced, but one
// that could not be read may still hold a good profile.
std::optional<Json> SaveManager::_read_verified(const std::string& path, bool* unreadable) const {
    std::string text;
    const FileError read = Files::read_regular(path, MAX_FILE_BYTES, text);
    // A save folder that is a file holds no save files.
    if (read == FileError::NOT_FOUND || read == FileError::NOT_A_DIRECTORY) return std::nullopt;
    const auto damaged = [&path](const char* why) {
        Log::warn(Log::fmt("Damaged save file %s: %s", path.c_str(), why), CTX);
        return std::nullopt;
    };
    // A pipe, a device or a giant file is no profile: it goes through the normal recovery.
    if (read == FileError::NOT_REGULAR || read == FileError::TOO_LARGE) return damaged(file_error_text(read));
    if (read != FileError::OK) {
        Log::error(Log::fmt("Cannot read the save file %s (%s)", path.c_str(), file_error_text(read)), CTX);
        if (unreadable != nullptr) *unreadable = true;
        return std::nullopt;
    }
    if (text.empty()) return damaged("empty");
    Json envelope;
    std::string error;
    if (!JsonText::parse(text, envelope, error)) return damaged("not JSON");
    const Json* payload = envelope.is_object() && envelope.contains("payload") ? &envelope["payload"] : nullptr;
    const Json* checksum = envelope.is_object() && envelope.contains("checksum") ? &envelope["checksum"] : nullptr;
    if (!payload || !checksum || !payload->is_string() || !checksum->is_string()) return damaged("not a save file");
    const std::string& payload_text = payload->get_ref<const std::string&>();
    // The parser has undone the escapes of the outer dump, so these are the same bytes
    // envelope_text hashed.
    if (Crypto::sha256_hex(payload_text) != checksum->get_ref<const std::string&>()) {
        Log::warn(Log::fmt("Wrong checksum in %s", path.c_str()), CTX);
        return std::nullopt;
    }
    Json profile;
    if (!JsonText::parse(payload_text, profile, error) || !profile.is_object()) return damaged("the payload is not a profile");
    return profile;
}

bool SaveManager::_write_durably(const std::string& path, const std::string& text) const {
    File file;
    FileError e = file.open(path, File::Mode::WRITE_TRUNCATE);
    // e keeps the first failure and the later steps are skipped. flush hands buffered text to the
    // system and sync brings it to the disk; without the sync, a power cut after the rename could
    // leave a main file with missing content.
    if (e == FileError::OK) e = file.write(text);
    if (e == FileError::OK) e = file.flush();
    if (e == FileError::OK) e = file.sync();
    if (e != FileError::OK) {
        Log::error(Log::fmt("Could not write %s (error %d)", path.c_str(), file.last_errno()), CTX);
        return false;
    }
    file.close();
    // The new file's folder entry must be on disk before any rename relies on it.
    if (Files::sync_dir(save_dir) != FileError::OK) {
        Log::error(Log::fmt("Could not sync the save folder %s", save_dir.c_str()), CTX);
        return false;
    }
    return true;
}

// Returns whether a verified main file stands afterwards, which save_game may then turn into the
// backup. A good main file wins and the temporary one is ignored; otherwise a verified temporary
// file is promoted; with neither, the result is false and the old backup stays.
bool SaveManager::_settle_main() const {
    const std::string main = _file_path(MAIN_FILE), temp = _file_path(TEMP_FILE);
    if (_read_verified(main)) return true;
    // Promoting the new file replaces a damaged main file anyway, so failing to keep it does not
    // stop the save.
    if (Files::exists(main)) _set_aside_main();
    if (!_read_verified(temp)) return false;
    if (const FileError e = Files::rename_replace(temp, main, true); e != FileError::OK) {
        Log::error(Log::fmt("Could not finish the interrupted save (error %d)", static_cast<int>(e)), CTX);
        return false;
    }
    return true;
}

void SaveManager::_set_aside_main() const {
    // Replaces an earlier set-aside file, so only the latest damaged one is kept.
    const FileError e = Files::rename_replace(_file_path(MAIN_FILE), _file_path(CORRUPT_FILE), true);
    if (e == FileError::OK) {
        Log::warn(Log::fmt("The damaged %s was kept as %s", MAIN_FILE, CORRUPT_FILE), CTX);
    } else {
        Log::error(Log::fmt("Could not keep the damaged %s as %s (error %d)", MAIN_FILE, CORRUPT_FILE, static_cast<int>(e)), CTX);
    }
}

}  // namespace zk
