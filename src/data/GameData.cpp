/*
 * Keeps the game's content in four catalogues keyed by record id, read from one folder each. Every
 * accessor goes through loaded_cache, which reads all four folders on the first call and
 * afterwards returns what it holds. The single lookups and the sorted lists work on those same
 * maps. reload and set_content_root only clear the loaded flag; the first then reads again at
 * once, the second leaves that to the next access.
 */
#include "data/GameData.h"

#include "core/Log.h"
#include "data/RecordJson.h"
#include "engine/os/Files.h"
#include "engine/os/OS.h"

#include <algorithm>

namespace zk {
namespace {

constexpr const char* CTX = "GameData";

struct Cache {
    std::string root;  // empty: the game's data folder
    bool loaded = false;
    GameData::Catalogue<VehicleData> vehicles;
    GameData::Catalogue<TerrainData> terrains;
    GameData::Catalogue<TrackData> tracks;
    GameData::Catalogue<UpgradeData> upgrades;
};

Cache& cache() {
    // Made on first use, so it is ready even for a caller that runs during static initialization.
    static Cache c;
    return c;
}

// One record; false after the error line when the file does not hold a T.
template <class T>
bool load_record(const std::string& folder, const std::string& name, T& record) {
    const std::string path = Files::join(folder, name);
    std::string text, class_name, why;
    Json fields;
    const FileError read = Files::read_text(path, text);
    if (read != FileError::OK) {
        // Each failing step leaves its reason in why for the shared log lines at the end.
        why = file_error_text(read);
    } else if (RecordJson::parse_file(text, class_name, fields, why)) {
        // A record of another class in this folder is refused before its fields are read, with its
        // own error line.
        if (class_name != T::CLASS_NAME) {
            Log::error(Log::fmt("%s/%s is not a %s", folder.c_str(), name.c_str(), T::CLASS_NAME.data()), CTX);
            return false;
        }
        // On failure the caller drops the record, so a half-read one never reaches the catalogue.
        if (RecordJson::read_fields(fields, record, why)) return true;
    }
    Log::error(Log::fmt("Could not load %s/%s", folder.c_str(), name.c_str()), CTX);
    Log::warn(Log::fmt("%s/%s: %s", folder.c_str(), name.c_str(), why.c_str()), CTX);
    return false;
}

template <class T>
void load_folder(const std::string& folder, GameData::Catalogue<T>& out) {
    // Emptied first, so records whose files have gone do not survive a reload.
    out.clear();
    std::vector<std::string> names;
    Files::list_dir(folder, names);  // a missing folder lists nothing
    for (const std::string& name : names) {
        if (!name.ends_with(GameData::RECORD_SUFFIX)) continue;
        auto record = std::make_shared<T>();
        // Names come sorted, so of two files with one id the later one wins.
        if (load_record(folder, name, *record)) out[record->id] = std::move(record);
    }
}

Cache& loaded_cache() {
    Cache& c = cache();
    if (c.loaded) return c;
    // The root is worked out at load time, so a new one counts from the next load on.
    const std::string root = c.root.empty() ? OS::resource_path("data") : c.root;
    load_folder(Files::join(root, GameData::VEHICLE_FOLDER), c.vehicles);
    load_folder(Files::join(root, GameData::TERRAIN_FOLDER), c.terrains);
    load_folder(Files::join(root, GameData::TRACK_FOLDER), c.tracks);
    load_folder(Files::join(root, GameData::UPGRADE_FOLDER), c.upgrades);
    // Set even when empty: an empty catalogue is not retried.
    c.loaded = true;
    Log::info(Log::fmt("Content: %d bikes, %d terrains, %d tracks, %d upgrades", static_cast<int>(c.vehicles.size()),
                       static_cast<int>(c.terrains.size()), static_cast<int>(c.tracks.size()),
                       static_cast<int>(c.upgrades.size())),
              CTX);
    return c;
}

template <class T, class Less>
std::vector<std::shared_ptr<const T>> sorted(const GameData::Catalogue<T>& catalogue, Less less) {
    std::vector<std::shared_ptr<const T>> list;
    list.reserve(catalogue.size());
    // Copies the pointers only; the records themselves are shared with the catalogue.
    for (const auto& entry : catalogue) list.push_back(entry.second);
    // Stable over the id order of the map, so ties always come out the same.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
    return list;
}

}  // namespace

// The reference stays good across a reload, but the map is cleared and refilled in place, so
// iterators into it do not.
const GameData::Catalogue<VehicleData>& GameData::vehicles() { return loaded_cache().vehicles; }
const GameData::Catalogue<TerrainData>& GameData::terrains() { return loaded_cache().terrains; }
const GameData::Catalogue<TrackData>& GameData::tracks() { return loaded_cache().tracks; }
const GameData::Catalogue<UpgradeData>& GameData::upgrades() { return loaded_cache().upgrades; }

// Logs an error and returns null for an unknown id. The returned pointer shares ownership, so a
// record in use outlives a reload.
std::shared_ptr<const VehicleData> GameData::vehicle(const std::string& id) {
    const auto& all = vehicles();
    if (const auto it = all.find(id); it != all.end()) return it->second;
    Log::error(Log::fmt("Unknown bike: %s", id.c_str()), CTX);
    return nullptr;
}

std::shared_ptr<const TrackData> GameData::track(const std::string& id) {
    const auto& all = tracks();
    if (const auto it = all.find(id); it != all.end()) return it->second;
    Log::error(Log::fmt("Unknown track: %s", id.c_str()), CTX);
    return nullptr;
}

std::vector<std::shared_ptr<const VehicleData>> GameData::vehicle_list() {
    return sorted(vehicles(), [](const VehicleData& a, const VehicleData& b) { return a.price < b.price; });
}

std::vector<std::shared_ptr<const TrackData>> GameData::track_list() {
    return sorted(tracks(), [](const TrackData& a, const TrackData& b) {
        // Difficulty decides only within one order value: order and difficulty pairs (2,1), (1,3),
        // (1,2) come out as (1,2), (1,3), (2,1).
        return a.order != b.order ? a.order < b.order : a.difficulty < b.difficulty;
    });
}

std::vector<std::shared_ptr<const UpgradeData>> GameData::upgrade_list() {
    return sorted(upgrades(), [](const UpgradeData& a, const UpgradeData& b) { return a.order < b.order; });
}

void GameData::reload() {
    // Without clearing the flag, loaded_cache would return the old content untouched.
    cache().loaded = false;
    loaded_cache();
}

void GameData::set_content_root(std::string root) {
    Cache& c = cache();
    c.root = std::move(root);
    // The old records stay in the maps until the next access replaces them.
    c.loaded = false;
}

}  // namespace zk
