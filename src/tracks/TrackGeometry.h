// The node-free model of one track: its ground points, checkpoints, finish, pickup spots and
// water pools, and the ground, placement, progress and water questions that follow from them.
// The race builds one per race; the dedicated server keeps one per track and judges every racer
// by it, so both must derive the same values from the same record.
#pragma once

#include "data/TrackData.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"
#include "tracks/TrackProfile.h"

#include <memory>
#include <vector>

namespace zk {

class TrackGeometry {
public:
    static constexpr double SPAWN_X = 260.0;      // x of the start position
    static constexpr double RESPAWN_LIFT = 6.0;   // px above the ride height
    static constexpr double RESPAWN_BACK = 60.0;  // a respawn stands this far before its checkpoint
    static constexpr double ABYSS_DEPTH = 500.0;  // a valley this deep must be jumped

    struct Pool {
        double x0;
        double x1;
        double y;  // water level: the ground at the puddle's start
    };

    // Built at the current level gate. A null track gives an empty geometry after an error line.
    static TrackGeometry build(std::shared_ptr<const TrackData> track, const TrackProfile::Terrains& terrains);

    const std::shared_ptr<const TrackData>& track() const { return _track; }
    const std::vector<Vec2>& points() const { return _points; }
    // In track order, never decreasing, each ahead of the start and before the finish.
    const std::vector<double>& checkpoint_xs() const { return _checkpoint_xs; }
    int checkpoint_count() const { return static_cast<int>(_checkpoint_xs.size()); }
    double finish_x() const { return _finish_x; }
    const std::vector<Vec2>& coins() const { return _coins; }
    const std::vector<Vec2>& nitros() const { return _nitros; }
    const std::vector<Pool>& pools() const { return _pools; }

    double ground_y_at(double x) const;
    // Origin lifted RESPAWN_LIFT px above ride height along the ground's normal, rotated with it.
    Transform2D ground_transform_at(double x, double ride_height) const;
    Transform2D spawn_transform(double ride_height) const;
    // The spawn for an index that names no checkpoint.
    Transform2D respawn_transform(int index, double ride_height) const;

    // How deep (px) a circle dips into the first pool over its centre, at most its diameter.
    double water_submerge(Vec2 pos, double radius) const;

    double progress_at(double x) const;  // 0..1 from the spawn to the finish
    // Whole checkpoints reached plus the share of the way to the next one, below the next whole
    // number. `last_checkpoint` is -1 before the first.
    double race_progress(int last_checkpoint, double x) const;

private:
    TrackGeometry() = default;

    std::shared_ptr<const TrackData> _track;
    std::vector<Vec2> _points;
    std::vector<double> _checkpoint_xs;
    double _finish_x = 0.0;
    std::vector<Vec2> _coins;
    std::vector<Vec2> _nitros;
    std::vector<Pool> _pools;
};

}  // namespace zk
