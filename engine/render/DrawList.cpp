/*
 * Records drawing as commands, each a slice of one shared vertex array and one index array. begin
 * opens a command, the add methods append to it with the current transform already applied, and
 * end fixes its counts, flags, area and the list's bounds. The add methods need an open command.
 * Vertex numbers given out and taken count from that command's first vertex; only the stored
 * indices are absolute.
 */
#include "engine/render/DrawList.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zk {

namespace {

// Rounds half up, as lround does for these non-negative values, without its cost: strokes pack
// a colour per point.
std::uint32_t channel8(double v) { return static_cast<std::uint32_t>(clampd(v, 0.0, 1.0) * 255.0 + 0.5); }

}  // namespace

// Red takes the lowest byte and alpha the highest: opaque red is 0xFF0000FF.
std::uint32_t pack_rgba8(const Color& c) {
    return channel8(c.r) | (channel8(c.g) << 8U) | (channel8(c.b) << 16U) | (channel8(c.a) << 24U);
}

// Gives back the stored step, not the exact input: 0.5 packs to 128 and returns as about 0.502,
// which packs to 128 again.
Color unpack_rgba8(std::uint32_t rgba) {
    constexpr double SCALE = 1.0 / 255.0;
    return {(rgba & 0xFFU) * SCALE, ((rgba >> 8U) & 0xFFU) * SCALE, ((rgba >> 16U) & 0xFFU) * SCALE,
            ((rgba >> 24U) & 0xFFU) * SCALE};
}

void DrawList::clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _transform = Transform2D{};
    _bounds = Rect2{};
    _has_bounds = false;
    _open = false;
    // Raised and not reset, so a cleared and refilled list does not carry its former number.
    ++_version;
}

DrawCommand& DrawList::begin(DrawOp op, std::shared_ptr<const Texture> texture) {
    // Must come before the start positions are taken, as end may drop the vertices of an empty
    // command. The reference returned holds only until the next begin, which may move the
    // commands.
    if (_open) end();
    DrawCommand& cmd = _commands.emplace_back();
    cmd.op = op;
    cmd.texture = std::move(texture);
    cmd.first_vertex = static_cast<std::uint32_t>(_vertices.size());
    cmd.first_index = static_cast<std::uint32_t>(_indices.size());
    _open = true;
    return cmd;
}

std::uint32_t DrawList::add_vertex(Vec2 position, Vec2 uv, std::uint32_t rgba, const EdgeShape& edge, Vec2 grow) {
    const Vec2 p = _transform.xform(position);
    // A direction, not a place: it is turned and scaled but not shifted.
    const Vec2 g = _transform.basis_xform(grow);
    _vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(uv.x),
                         static_cast<float>(uv.y), rgba, edge, static_cast<float>(g.x), static_cast<float>(g.y)});
    return open_vertex_count() - 1;
}

std::uint32_t DrawList::add_twin(std::uint32_t of, Vec2 position, std::uint32_t rgba) {
    // Taken as a copy, since push_back may move the array. The twin keeps the uv, edge and grow of
    // its model.
    CanvasVertex twin = _vertices[_commands.back().first_vertex + of];
    const Vec2 p = _transform.xform(position);
    twin.x = static_cast<float>(p.x);
    twin.y = static_cast<float>(p.y);
    twin.rgba = rgba;
    _vertices.push_back(twin);
    return open_vertex_count() - 1;
}

void DrawList::add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // In a command starting at vertex 40, the triangle 0, 1, 2 is stored as 40, 41, 42.
    const std::uint32_t base = _commands.back().first_vertex;
    _indices.insert(_indices.end(), {base + a, base + b, base + c});
}

std::uint32_t DrawList::open_vertex_count() const {
    return static_cast<std::uint32_t>(_vertices.size()) - _commands.back().first_vertex;
}

void DrawList::end() {
    if (!_open) return;
    _open = false;
    DrawCommand& cmd = _commands.back();
    cmd.vertex_count = static_cast<std::uint32_t>(_vertices.size()) - cmd.first_vertex;
    cmd.index_count = static_cast<std::uint32_t>(_indices.size()) - cmd.first_index;
    // Without triangles there is nothing to draw, so the command and its vertices are taken back.
    // cmd is gone after pop_back, hence the return.
    if (cmd.index_count == 0) {
        _vertices.resize(cmd.first_vertex);
        _commands.pop_back();
        return;
    }
    cmd.smoothed = false;
    cmd.opaque_colors = true;
    double x0 = _vertices[cmd.first_vertex].x;
    double y0 = _vertices[cmd.first_vertex].y;
    double x1 = x0;
    double y1 = y0;
    for (std::size_t i = cmd.first_vertex; i < _vertices.size(); ++i) {
        cmd.smoothed = cmd.smoothed || _vertices[i].edge.kind != EdgeKind::NONE;
        // One vertex with alpha below 255 is enough to clear the flag. It speaks of vertex colours
        // only, not of the texture.
        cmd.opaque_colors = cmd.opaque_colors && (_vertices[i].rgba >> 24U) == 0xFFU;
        x0 = std::min<double>(x0, _vertices[i].x);
        y0 = std::min<double>(y0, _vertices[i].y);
        x1 = std::max<double>(x1, _vertices[i].x);
        y1 = std::max<double>(y1, _vertices[i].y);
    }
    // Has to be worked out before the corners are widened to the whole list's bounds below.
    cmd.area = (x1 - x0) * (y1 - y0);
    // Without the flag, the empty starting rectangle would pull the bounds to the origin.
    if (_has_bounds) {
        x0 = std::min(x0, _bounds.position.x);
        y0 = std::min(y0, _bounds.position.y);
        x1 = std::max(x1, _bounds.end().x);
        y1 = std::max(y1, _bounds.end().y);
    }
    _bounds = Rect2(x0, y0, x1 - x0, y1 - y0);
    _has_bounds = true;
}

}  // namespace zk
