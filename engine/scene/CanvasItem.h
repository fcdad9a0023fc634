// Anything drawn on the 2D canvas. An item draws in its draw() hook (or a draw_signal receiver)
// with the draw_* calls below; what it draws is recorded and kept, and shown every frame under
// the item's current transform and colour, until queue_redraw() asks for the hook again.
// Items that animate either call queue_redraw() when they change or switch on
// set_redraw_every_frame(true).
//
// Visibility, modulate, transform and relative z pass from a CanvasItem to its CanvasItem
// children; a plain Node in between starts a new chain, as for Node2D.
#pragma once

#include "engine/core/Node.h"
#include "engine/math/Color.h"
#include "engine/math/Rect2.h"
#include "engine/math/Transform2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Stroker.h"
#include "engine/render/Triangulator.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class CanvasLayer;
class Font;
class ShaderMaterial;
class Texture;

struct PolygonStyle {
    // Texture coordinates (0..1 across the texture, beyond that with repeat), one per point.
    std::span<const Vec2> uvs = {};
    std::shared_ptr<const Texture> texture = nullptr;
    bool antialiased = false;
    // Fill an outline that crosses itself anyway, best effort (see Triangulator).
    bool fill_folds = false;
};

enum class HorizontalAlignment { LEFT, CENTER, RIGHT };

struct TextStyle {
    // With a width, the line is aligned inside [x, x + width]; without one, around x.
    HorizontalAlignment align = HorizontalAlignment::LEFT;
    double width = -1.0;
    int outline_size = 0;  // px width of a stroke centred on the glyph edges, drawn under them
    Color outline_color{0.0, 0.0, 0.0, 1.0};
};

class CanvasItem : public Node {
public:
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;

    explicit CanvasItem(std::string name = "CanvasItem");
    ~CanvasItem() override;

    bool is_visible() const { return _visible; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself, with every CanvasItem parent and the enclosing layer visible.
    bool is_visible_in_tree() const;

    // Multiplies the colour of this item and its CanvasItem children.
    const Color& modulate() const { return _modulate; }
    void set_modulate(const Color& c) { _modulate = c; }
    // Multiplies this item's colour only.
    const Color& self_modulate() const { return _self_modulate; }
    void set_self_modulate(const Color& c) { _self_modulate = c; }
    // The modulate of the chain above times this item's own modulate (not self_modulate).
    Color global_modulate() const;

    // Within a layer, higher z draws later; equal z keeps tree order. Relative z adds the
    // CanvasItem parent's effective z.
    int z_index() const { return _z_index; }
    void set_z_index(int z);
    bool is_z_relative() const { return _z_relative; }
    void set_z_relative(bool relative) { _z_relative = relative; }
    int effective_z_index() const;

    // Local transform; plain items have none, Node2D and controls give theirs.
    virtual Transform2D transform() const { return {}; }
    // Through CanvasItem parents, in the layer's space (the world for the default layer).
    Transform2D global_transform() const;
    // The enclosing layer's view: the current camera's for the default layer and for layers
    // that follow the camera, else the identity (screen pixels).
    Transform2D canvas_transform() const;
    // Item space to window pixels.
    Transform2D screen_transform() const { return canvas_transform() * global_transform(); }
    // The nearest CanvasLayer above, null for the default layer.
    const CanvasLayer* canvas_layer() const;

    // Clips this item and its CanvasItem children to a rectangle in item space (its bounding
    // box on screen, so rotation is not followed): scroll areas and clipping controls.
    void set_clip_rect(const Rect2& rect);
    void clear_clip_rect() { _clipped = false; }
    bool has_clip_rect() const { return _clipped; }
    const Rect2& clip_rect() const { return _clip_rect; }

    void queue_redraw() { _redraw_queued = true; }
    bool is_redraw_queued() const { return _redraw_queued; }
    void set_redraw_every_frame(bool every_frame) { _every_frame = every_frame; }
    bool redraws_every_frame() const { return _every_frame; }

    // Every drawing of this item runs this fragment shader; null for the built-in one.
    void set_material(std::shared_ptr<ShaderMaterial> material) { _material = std::move(material); }
    const std::shared_ptr<ShaderMaterial>& material() const { return _material; }

    // The drawing calls; only valid inside the draw hook, ignored (with a warning) elsewhere.
    // Positions are in item space through the draw transform, which starts as the identity.
    void draw_set_transform(const Transform2D& xf);
    void draw_set_transform(Vec2 position, double rotation = 0.0, Vec2 scale = {1.0, 1.0});
    // Multiplies xf onto the draw transform; pop returns to the one before.
    void draw_push_transform(const Transform2D& xf);
    void draw_pop_transform();

    // colors: one colour for all points or one per point, interpolated across.
    PolygonResult draw_polygon(std::span<const Vec2> points, std::span<const Color> colors,
                               const PolygonStyle& style = {});
    PolygonResult draw_polygon(std::span<const Vec2> points, const Color& color, const PolygonStyle& style = {});
    void draw_polyline(std::span<const Vec2> points, std::span<const Color> colors, const StrokeStyle& style = {});
    void draw_polyline(std::span<const Vec2> points, const Color& color, const StrokeStyle& style = {});
    void draw_line(Vec2 from, Vec2 to, const Color& color, double width = 1.0, bool antialiased = false);
    // From start to end angle (radians, clockwise on screen), segments 0 = as smooth as the radius needs.
    void draw_arc(Vec2 centre, double radius, double start_angle, double end_angle, const Color& color,
                  double width = 1.0, bool antialiased = false, int segments = 0);
    // A whole circle's outline.
    void draw_ring(Vec2 centre, double radius, const Color& color, double width = 1.0, bool antialiased = false);
    void draw_circle(Vec2 centre, double radius, const Color& color, bool antialiased = false);
    void draw_rect(const Rect2& rect, const Color& color, bool filled = true, double width = 1.0,
                   bool antialiased = false);
    void draw_texture(const std::shared_ptr<const Texture>& texture, Vec2 position, const Color& modulate = {});
    // tile repeats the texture at its own size instead of stretching it (needs a repeat texture).
    void draw_texture_rect(const std::shared_ptr<const Texture>& texture, const Rect2& rect,
                           const Color& modulate = {}, bool tile = false);
    // region is in texture pixels.
    void draw_texture_rect_region(const std::shared_ptr<const Texture>& texture, const Rect2& rect,
                                  const Rect2& region, const Color& modulate = {});
    // One line of UTF-8 text whose baseline starts at position.
    void draw_string(const Font& font, Vec2 position, std::string_view text, int size, const Color& color,
                     const TextStyle& style = {});

    // What the item drew last; the renderer and tests read it.
    const DrawList& draw_list() const { return _list; }

    // Unique for the run: backends key what they keep for the item by it.
    std::uint64_t canvas_id() const { return _canvas_id; }

    // Emitted inside each redraw after draw(): another object can draw onto this item.
    Signal<> draw_signal;
    Signal<> visibility_changed;

protected:
    virtual void draw() {}

private:
    friend class Renderer;

    // Runs the draw hook into a fresh list; edge_feather is the rim width in px (0 = none).
    void _redraw(double edge_feather);
    bool _can_draw();
    // Drawing units per screen pixel at the draw transform's scale.
    double _pixel() const;
    double _feather(bool antialiased) const;
    void _round(DrawOp op, Vec2 centre, double outer, double inner, double mid, double half_sweep, const Color& color,
                double width, bool antialiased);
    void _stroke(DrawOp op, std::span<const Vec2> points, std::span<const Color> colors, const StrokeStyle& style);
    void _texture_quad(const std::shared_ptr<const Texture>& texture, const Rect2& rect, const Rect2& uv,
                       const Color& modulate);

    DrawList _list;
    std::vector<Transform2D> _transform_stack;
    std::shared_ptr<ShaderMaterial> _material;
    Color _modulate;
    Color _self_modulate;
    std::uint64_t _canvas_id;
    Rect2 _clip_rect;
    double _edge_feather = 0.0;
    int _z_index = 0;
    bool _z_relative = true;
    bool _visible = true;
    bool _clipped = false;
    bool _redraw_queued = true;
    bool _every_frame = false;
    bool _drawing = false;
    bool _warned = false;
};

}  // namespace zk
