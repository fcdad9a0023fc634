// What one canvas item drew: triangles in the item's own space plus the list of drawing calls
// that made them, kept until the item asks for a redraw. Backends upload it; tests read it.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect2.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Texture;

// Plain colour samples a white block that every glyph atlas page keeps in its corner, so shapes
// and text share one texture and so one batch.
constexpr int ATLAS_PAGE_SIZE = 1024;
constexpr int ATLAS_WHITE_SIZE = 4;
constexpr Vec2 PLAIN_UV{0.5 * ATLAS_WHITE_SIZE / ATLAS_PAGE_SIZE, 0.5 * ATLAS_WHITE_SIZE / ATLAS_PAGE_SIZE};

// Colour packed as 8-bit RGBA (red in the lowest byte), the way the GPU reads it.
std::uint32_t pack_rgba8(const Color& c);
Color unpack_rgba8(std::uint32_t rgba);

// How the fragment stage smooths a vertex's triangles without extra ones: round shapes and
// boxes come as quads a little larger than the shape, strokes as strips a little wider than the
// line, and each pixel measures its distance to the true outline from what the vertices carry.
enum class EdgeKind : std::uint8_t {
    NONE,    // the triangles as they are: texture times colour (rims fade through the alpha)
    ROUND,   // u, v: the position in outer radii, the arc's middle along +u; shape: the inner
             // radius in outer radii (0 or less: a disc), cos and sin of half the sweep, and 1
             // when the ends cut it (0: whole)
    STROKE,  // u: across the line in half widths, +1 and -1 on its true edges; v: along it in
             // half widths from its true begin; shape: its length in half widths, then 1 for a
             // sharp (butt or square) begin and end, which fade as well
    BOX,     // u, v: 0 to 1 across the box; shape: the texture rect's u0, v0, u1, v1
};

// What a vertex tells the fragment stage about the outline it belongs to.
struct EdgeShape {
    EdgeKind kind = EdgeKind::NONE;
    std::array<float, 4> shape{};
};

struct CanvasVertex {
    float x = 0.0F;
    float y = 0.0F;
    float u = 0.0F;
    float v = 0.0F;
    std::uint32_t rgba = 0xFFFFFFFFU;
    EdgeShape edge;
    // Where the drawn copy of the vertex sits, from the outline point x, y: shapes that smooth
    // their own edges reach a little past the outline, so the fade fits. u, v belong there.
    float grow_x = 0.0F;
    float grow_y = 0.0F;

    Vec2 position() const { return {x, y}; }
    Vec2 grow() const { return {grow_x, grow_y}; }
    Color color() const { return unpack_rgba8(rgba); }
};

enum class DrawOp { POLYGON, POLYLINE, LINE, ARC, RING, CIRCLE, RECT, TEXTURE, TEXT };

// One drawing call as made, with the slice of the list's triangles it produced.
struct DrawCommand {
    DrawOp op = DrawOp::POLYGON;
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    // Null draws in plain colour; plain colour batches with the glyph atlas.
    std::shared_ptr<const Texture> texture;
    Color color;          // the call's main colour (the first one for per-vertex colours)
    double width = 0.0;   // line width, 0 for fills
    bool antialiased = false;
    std::string text;     // TEXT only
    // Set when the command ends. smoothed: some vertex's shape smooths its own outline (an
    // EdgeKind other than NONE); opaque_colors: every vertex colour has full alpha.
    bool smoothed = false;
    bool opaque_colors = false;
    double area = 0.0;  // of its vertices' bounding box, in item space

    std::uint32_t triangle_count() const { return index_count / 3; }
};

class DrawList {
public:
    void clear();
    bool empty() const { return _indices.empty(); }

    // The draw transform: every position added from now on is carried through it.
    void set_transform(const Transform2D& xf) { _transform = xf; }
    const Transform2D& transform() const { return _transform; }

    // Opens a command; the vertices and triangles added until end() belong to it.
    DrawCommand& begin(DrawOp op, std::shared_ptr<const Texture> texture = nullptr);
    // Returns the vertex's index relative to the open command, which add_triangle takes.
    std::uint32_t add_vertex(Vec2 position, Vec2 uv, std::uint32_t rgba, const EdgeShape& edge = {}, Vec2 grow = {});
    // A copy of the open command's vertex `of` at another position and colour: the fading twin
    // of an outline vertex.
    std::uint32_t add_twin(std::uint32_t of, Vec2 position, std::uint32_t rgba);
    void add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Closes the open command, dropping it when it produced no triangle.
    void end();
    // Vertices added to the open command so far.
    std::uint32_t open_vertex_count() const;

    const std::vector<CanvasVertex>& vertices() const { return _vertices; }
    // Absolute into vertices().
    const std::vector<std::uint32_t>& indices() const { return _indices; }
    const std::vector<DrawCommand>& commands() const { return _commands; }

    // Axis-aligned bounds of every vertex in item space (the outlines, without what the shapes
    // that smooth their own edges reach past them); empty when nothing was drawn.
    Rect2 bounds() const { return _bounds; }
    // Bumped by every clear, so a backend knows its upload is stale.
    std::uint64_t version() const { return _version; }

private:
    std::vector<CanvasVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<DrawCommand> _commands;
    Transform2D _transform;
    Rect2 _bounds;
    bool _has_bounds = false;
    bool _open = false;
    std::uint64_t _version = 0;
};

}  // namespace zk
