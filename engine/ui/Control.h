// The base of every interface element: a rectangle placed by anchors and offsets inside its
// Control parent (or the window, for a Control whose parent is not one), or by the container it
// sits in. It has a minimum size, size flags for containers, a pointer filter, keyboard focus,
// clipping, a pivot and scale, and a theme; modulate passes to its children as for every
// canvas item.
//
// Layout is lazy and always current: any change marks the layout of the whole Control tree
// stale, and the next read of a position, size or transform (the renderer's included) settles
// it first. `resized` is emitted while the layout settles, which may be inside the renderer's
// walk: receivers may change properties and redraw, but must defer adding or removing nodes.
// Controls built outside a SceneTree lay out when they enter one.
#pragma once

#include "engine/scene/CanvasItem.h"
#include "engine/ui/GuiEvent.h"

#include <array>
#include <memory>

namespace zk {

class Container;
class UiRouter;
struct Theme;

class Control : public CanvasItem {
public:
    enum class Side { LEFT, TOP, RIGHT, BOTTOM };
    // Where a control smaller than its minimum size grows: toward its end, its start, or both.
    enum class Grow { END, BEGIN, BOTH };
    // STOP takes pointer events and keeps them from the game; PASS takes them and lets what it
    // does not use bubble on to its Control parent; IGNORE lets them through to what is below.
    enum class MouseFilter { STOP, PASS, IGNORE };
    // CLICK takes focus from a click only; ALL also from keyboard and joypad navigation.
    enum class FocusMode { NONE, CLICK, ALL };
    enum class Preset {
        TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT,
        CENTER_LEFT, CENTER_TOP, CENTER_RIGHT, CENTER_BOTTOM, CENTER,
        LEFT_WIDE, TOP_WIDE, RIGHT_WIDE, BOTTOM_WIDE, VCENTER_WIDE, HCENTER_WIDE, FULL_RECT,
    };
    // How a container sizes the control on each axis: FILL takes the whole cell (else the
    // control keeps its minimum size, at the start, centre or end); EXPAND asks the container
    // for a share of the spare room, in proportion to the stretch ratio.
    enum SizeFlags : unsigned {
        SIZE_SHRINK_BEGIN = 0,
        SIZE_FILL = 1,
        SIZE_EXPAND = 2,
        SIZE_EXPAND_FILL = SIZE_FILL | SIZE_EXPAND,
        SIZE_SHRINK_CENTER = 4,
        SIZE_SHRINK_END = 8,
    };

    explicit Control(std::string name = "Control");
    ~Control() override;

    // Anchors are fractions of the parent's size (0 = its left or top, 1 = its right or
    // bottom); offsets are pixels added to them. Children of containers ignore both.
    double anchor(Side side) const { return _anchors[static_cast<std::size_t>(side)]; }
    void set_anchor(Side side, double value);
    void set_anchors(double left, double top, double right, double bottom);
    double offset(Side side) const { return _offsets[static_cast<std::size_t>(side)]; }
    void set_offset(Side side, double value);
    void set_offsets(double left, double top, double right, double bottom);
    // Anchors of the preset, offsets that keep the current size (a wide axis fills, less the
    // margin on both sides; a corner or edge keeps the margin from it), and the growth that
    // keeps the control on screen.
    void set_layout_preset(Preset preset, double margin = 0.0);
    Grow h_grow() const { return _grow[0]; }
    Grow v_grow() const { return _grow[1]; }
    void set_grow(Grow horizontal, Grow vertical);

    // The settled rectangle, in the Control parent's space (the window's for a top control).
    Vec2 position() const;
    Vec2 size() const;
    Rect2 rect() const { return {position(), size()}; }
    // Moves or resizes by changing the offsets, keeping the anchors.
    void set_position(Vec2 position);
    void set_size(Vec2 size);
    // The bounding box in window pixels.
    Rect2 screen_rect() const;
    // A point in the control's own space falls inside it.
    bool has_point(Vec2 local) const { return Rect2({0, 0}, size()).has_point(local); }

    // Drawing only: scales the control and its children about the pivot (own space); layout
    // and neighbours do not move, pointer hits follow the drawing.
    Vec2 pivot() const { return _pivot; }
    void set_pivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 scale) { _scale = scale; }
    Transform2D transform() const override;

    // The minimum is the larger of the custom one and what the content needs.
    Vec2 custom_minimum_size() const { return _custom_minimum; }
    void set_custom_minimum_size(Vec2 size);
    Vec2 minimum_size() const;

    unsigned h_size_flags() const { return _size_flags[0]; }
    unsigned v_size_flags() const { return _size_flags[1]; }
    void set_h_size_flags(unsigned flags);
    void set_v_size_flags(unsigned flags);
    double stretch_ratio() const { return _stretch_ratio; }
    void set_stretch_ratio(double ratio);

    MouseFilter mouse_filter() const { return _mouse_filter; }
    void set_mouse_filter(MouseFilter filter) { _mouse_filter = filter; }
    // True while the pointer is over this control and nothing above it takes it.
    bool is_hovered() const;

    // Focus works inside a tree with a UiRouter; a control hidden or removed loses it.
    FocusMode focus_mode() const { return _focus_mode; }
    void set_focus_mode(FocusMode mode);
    bool has_focus() const;
    void grab_focus();
    void release_focus();

    // Clips the drawing of this control and its children to its rectangle, and pointer hits
    // on the children too.
    bool clips_contents() const { return _clip_contents; }
    void set_clip_contents(bool clip);

    // Applies to this control and the Controls below it; theme() is the nearest one set
    // through the Control parents, else the default.
    void set_theme(std::shared_ptr<const Theme> theme);
    const Theme& theme() const;

    // Marks the layout stale; setters do this themselves. Content that changes what the
    // control needs (its text, its font) calls it too.
    void queue_layout();

    // The nearest Control parent, null for a top control.
    Control* parent_control() const;
    // The Control at the top of this one's chain of Control parents (itself for a top one).
    Control& top_control();
    // The router of this control's tree, null outside one or without one.
    UiRouter* router() const;

    Signal<> resized;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

protected:
    // The size the content needs, without the custom minimum.
    virtual Vec2 content_minimum_size() const { return {}; }
    // Places the children once this control's rectangle is settled: by default each Control
    // child by its anchors and offsets. Containers place theirs.
    virtual void layout_children();
    // An event for this control; true when it used the event, which then goes no further.
    virtual bool gui_input(const GuiEvent& /*event*/) { return false; }

    void enter_tree() override;
    void exit_tree() override;

private:
    friend class Container;
    friend class UiRouter;

    void _ensure_layout() const;
    void _resolve(Vec2 area);
    bool _update_minimums();
    Rect2 _anchored_rect(Vec2 area) const;
    void _apply_rect(const Rect2& rect);
    void _on_visibility_changed();

    std::array<double, 4> _anchors{};  // by Side
    std::array<double, 4> _offsets{};
    Grow _grow[2] = {Grow::END, Grow::END};
    unsigned _size_flags[2] = {SIZE_FILL, SIZE_FILL};
    Rect2 _rect;
    Vec2 _minimum;
    Vec2 _custom_minimum;
    Vec2 _pivot;
    Vec2 _scale{1.0, 1.0};
    Vec2 _laid_out_in{-1.0, -1.0};  // the area a top control was last laid out in
    double _stretch_ratio = 1.0;
    std::shared_ptr<const Theme> _theme;
    MouseFilter _mouse_filter = MouseFilter::STOP;
    FocusMode _focus_mode = FocusMode::NONE;
    bool _clip_contents = false;
    bool _layout_stale = true;  // read on top controls only
};

}  // namespace zk
