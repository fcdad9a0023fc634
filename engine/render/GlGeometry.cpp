/*
 * Keeps the triangles of many items in one CPU-side vertex array and one index array, and mirrors
 * them into a pair of GL buffers. Placing an item writes only the CPU copy and widens a dirty
 * range; upload() later sends that range, or everything once the GPU buffers are too small. Space
 * is handed out by bumping two counters and is not reused when an item moves or goes, so the dead
 * share is tallied until a restart lays everything out afresh.
 */
#include "engine/render/GlGeometry.h"

#include "engine/render/GlShaders.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Items that record again get this much room to grow in place.
constexpr double REGROW = 1.5;
// Dead space above this share of the buffers (and this many indices) triggers a compaction.
constexpr double MAX_WASTE = 0.5;
constexpr std::size_t MIN_COMPACT_INDICES = 1 << 16;

const void* byte_offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The range is half open and lo == hi means empty. Two separate edits merge into one span with the
// gap included: [10, 20) and [40, 50) give [10, 50).
void widen(std::size_t& lo, std::size_t& hi, std::size_t from, std::size_t to) {
    if (lo == hi) {
        lo = from;
        hi = to;
    } else {
        lo = std::min(lo, from);
        hi = std::max(hi, to);
    }
}

}  // namespace

GlGeometry::GlGeometry() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array object records this binding, so it must be made while _vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          byte_offset(offsetof(GpuVertex, rgba)));
    glEnableVertexAttribArray(ATTR_SLOT);
    glVertexAttribIPointer(ATTR_SLOT, 1, GL_UNSIGNED_INT, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, slot)));
    glEnableVertexAttribArray(ATTR_EDGE);
    glVertexAttribPointer(ATTR_EDGE, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), byte_offset(offsetof(GpuVertex, edge)));
    glBindVertexArray(0);
}

GlGeometry::~GlGeometry() {
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteVertexArrays(1, &_vao);
}

// Rewrites in place while the list fits its capacity, otherwise takes new room at the end. The
// returned pointer is good only until a later place() resizes _vertices.
GpuVertex* GlGeometry::place(ArenaPlace& at, const DrawList& list, std::uint32_t slot, bool relocate) {
    const std::size_t nv = list.vertices().size();
    const std::size_t ni = list.indices().size();
    if (!at.placed || relocate || nv > at.v_capacity || ni > at.i_capacity) {
        const double grow = at.placed && !relocate ? REGROW : 1.0;
        if (at.placed && !relocate) _wasted_indices += at.i_capacity;
        at.v_capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(nv) * grow));
        // Rounded up to whole triangles: 12 indices regrown by 1.5 give 18, and a first placement
        // gets exactly 12.
        at.i_capacity = static_cast<std::size_t>(std::ceil(static_cast<double>(ni) * grow / 3.0)) * 3;
        at.v_offset = _vertex_count;
        at.i_offset = _index_count;
        _vertex_count += at.v_capacity;
        _index_count += at.i_capacity;
        if (_vertices.size() < _vertex_count * sizeof(GpuVertex)) {
            _vertices.resize(std::max(_vertex_count, _vertices.size() / sizeof(GpuVertex) * 2) * sizeof(GpuVertex));
        }
        if (_indices.size() < _index_count) _indices.resize(std::max(_index_count, _indices.size() * 2));
        at.placed = true;
    }
    auto* const first = reinterpret_cast<GpuVertex*>(_vertices.data()) + at.v_offset;
    GpuVertex* out = first;
    // The slot takes the low SLOT_BITS and the edge kind the bits above, so a slot needing more
    // bits would corrupt the kind.
    for (const CanvasVertex& v : list.vertices()) {
        *out++ = {v.x + v.grow_x, v.y + v.grow_y, v.u, v.v, v.rgba,
                  slot | (static_cast<std::uint32_t>(v.edge.kind) << SLOT_BITS), v.edge.shape};
    }
    const auto base = static_cast<std::uint32_t>(at.v_offset);
    std::uint32_t* idx = _indices.data() + at.i_offset;
    // Indices become absolute in the shared vertex array: with v_offset 100, the item's index 2 is
    // stored as 102.
    for (std::uint32_t i : list.indices()) *idx++ = base + i;
    // Spare room holds triangles of one repeated vertex: no pixels, but the range stays drawable.
    std::fill(idx, _indices.data() + at.i_offset + at.i_capacity, base);
    widen(_dirty_v_lo, _dirty_v_hi, at.v_offset, at.v_offset + std::max<std::size_t>(nv, 1));
    widen(_dirty_i_lo, _dirty_i_hi, at.i_offset, at.i_offset + std::max<std::size_t>(at.i_capacity, 1));
    return first;
}

void GlGeometry::abandon(const ArenaPlace& at) {
    if (at.placed) _wasted_indices += at.i_capacity;
}

// With 100000 indices handed out, more than 50000 must be dead; at 65536 or fewer the answer is
// no, whatever the waste.
bool GlGeometry::wants_compaction() const {
    return _index_count > MIN_COMPACT_INDICES && static_cast<double>(_wasted_indices) > MAX_WASTE * _index_count;
}

// Keeps the allocated storage and resets only the counters. Places handed out earlier are stale
// from here, so each item still drawn needs place() with relocate set.
void GlGeometry::restart() {
    _vertex_count = 0;
    _index_count = 0;
    _wasted_indices = 0;
}

void GlGeometry::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    if (_vertex_count > _gpu_vertex_capacity) {
        // Takes the CPU array's full size, spare room included, so later growth within it needs
        // only a partial update.
        _gpu_vertex_capacity = _vertices.size() / sizeof(GpuVertex);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size()), _vertices.data(), GL_DYNAMIC_DRAW);
    } else if (_dirty_v_hi > _dirty_v_lo) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_dirty_v_lo * sizeof(GpuVertex)),
                        static_cast<GLsizeiptr>((_dirty_v_hi - _dirty_v_lo) * sizeof(GpuVertex)),
                        _vertices.data() + _dirty_v_lo * sizeof(GpuVertex));
    }
    if (_index_count > _gpu_index_capacity) {
        _gpu_index_capacity = _indices.size();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                     _indices.data(), GL_DYNAMIC_DRAW);
    } else if (_dirty_i_hi > _dirty_i_lo) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(_dirty_i_lo * sizeof(std::uint32_t)),
                        static_cast<GLsizeiptr>((_dirty_i_hi - _dirty_i_lo) * sizeof(std::uint32_t)),
                        _indices.data() + _dirty_i_lo);
    }
    _dirty_v_lo = _dirty_v_hi = _dirty_i_lo = _dirty_i_hi = 0;
}

}  // namespace zk
