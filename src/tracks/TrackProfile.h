// The ground line of a track: points sampled every 20 px from a track record, and the height,
// slope and smoothed-surface questions asked of any such line. Stateless and node-free; the
// client, the dedicated server and the menu preview all build the same points from the same
// record and level gate.
#pragma once

#include "data/GameData.h"
#include "data/TerrainData.h"
#include "data/TrackData.h"
#include "data/TrackSegment.h"
#include "engine/math/Vec2.h"

#include <span>
#include <string_view>
#include <vector>

namespace zk {

class TrackProfile {
public:
    using Terrains = GameData::Catalogue<TerrainData>;

    static constexpr const char* DEFAULT_TERRAIN = "dirt";
    static constexpr double STEP = 20.0;             // px between samples
    static constexpr double RUN_IN = 800.0;          // flat ground left of x = 0
    static constexpr double ROUGH_BLEND = 80.0;      // px over which roughness blends at a zone border
    static constexpr double ROUGH_SCALE = 0.45;      // roughness amplitude per unit of terrain roughness
    static constexpr double MOUNTAIN_FADE = 1400.0;  // px over which mountains fade in beside a guarded place

    struct Smooth {
        double y = 0.0;
        double dy_dx = 0.0;
    };

    // From x = -800 to the end of the run-out, x never decreasing, y downward. Segments above
    // TrackData::active_level() are built softened; roughness needs the terrains.
    static std::vector<Vec2> build(const TrackData& track, const Terrains& terrains = {});

    // Height gain (px, up) of the segment's shape at fraction t of its length, t clamped to 0..1.
    static double offset_at(const TrackSegment& segment, double t);
    static double rough_noise(double x);  // about -1..1
    static double roughness_at(const TrackData& track, const Terrains& terrains, double x);
    // The terrain of the last zone that starts at or before x, in the order of the zones;
    // DEFAULT_TERRAIN before every zone.
    static std::string_view terrain_id_at(const TrackData& track, double x);

    // Ground y at x, linear between samples, the end heights beyond the ends; 0 without points.
    static double height_at(std::span<const Vec2> points, double x);
    // A Catmull-Rom curve through the samples with its slope; slope 0 beyond the ends.
    static Smooth smooth_at(std::span<const Vec2> points, double x);
    // Positive where the ground descends to the right.
    static double slope_angle_at(std::span<const Vec2> points, double x, double span = 40.0);
    // The points over x0..x1: from the last at or before x0 to the first at or after x1, so that
    // height_at on them answers as on the whole line there. Empty without points.
    static std::span<const Vec2> covering(std::span<const Vec2> points, double x0, double x1);

    // Coins of each group left to right, groups in list order, `coin_height` above the ground.
    static std::vector<Vec2> coin_positions(const TrackData& track, std::span<const Vec2> points);
    static std::vector<Vec2> nitro_positions(const TrackData& track, std::span<const Vec2> points);
};

}  // namespace zk
