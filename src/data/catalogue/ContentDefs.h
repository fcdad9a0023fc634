// The built-in content catalogue: every bike, terrain, upgrade and track the game ships with,
// built in code. The game reads the content files that tools/generate_content writes from it;
// every call builds fresh records.
#pragma once

#include "data/TerrainData.h"
#include "data/TrackData.h"
#include "data/UpgradeData.h"
#include "data/VehicleData.h"

#include <vector>

namespace zk {

class ContentDefs {
public:
    static std::vector<TerrainData> terrains();
    static std::vector<VehicleData> vehicles();  // in price order, each needing the one before
    static std::vector<UpgradeData> upgrades();  // in `order`
    static std::vector<TrackData> tracks();      // defined with the track layouts
};

}  // namespace zk
