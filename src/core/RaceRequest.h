// What race to start: built by the menus or the debug "--race" switch.
#pragma once

#include <map>
#include <string>

namespace zk {

struct RaceRequest {
    std::string track_id = "valle_rojo";
    std::string vehicle_id = "rookie";
    // Filled by the menu for the chosen bike; the race reads the profile's levels instead.
    std::map<std::string, int> upgrade_levels;
    std::string mode = "race";  // "race", "training" or "tutorial"
    bool fuel_enabled = false;
};

}  // namespace zk
