// Paints the card picture of a track for the tracks page (assets/art/mapas): the track's sky,
// two ridges in its far and near colours, and the ground of one lap from the same profile the
// race builds, in its terrains' colours, with the checkpoints and the finish. Pure arithmetic on
// the CPU, so the same track paints the same pixels on every run.
#pragma once

#include "data/GameData.h"
#include "engine/render/Image.h"

namespace zk {

struct TrackData;

class TrackCardPainter {
public:
    static constexpr int WIDTH = 640;  // px of every card
    static constexpr int HEIGHT = 360;

    TrackCardPainter() = delete;

    static Image paint(const TrackData& track, const GameData::Catalogue<TerrainData>& terrains);
};

}  // namespace zk
