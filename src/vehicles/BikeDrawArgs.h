// Where one bike stands this frame and how it is drawn: what both bike looks take from the
// caller besides the canvas, the bike record and the wear.
#pragma once

#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"

#include <limits>

namespace zk {

struct BikeDrawArgs {
    // Bike space (origin at the chassis, x toward the front wheel, y down) to target space.
    Transform2D cx;
    Vec2 rear_pos;  // wheel centres, target space
    Vec2 front_pos;
    double rear_rot = 0.0;  // wheel spin, rad
    double front_rot = 0.0;
    double radius = 30.0;  // wheel radius, target px
    double lean = 0.0;     // rider lean, -1 back .. +1 forward
    // Ground y below the bike in target space; infinity draws no shadow.
    double shadow_y = std::numeric_limits<double>::infinity();
    double shadow_angle = 0.0;  // ground line angle, rad, positive where it falls toward +x
    double crouch = 0.0;        // 0..1
    bool with_rider = true;     // false while the rider is thrown off
};

}  // namespace zk
