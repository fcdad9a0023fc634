// The roadside of a track: small props (cacti, trees, fences, tyre stacks, lamps...) standing on
// the ground line behind the terrain, picked by the biome (or the terrain under them) and placed
// by a walk whose every choice comes from the sine hash of the world x, so a track looks the same
// on every run and machine. Drawing only, recorded once per 800 px cell.
#pragma once

#include "data/TrackData.h"
#include "engine/scene/Node2D.h"
#include "tracks/SceneryCell.h"

#include <map>
#include <string>
#include <string_view>

namespace zk {

class TrackGeometry;

class Scenery : public Node2D {
public:
    static constexpr double CELL = 800.0;  // px, width of one drawing cell
    static constexpr double STEP = 130.0;  // px, base distance between candidate spots
    static constexpr double WALK_LEAD = 400.0;     // the walk starts this far past the first point
    static constexpr double WALK_TAIL = 500.0;     // and ends this far past the finish
    static constexpr double PLACE_CHANCE = 0.7;
    static constexpr double MAX_SLOPE = 0.55;      // rad, over SLOPE_SPAN each side
    static constexpr double SLOPE_SPAN = 30.0;
    static constexpr double POOL_MARGIN = 60.0;    // px kept clear beside a puddle
    static constexpr double START_CLEAR = 220.0;   // px each side of the spawn
    static constexpr double FINISH_CLEAR = 260.0;  // px each side of the finish line
    static constexpr double FOOT_SINK = 3.0;       // px the foot stands under the ground line
    static constexpr int DRAW_LAYER = -1;          // behind the terrain

    explicit Scenery(std::string name = "Scenery") : Node2D(std::move(name)) {}

    // Once: places every prop of the track and asks each cell to draw.
    void build(const TrackGeometry& geometry, const TrackData& track);

    // By cell index, floor(x / CELL); only cells that hold a prop exist.
    const std::map<int, SceneryCell*>& cells() const { return _cells; }

    // The repeatable hash of a world x (salt 1 places, 2 picks the kind, 3 sizes, 4 steps on).
    static double _h(double x, double salt);
    // Inside a puddle widened by POOL_MARGIN on both sides.
    static bool _in_pool(const TrackGeometry& geometry, double x);
    // The last zone starting at or before x, "dirt" before any.
    static std::string_view _terrain_id(const TrackData& track, double x);
    // The kind for r by the biome, or by the terrain where the biome has no row.
    static std::string_view _pick_biome(std::string_view biome, std::string_view terrain, double r);
    static std::string_view _pick(std::string_view terrain, double r);

private:
    SceneryCell* _cell(int index);

    std::map<int, SceneryCell*> _cells;
};

}  // namespace zk
