// The content cache: every bike, terrain, track and upgrade record, loaded on first use and then
// served read-only by id and as sorted lists for the rest of the run.
#pragma once

#include "data/TerrainData.h"
#include "data/TrackData.h"
#include "data/UpgradeData.h"
#include "data/VehicleData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class GameData {
public:
    template <class T>
    using Catalogue = std::map<std::string, std::shared_ptr<const T>>;

    // Folders under the content root, one record file per item ending in RECORD_SUFFIX.
    static constexpr std::string_view VEHICLE_FOLDER = "vehicles";
    static constexpr std::string_view TERRAIN_FOLDER = "terrains";
    static constexpr std::string_view TRACK_FOLDER = "tracks";
    static constexpr std::string_view UPGRADE_FOLDER = "upgrades";
    static constexpr std::string_view RECORD_SUFFIX = ".json";

    static const Catalogue<VehicleData>& vehicles();
    static const Catalogue<TerrainData>& terrains();
    static const Catalogue<TrackData>& tracks();
    static const Catalogue<UpgradeData>& upgrades();

    // Nothing, after an error line, for an id not in the catalogue.
    static std::shared_ptr<const VehicleData> vehicle(const std::string& id);
    static std::shared_ptr<const TrackData> track(const std::string& id);

    static std::vector<std::shared_ptr<const VehicleData>> vehicle_list();  // by price
    static std::vector<std::shared_ptr<const TrackData>> track_list();      // by order, then difficulty
    static std::vector<std::shared_ptr<const UpgradeData>> upgrade_list();  // by order

    static void reload();

    // Folder holding "vehicles", "terrains", "tracks" and "upgrades"; empty means the game's own
    // "data" folder. Forgets what was loaded. For tests and tools.
    static void set_content_root(std::string root);
};

}  // namespace zk
