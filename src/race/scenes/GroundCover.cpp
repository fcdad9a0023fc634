#include "race/scenes/GroundCover.h"

#include "engine/scene/Camera2D.h"
#include "race/backdrop/HiddenRows.h"
#include "tracks/TrackManager.h"
#include "tracks/TrackProfile.h"

#include <algorithm>
#include <cmath>

namespace zk {

void GroundCover::mark(const TrackManager& track, const Camera2D& camera, Vec2 size, HiddenRows& rows) {
    const std::span<const Vec2> points = track.points();
    if (points.size() < 2 || !track.with_visual() || !track.is_visible_in_tree()) return;
    const Transform2D to_screen = camera.view_transform() * track.global_transform();
    // Screen x grows with the ground's x and y with its y: the view only moves and scales.
    if (to_screen.xform({0.0, track.ground_bottom()}).y < size.y) return;
    const Transform2D to_ground = to_screen.affine_inverse();
    const auto higher = [](Vec2 a, Vec2 b) { return a.y < b.y; };
    for (std::size_t b = 0; b < rows.bands(); ++b) {
        const double sx0 = b * HiddenRows::BAND, sx1 = std::min(sx0 + HiddenRows::BAND, size.x);
        const double x0 = to_ground.xform({sx0, 0.0}).x, x1 = to_ground.xform({sx1, 0.0}).x;
        // Beyond the ends of the line there is no earth.
        if (x0 < points.front().x || x1 > points.back().x) continue;
        const std::span<const Vec2> over = TrackProfile::covering(points, x0, x1);
        const Vec2 lowest = *std::max_element(over.begin(), over.end(), higher);
        const double y = std::ceil(to_screen.xform(lowest).y + MARGIN);
        if (y < size.y) rows.hide_from(b, y);
    }
}

}  // namespace zk
