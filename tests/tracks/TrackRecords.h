// Small hand-made track records for the track tests: flat ground with the one feature a test
// looks at, no mountains, and terrains without roughness so that heights are exact.
#pragma once

#include "data/GameData.h"
#include "data/TerrainData.h"
#include "data/TrackData.h"
#include "data/TrackSegment.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace zk::test {

inline GameData::Catalogue<TerrainData> smooth_terrains(
    std::initializer_list<const char*> ids = {"dirt", "mud", "rock"}) {
    GameData::Catalogue<TerrainData> out;
    for (const char* id : ids) {
        auto t = std::make_shared<TerrainData>();
        t->id = id;
        t->roughness = 0.0;
        out[t->id] = std::move(t);
    }
    return out;
}

// start_length 500, then the given segments; checkpoints every 4000 px.
inline std::shared_ptr<TrackData> plain_track(std::initializer_list<TrackSegment> segments) {
    auto t = std::make_shared<TrackData>();
    t->id = "test_track";
    t->mountain = 0.0;
    t->segments = segments;
    t->zones.clear();
    t->checkpoint_spacing = 4000.0;
    t->coin_groups.clear();
    t->nitro_xs.clear();
    return t;
}

inline TrackSegment flat(double length) { return TrackSegment::make(TrackSegment::Kind::FLAT, length); }

}  // namespace zk::test
