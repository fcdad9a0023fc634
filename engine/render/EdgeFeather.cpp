/*
 * Builds a fading rim by copying outline vertices outward with zero alpha and joining each edge to
 * its twins with two triangles; corner directions are lengthened so the rim keeps its width.
 */
#include "engine/render/EdgeFeather.h"

#include <algorithm>

namespace zk {

namespace {

// A corner's rim may reach this many widths out; beyond it sharp spikes would streak.
constexpr double MAX_RIM_STRETCH = 2.0;

}  // namespace

void add_edge_feather(DrawList& list, std::span<const RimVertex> rim, double width, bool closed) {
    if (rim.size() < 2 || width <= 0.0) return;
    const std::uint32_t first_twin = list.open_vertex_count();
    for (const RimVertex& v : rim) {
        // The mask clears only the alpha byte, so the fade keeps the vertex's hue.
        list.add_twin(v.index, v.position + v.outward * width, v.rgba & 0x00FFFFFFU);
    }
    const std::size_t n = rim.size();
    const std::size_t edges = closed ? n : n - 1;
    for (std::size_t k = 0; k < edges; ++k) {
        const std::size_t k1 = (k + 1) % n;
        const auto t0 = static_cast<std::uint32_t>(first_twin + k);
        const auto t1 = static_cast<std::uint32_t>(first_twin + k1);
        list.add_triangle(rim[k].index, rim[k1].index, t1);
        list.add_triangle(rim[k].index, t1, t0);
    }
}

Vec2 corner_outward(Vec2 prev, Vec2 at, Vec2 next, double winding) {
    const Vec2 d0 = (at - prev).normalized();
    const Vec2 d1 = (next - at).normalized();
    const Vec2 n0 = Vec2{d0.y, -d0.x} * winding;
    const Vec2 n1 = Vec2{d1.y, -d1.x} * winding;
    const Vec2 m = (n0 + n1).normalized();
    if (m.length_squared() == 0.0) return n0;
    // A right-angled corner has a cosine of 0.707 and gets length 1.414; below 0.5 the cap holds
    // the length at 2.
    const double cos_half = std::max(m.dot(n0), 1.0 / MAX_RIM_STRETCH);
    return m / cos_half;
}

}  // namespace zk
