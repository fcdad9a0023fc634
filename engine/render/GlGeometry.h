// The GL backend's geometry arena: every item's triangles in one shared vertex and index buffer,
// each item in a stretch of its own that it keeps while what it records still fits, so a frame
// uploads only the stretches that changed. Stretches left behind count as dead until a compaction
// lays the live ones anew. Needs a current GL ES 3.0 context.
#pragma once

#include "engine/render/DrawList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk {

// One vertex as the canvas programs read it.
struct GpuVertex {
    float x, y, u, v;
    std::uint32_t rgba;
    std::uint32_t slot;  // the item's texels in the item-data texture, its EdgeKind on top
    std::array<float, 4> edge;
};

// Where an item's triangles sit in the arena.
struct ArenaPlace {
    std::size_t v_offset = 0, v_capacity = 0;
    std::size_t i_offset = 0, i_capacity = 0;
    bool placed = false;
};

class GlGeometry {
public:
    GlGeometry();
    ~GlGeometry();
    GlGeometry(const GlGeometry&) = delete;
    GlGeometry& operator=(const GlGeometry&) = delete;

    // Copies the list into the item's stretch, its vertices tagged with the item's slot: the
    // stretch it has while the list fits and relocate is false, else a new one at the end.
    // Returns the item's vertices there, for adjusting until the next placement.
    GpuVertex* place(ArenaPlace& at, const DrawList& list, std::uint32_t slot, bool relocate);
    // The stretch of an item that is gone is dead.
    void abandon(const ArenaPlace& at);
    // Enough of the arena is dead to lay it anew.
    bool wants_compaction() const;
    // Forgets every stretch; every live item is then placed anew, with relocate.
    void restart();

    // Sends the stretches changed since the last upload to GL.
    void upload();
    // The vertex layout over the arena's buffers.
    unsigned vertex_array() const { return _vao; }

private:
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    // CPU copies of the GPU buffers; dirty ranges go up once a frame.
    std::vector<unsigned char> _vertices;  // GpuVertex records
    std::vector<std::uint32_t> _indices;
    std::size_t _vertex_count = 0, _index_count = 0;  // used (bump allocated) parts
    std::size_t _gpu_vertex_capacity = 0, _gpu_index_capacity = 0;
    std::size_t _dirty_v_lo = 0, _dirty_v_hi = 0, _dirty_i_lo = 0, _dirty_i_hi = 0;
    std::size_t _wasted_indices = 0;
};

}  // namespace zk
