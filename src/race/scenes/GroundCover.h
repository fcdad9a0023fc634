// Where the track's ground hides the backdrop: the earth under the ground line is opaque down to
// its common bottom, so each band of the screen is hidden from the lowest point of the line over
// it, a few rows lower for safety, as long as the earth reaches the bottom edge there.
#pragma once

#include "engine/math/Vec2.h"

namespace zk {

class Camera2D;
class HiddenRows;
class TrackManager;

class GroundCover {
public:
    static constexpr double MARGIN = 4.0;  // px below the ground line

    GroundCover() = delete;

    // Marks the bands of a screen that size that the visible ground hides under this camera.
    static void mark(const TrackManager& track, const Camera2D& camera, Vec2 size, HiddenRows& rows);
};

}  // namespace zk
