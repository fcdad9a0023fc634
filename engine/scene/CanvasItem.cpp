/*
 * Records an item's drawing calls as commands with vertices and triangles, and works out the state
 * it inherits from its ancestors. _redraw empties the list, opens the drawing window, and runs
 * draw() and then draw_signal. Inside that window each draw call passes _can_draw, begins a
 * command on the list, fills it and ends it. Circles, arcs and rectangles become single quads with
 * edge data, while polygons and strokes are built as real geometry. Visibility, colour, z and
 * transform are computed by walking up the parents on each query, so there is no cached value to
 * invalidate.
 */
#include "engine/scene/CanvasItem.h"

#include "engine/math/MathUtil.h"
#include "engine/render/EdgeFeather.h"
#include "engine/render/Texture.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/text/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace zk {

namespace {

// Counting starts at 1, so 0 is not handed out. The atomic keeps ids distinct even when items are
// constructed on several threads.
std::uint64_t next_canvas_id() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Looks one step up only. Null, for a root or under a plain Node, is what ends the recursion in
// the inherited visibility, colour, z and transform.
const CanvasItem* canvas_parent(const Node& node) { return dynamic_cast<const CanvasItem*>(node.parent()); }

// Outline points of a circle or arc, reused between calls.
std::vector<Vec2>& arc_points(Vec2 centre, double radius, double start, double end, int segments) {
    // The returned reference is to per-thread scratch space: the next call on the same thread
    // overwrites it, so use the points before asking for others.
    thread_local std::vector<Vec2> points;
    points.clear();
    const double sweep = end - start;
    const int n = segments > 0 ? segments : Stroker::arc_segments(radius, std::abs(sweep));
    // n segments need n + 1 points, both ends included: 4 segments from 0 to PI give 5 points, PI
    // / 4 apart.
    for (int i = 0; i <= n; ++i) points.push_back(centre + Vec2::from_angle(start + sweep * i / n) * radius);
    return points;
}

// Shapes that smooth their own edges fade over one pixel centred on the outline; their geometry
// reaches one pixel past it, enough for the fade even when the camera zooms out to half size.
constexpr double EDGE_MARGIN_PX = 1.0;

// A circle, ring or arc as one quad round the part of the circle it covers, which the fragment
// stage cuts to the outline: outer and inner radius (inner 0 or less: a disc), the arc's middle
// direction and half sweep (PI: whole). The drawn quad reaches margin further.
void round_quad(DrawList& list, Vec2 centre, double outer, double inner, double mid, double half_sweep,
                std::uint32_t rgba, double margin) {
    const Vec2 ex = mid == 0.0 ? Vec2{1, 0} : Vec2::from_angle(mid);
    // ex points at the arc's middle and ey is a quarter turn from it. The arc is symmetric about
    // ex in this frame, so one half sweep describes both ends.
    const Vec2 ey{-ex.y, ex.x};
    const bool cut = half_sweep < PI;
    const Vec2 end = cut ? Vec2::from_angle(half_sweep) : Vec2{-1, 0};
    // The covered part in outer radii along ex (from u_lo to 1) and ey (within +-v_hi).
    const bool past_right_angle = half_sweep >= PI / 2.0;
    // The quad is trimmed to the covered part. With outer 12, inner 8 and a half sweep of PI / 4,
    // it starts at 8 / 12 * 0.707 = 0.47, where the inner ends of the arc lie. From a right angle
    // on, the outer ends reach furthest back, so their cosine is used, and a whole circle starts
    // at -1.
    const double u_lo = !cut ? -1.0 : (past_right_angle ? end.x : std::max(inner / outer, 0.0) * end.x);
    const double v_hi = past_right_angle ? 1.0 : end.y;
    // The margin in outer radii, the unit of the shape coordinates. It must match the outward
    // offset given to add_vertex, or the outline would shift within the grown quad.
    const double g = margin / outer;
    const EdgeShape edge{EdgeKind::ROUND, {static_cast<float>(inner / outer), static_cast<float>(end.x),
                                           static_cast<float>(end.y), cut ? 1.0F : 0.0F}};
    for (const Vec2 side : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
        const Vec2 corner{side.x < 0.0 ? u_lo : 1.0, side.y * v_hi};
        list.add_vertex(centre + (ex * corner.x + ey * corner.y) * outer, corner + side * g, rgba, edge,
                        (ex * side.x + ey * side.y) * margin);
    }
    list.add_triangle(0, 1, 2);
    list.add_triangle(0, 2, 3);
}

// A rectangle, plain or showing the uv rect of a texture, as one quad whose vertices say where
// across the rectangle they are; the drawn quad reaches margin further.
void box_quad(DrawList& list, const Rect2& rect, const Rect2& uv, std::uint32_t rgba, double margin) {
    const Vec2 p = rect.position;
    const Vec2 size = rect.size;
    // A rectangle with a zero side cannot turn the margin into a fraction of its size without
    // dividing by zero. It gets no edge shape and no growth, and its vertices carry texture
    // coordinates directly.
    const bool flat = size.x == 0.0 || size.y == 0.0;
    const Vec2 grow = flat ? Vec2{} : Vec2{margin / std::abs(size.x), margin / std::abs(size.y)};
    const EdgeShape edge{flat ? EdgeKind::NONE : EdgeKind::BOX,
                         {static_cast<float>(uv.position.x), static_cast<float>(uv.position.y),
                          static_cast<float>(uv.end().x), static_cast<float>(uv.end().y)}};
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        // Runs past 0 and 1 by the margin's share of the side: for a 200 by 50 rectangle and
        // margin 1, the corner (1, 0) becomes (1.005, -0.02).
        const Vec2 across{corner.x == 0.0 ? -grow.x : 1.0 + grow.x, corner.y == 0.0 ? -grow.y : 1.0 + grow.y};
        const Vec2 at = p + Vec2{size.x * corner.x, size.y * corner.y};
        // Multiplying by the signed size keeps the offset pointing outward for negative sizes too:
        // at width -200 the far corner moves by -1.
        const Vec2 out{size.x * (across.x - corner.x), size.y * (across.y - corner.y)};
        list.add_vertex(at, flat ? uv.position + Vec2{uv.size.x * corner.x, uv.size.y * corner.y} : across, rgba, edge,
                        out);
    }
    list.add_triangle(0, 1, 2);
    list.add_triangle(0, 2, 3);
}

// Strokes of width 0 or less are one pixel wide.
double stroke_half_width(double width) { return (width > 0.0 ? width : 1.0) * 0.5; }

StrokeStyle plain_stroke(double width, bool antialiased, bool closed) {
    StrokeStyle style;
    style.width = width;
    style.antialiased = antialiased;
    style.closed = closed;
    return style;
}

}  // namespace

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)), _canvas_id(next_canvas_id()) {}

CanvasItem::~CanvasItem() = default;

// The signal fires only on a real change and after the new value is stored, so receivers read the
// new state. Children do not emit, though their visibility in the tree may change with it.
void CanvasItem::set_visible(bool visible) {
    if (visible == _visible) return;
    _visible = visible;
    visibility_changed.emit();
}

// Unlike canvas_parent this walks past plain Nodes, so an item below one still belongs to the
// enclosing layer.
const CanvasLayer* CanvasItem::canvas_layer() const {
    for (const Node* n = parent(); n != nullptr; n = n->parent()) {
        if (const auto* layer = dynamic_cast<const CanvasLayer*>(n)) return layer;
    }
    return nullptr;
}

// The question climbs to the top of the item chain, and only that topmost item asks the layer.
bool CanvasItem::is_visible_in_tree() const {
    if (!_visible) return false;
    if (const CanvasItem* p = canvas_parent(*this)) return p->is_visible_in_tree();
    const CanvasLayer* layer = canvas_layer();
    return layer == nullptr || layer->is_visible();
}

Color CanvasItem::global_modulate() const {
    const CanvasItem* p = canvas_parent(*this);
    return p != nullptr ? p->global_modulate() * _modulate : _modulate;
}

void CanvasItem::set_clip_rect(const Rect2& rect) {
    _clip_rect = rect;
    _clipped = true;
}

void CanvasItem::set_z_index(int z) { _z_index = std::clamp(z, Z_MIN, Z_MAX); }

// Clamped at every level, not just at the end: a parent at 4000 with a child of 200 gives 4096,
// and a grandchild of -100 then gets 3996.
int CanvasItem::effective_z_index() const {
    const CanvasItem* p = canvas_parent(*this);
    const int base = (_z_relative && p != nullptr) ? p->effective_z_index() : 0;
    return std::clamp(base + _z_index, Z_MIN, Z_MAX);
}

Transform2D CanvasItem::global_transform() const {
    const CanvasItem* p = canvas_parent(*this);
    return p != nullptr ? p->global_transform() * transform() : transform();
}

// A layer that does not follow the camera settles the answer before any camera is looked up. An
// item outside a tree, or in a tree without a current camera, also gets the identity.
Transform2D CanvasItem::canvas_transform() const {
    const CanvasLayer* layer = canvas_layer();
    if (layer != nullptr && !layer->follows_camera()) return {};
    const Camera2D* camera = tree() != nullptr ? Camera2D::current(*tree()) : nullptr;
    return camera != nullptr ? camera->view_transform() : Transform2D{};
}

void CanvasItem::_redraw(double edge_feather) {
    _list.clear();
    _transform_stack.clear();
    _edge_feather = edge_feather;
    // Cleared before the hook runs, so a queue_redraw() made while drawing survives and asks for
    // another redraw.
    _redraw_queued = false;
    _drawing = true;
    draw();
    // Still inside the drawing window, so receivers may use the draw calls, and what they add
    // comes after the item's own drawing.
    draw_signal.emit();
    _list.end();
    _drawing = false;
}

// Warns once per item; later calls outside the window are dropped silently.
bool CanvasItem::_can_draw() {
    if (_drawing) return true;
    if (!_warned) {
        std::fprintf(stderr, "CanvasItem: '%s' drew outside its draw hook; ignored (call queue_redraw instead)\n",
                     name().c_str());
        _warned = true;
    }
    return false;
}

double CanvasItem::_pixel() const {
    // One screen pixel at the draw transform's scale.
    const double scale = std::sqrt(std::abs(_list.transform().determinant()));
    return scale > 0.0 ? 1.0 / scale : 0.0;
}

double CanvasItem::_feather(bool antialiased) const {
    return antialiased && _edge_feather > 0.0 ? _edge_feather * _pixel() : 0.0;
}

void CanvasItem::draw_set_transform(const Transform2D& xf) {
    if (!_can_draw()) return;
    _list.set_transform(xf);
}

void CanvasItem::draw_set_transform(Vec2 position, double rotation, Vec2 scale) {
    draw_set_transform(Transform2D::from(rotation, position, scale));
}

// xf goes on the right, so it acts within the space already set. The stack keeps the transform
// from before the push, and a draw_set_transform in between does not change what pop restores.
void CanvasItem::draw_push_transform(const Transform2D& xf) {
    if (!_can_draw()) return;
    _transform_stack.push_back(_list.transform());
    _list.set_transform(_list.transform() * xf);
}

// A pop without a matching push does nothing.
void CanvasItem::draw_pop_transform() {
    if (!_can_draw() || _transform_stack.empty()) return;
    _list.set_transform(_transform_stack.back());
    _transform_stack.pop_back();
}

PolygonResult CanvasItem::draw_polygon(std::span<const Vec2> points, std::span<const Color> colors,
                                       const PolygonStyle& style) {
    if (!_can_draw()) return PolygonResult::DEGENERATE;
    const bool per_point = colors.size() == points.size();
    // Any count other than one or one per point is refused, as is an empty span, because colors[0]
    // is read below.
    if (colors.empty() || (!per_point && colors.size() != 1)) return PolygonResult::DEGENERATE;
    const bool has_uv = style.texture != nullptr && style.uvs.size() == points.size();
    thread_local std::vector<std::uint32_t> triangles;
    // triangulate appends, so triangles left from the previous polygon must go first.
    triangles.clear();
    const PolygonResult result = Triangulator::triangulate(points, triangles, style.fill_folds);
    // Leaving before begin keeps an empty command out of the list. A NOT_SIMPLE outline gets past
    // here only when fill_folds produced triangles.
    if (triangles.empty()) return result;

    DrawCommand& cmd = _list.begin(DrawOp::POLYGON, style.texture);
    cmd.color = colors[0];
    cmd.antialiased = style.antialiased;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Vertices go in with the order of points, which lets the triangle indices, and the rim's
        // index i, refer to them directly.
        _list.add_vertex(points[i], has_uv ? style.uvs[i] : PLAIN_UV, pack_rgba8(per_point ? colors[i] : colors[0]));
    }
    for (std::size_t t = 0; t < triangles.size(); t += 3) _list.add_triangle(triangles[t], triangles[t + 1], triangles[t + 2]);

    const double feather = style.texture == nullptr ? _feather(style.antialiased) : 0.0;
    // The rim needs a clear outside, so folded fills go without one, as do textured polygons.
    if (feather > 0.0 && result == PolygonResult::DRAWN) {
        double area = 0.0;
        // Twice the signed area; only its sign matters. A unit square sums to 2 in one winding and
        // -2 in the other, and the sign tells corner_outward which side is outside.
        for (std::size_t i = 0; i < points.size(); ++i) area += points[i].cross(points[(i + 1) % points.size()]);
        thread_local std::vector<RimVertex> rim;
        rim.clear();
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 prev = points[(i + n - 1) % n];
            const Vec2 next = points[(i + 1) % n];
            if (points[i] == prev || points[i] == next) continue;
            rim.push_back({points[i], corner_outward(prev, points[i], next, area >= 0.0 ? 1.0 : -1.0),
                           static_cast<std::uint32_t>(i), pack_rgba8(per_point ? colors[i] : colors[0])});
        }
        add_edge_feather(_list, rim, feather, true);
    }
    _list.end();
    return result;
}

PolygonResult CanvasItem::draw_polygon(std::span<const Vec2> points, const Color& color, const PolygonStyle& style) {
    return draw_polygon(points, std::span<const Color>(&color, 1), style);
}

// Callers must have passed _can_draw and must give at least one colour. The margin is one screen
// pixel expressed in drawing units.
void CanvasItem::_stroke(DrawOp op, std::span<const Vec2> points, std::span<const Color> colors,
                         const StrokeStyle& style) {
    DrawCommand& cmd = _list.begin(op);
    cmd.color = colors[0];
    cmd.width = style.width;
    cmd.antialiased = style.antialiased;
    Stroker::stroke(_list, points, colors, style, EDGE_MARGIN_PX * _pixel());
    _list.end();
}

void CanvasItem::draw_polyline(std::span<const Vec2> points, std::span<const Color> colors, const StrokeStyle& style) {
    if (!_can_draw() || colors.empty()) return;
    _stroke(DrawOp::POLYLINE, points, colors, style);
}

void CanvasItem::draw_polyline(std::span<const Vec2> points, const Color& color, const StrokeStyle& style) {
    draw_polyline(points, std::span<const Color>(&color, 1), style);
}

void CanvasItem::draw_line(Vec2 from, Vec2 to, const Color& color, double width, bool antialiased) {
    if (!_can_draw()) return;
    const Vec2 points[] = {from, to};
    _stroke(DrawOp::LINE, points, std::span<const Color>(&color, 1), plain_stroke(width, antialiased, false));
}

void CanvasItem::_round(DrawOp op, Vec2 centre, double outer, double inner, double mid, double half_sweep,
                        const Color& color, double width, bool antialiased) {
    DrawCommand& cmd = _list.begin(op);
    cmd.color = color;
    cmd.width = width;
    cmd.antialiased = antialiased;
    // Sweeps beyond a full turn are capped: an arc from 0 to 3 PI has a half sweep of 1.5 PI,
    // which becomes PI and draws the whole circle.
    round_quad(_list, centre, outer, inner, mid, std::min(half_sweep, PI), pack_rgba8(color), EDGE_MARGIN_PX * _pixel());
    _list.end();
}

void CanvasItem::draw_arc(Vec2 centre, double radius, double start_angle, double end_angle, const Color& color,
                          double width, bool antialiased, int segments) {
    if (!_can_draw()) return;
    if (segments > 0) {
        // The caller asked for a polygonal arc.
        const std::vector<Vec2>& points = arc_points(centre, radius, start_angle, end_angle, segments);
        _stroke(DrawOp::ARC, points, std::span<const Color>(&color, 1), plain_stroke(width, antialiased, false));
        return;
    }
    // The direction of the sweep drops out here: from PI to 0 the middle is PI / 2 and the half
    // sweep PI / 2, the same arc as from 0 to PI.
    const double sweep = end_angle - start_angle;
    if (radius <= 0.0 || sweep == 0.0) return;
    const double hw = stroke_half_width(width);
    // A stroke wider than the circle makes the inner radius negative: radius 3 and width 10 give 8
    // and -2, which round_quad treats as having no hole.
    _round(DrawOp::ARC, centre, radius + hw, radius - hw, start_angle + sweep * 0.5, std::abs(sweep) * 0.5, color,
           width, antialiased);
}

void CanvasItem::draw_ring(Vec2 centre, double radius, const Color& color, double width, bool antialiased) {
    if (!_can_draw() || radius <= 0.0) return;
    const double hw = stroke_half_width(width);
    _round(DrawOp::RING, centre, radius + hw, radius - hw, 0.0, PI, color, width, antialiased);
}

void CanvasItem::draw_circle(Vec2 centre, double radius, const Color& color, bool antialiased) {
    if (!_can_draw() || radius <= 0.0) return;
    _round(DrawOp::CIRCLE, centre, radius, 0.0, 0.0, PI, color, 0.0, antialiased);
}

void CanvasItem::draw_rect(const Rect2& rect, const Color& color, bool filled, double width, bool antialiased) {
    if (!_can_draw()) return;
    if (filled) {
        DrawCommand& cmd = _list.begin(DrawOp::RECT);
        cmd.color = color;
        cmd.antialiased = antialiased;
        // The uv rect has no size, so the whole fill uses the single point PLAIN_UV.
        box_quad(_list, rect, Rect2(PLAIN_UV, {}), pack_rgba8(color), EDGE_MARGIN_PX * _pixel());
        _list.end();
        return;
    }
    const Vec2 p = rect.position;
    const Vec2 e = rect.end();
    // Four corners in order round the rectangle; the closed style joins the last to the first, so
    // the first is not repeated.
    const Vec2 corners[] = {p, {e.x, p.y}, e, {p.x, e.y}};
    _stroke(DrawOp::RECT, corners, std::span<const Color>(&color, 1), plain_stroke(width, antialiased, true));
}

// Callers check _can_draw and the texture before coming here.
void CanvasItem::_texture_quad(const std::shared_ptr<const Texture>& texture, const Rect2& rect, const Rect2& uv,
                               const Color& modulate) {
    DrawCommand& cmd = _list.begin(DrawOp::TEXTURE, texture);
    cmd.color = modulate;
    box_quad(_list, rect, uv, pack_rgba8(modulate), EDGE_MARGIN_PX * _pixel());
    _list.end();
}

void CanvasItem::draw_texture(const std::shared_ptr<const Texture>& texture, Vec2 position, const Color& modulate) {
    if (!_can_draw() || !texture) return;
    _texture_quad(texture, Rect2(position, texture->size()), Rect2(0, 0, 1, 1), modulate);
}

void CanvasItem::draw_texture_rect(const std::shared_ptr<const Texture>& texture, const Rect2& rect,
                                   const Color& modulate, bool tile) {
    if (!_can_draw() || !texture || texture->width() == 0) return;
    // Tiling counts repeats: a rect 300 wide with a texture 100 wide ends at u = 3. The width test
    // above keeps this division from meeting zero.
    const Vec2 uv_end = tile ? Vec2(rect.size.x / texture->width(), rect.size.y / texture->height()) : Vec2(1, 1);
    _texture_quad(texture, rect, Rect2({0, 0}, uv_end), modulate);
}

void CanvasItem::draw_texture_rect_region(const std::shared_ptr<const Texture>& texture, const Rect2& rect,
                                          const Rect2& region, const Color& modulate) {
    if (!_can_draw() || !texture || texture->width() == 0) return;
    const Vec2 inv(1.0 / texture->width(), 1.0 / texture->height());
    // Texture pixels to fractions: the region (32, 0) sized 32 by 32 of a 128 by 64 texture starts
    // at (0.25, 0) and spans (0.25, 0.5).
    const Rect2 uv({region.position.x * inv.x, region.position.y * inv.y}, {region.size.x * inv.x, region.size.y * inv.y});
    _texture_quad(texture, rect, uv, modulate);
}

void CanvasItem::draw_string(const Font& font, Vec2 position, std::string_view text, int size, const Color& color,
                             const TextStyle& style) {
    if (!_can_draw() || text.empty()) return;
    double x = position.x;
    if (style.align != HorizontalAlignment::LEFT) {
        const double line = font.string_width(text, size);
        const double box = style.width >= 0.0 ? style.width : 0.0;
        // In a box of 200, a line of 80 moves right by 60 when centred and by 120 when
        // right-aligned. Without a width the box is 0, so centring moves it left by 40.
        x += (box - line) * (style.align == HorizontalAlignment::CENTER ? 0.5 : 1.0);
    }
    // Unrotated, unscaled text lands on whole pixels so it stays crisp.
    const Transform2D& xf = _list.transform();
    const bool snap = xf.x == Vec2(1, 0) && xf.y == Vec2(0, 1);
    const Vec2 origin = snap ? Vec2(std::round(x), std::round(position.y)) : Vec2(x, position.y);
    auto emit = [&](int outline, const Color& c) {
        const std::uint32_t rgba = pack_rgba8(c);
        const Texture* page = nullptr;
        for (const PlacedGlyph& g : font.layout(text, size, outline)) {
            // A command carries one texture, so a new one begins whenever the glyph's page
            // changes. Going back to an earlier page begins yet another, which keeps the glyphs in
            // layout order.
            if (g.glyph->page.get() != page) {
                page = g.glyph->page.get();
                DrawCommand& cmd = _list.begin(DrawOp::TEXT, g.glyph->page);
                cmd.color = c;
                cmd.text = text;
            }
            Vec2 p = origin + g.top_left;
            // Rounded per glyph, since the offsets from layout may be fractional. The far corner
            // is taken from the rounded one, so the glyph keeps its size.
            if (snap) p = Vec2(std::round(p.x), std::round(p.y));
            const Vec2 e = p + g.glyph->size;
            const Rect2& uv = g.glyph->uv;
            const std::uint32_t b = _list.add_vertex(p, uv.position, rgba);
            _list.add_vertex({e.x, p.y}, {uv.end().x, uv.position.y}, rgba);
            _list.add_vertex(e, uv.end(), rgba);
            _list.add_vertex({p.x, e.y}, {uv.position.x, uv.end().y}, rgba);
            // Many glyphs can share a command, so indices start from the glyph's own first vertex.
            _list.add_triangle(b, b + 1, b + 2);
            _list.add_triangle(b, b + 2, b + 3);
        }
    };
    // The outline pass covers the whole line before the fill pass, so no glyph's outline lands on
    // its neighbour's fill.
    if (style.outline_size > 0 && style.outline_color.a > 0.0) emit(style.outline_size, style.outline_color);
    emit(0, color);
    _list.end();
}

}  // namespace zk
