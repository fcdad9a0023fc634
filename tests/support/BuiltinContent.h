// The built-in catalogue straight from ContentDefs, keyed as GameData keys it, and a level gate
// held for one test.
#pragma once

#include "data/catalogue/ContentDefs.h"
#include "data/GameData.h"
#include "data/TrackData.h"

#include <memory>
#include <string>

namespace zk::test {

inline GameData::Catalogue<TerrainData> builtin_terrains() {
    GameData::Catalogue<TerrainData> out;
    for (const TerrainData& t : ContentDefs::terrains()) out[t.id] = std::make_shared<TerrainData>(t);
    return out;
}

// Nothing for an id that is not built in.
inline std::shared_ptr<const TrackData> builtin_track(const std::string& id) {
    for (const TrackData& t : ContentDefs::tracks()) {
        if (t.id == id) return std::make_shared<TrackData>(t);
    }
    return nullptr;
}

class LevelGate {
public:
    explicit LevelGate(int level) { TrackData::set_active_level(level); }
    ~LevelGate() { TrackData::set_active_level(TrackData::MAX_ACTIVE_LEVEL); }
    LevelGate(const LevelGate&) = delete;
    LevelGate& operator=(const LevelGate&) = delete;
};

}  // namespace zk::test
