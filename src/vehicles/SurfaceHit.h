// The answer of the ground under a contact point, and the callable the rig asks for it.
#pragma once

#include "engine/math/Vec2.h"

#include <functional>
#include <string_view>

namespace zk {

struct SurfaceHit {
    double ground_y = 0.0;
    Vec2 normal{0.0, -1.0};  // unit, pointing out of the ground
    // Must stay valid until the next query; the rig copies what it keeps.
    std::string_view terrain_id = "dirt";
};

// (x, from_y): from_y is the contact point's previous lowest y, so a deck above the ground can
// be told from the ground below it. Called 80 times a step: it must not allocate.
using SurfaceQuery = std::function<SurfaceHit(double x, double from_y)>;

}  // namespace zk
