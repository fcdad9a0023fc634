// Edge feathering: a thin rim that fades to transparent outside a shape's outline, the
// antialiasing of contexts without multisampling.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <span>

namespace zk {

// One corner of an outline already in the draw list, with the direction its rim grows in
// (unit length on straight edges, longer at sharp corners).
struct RimVertex {
    Vec2 position;
    Vec2 outward;
    std::uint32_t index = 0;  // relative to the open command
    std::uint32_t rgba = 0;
};

// Adds the fading rim, width in drawing units, along the outline; closed joins last to first.
void add_edge_feather(DrawList& list, std::span<const RimVertex> rim, double width, bool closed);

// Outward normals of a closed outline's corners, for either winding; sharp corners are capped.
Vec2 corner_outward(Vec2 prev, Vec2 at, Vec2 next, double winding);

}  // namespace zk
