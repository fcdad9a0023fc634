/*
 * Settles the rectangles of a tree of Controls on demand. Layout setters store their value and
 * mark the top control stale; reads of geometry go through _ensure_layout, which settles the whole
 * tree from that top control. Settling computes minimum sizes from the leaves up, applies
 * rectangles from the top down, and repeats while minimums still change, up to a fixed number of
 * passes. Size changes are collected on the way and announced once the rectangles are final.
 */
#include "engine/ui/Control.h"

#include "engine/core/SceneTree.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiRouter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zk {
namespace {

// Each settling lays out the tree, then again while a minimum size still follows from the new
// sizes (text that wraps to its width); this many rounds settle every case the controls make.
constexpr int MAX_LAYOUT_PASSES = 3;

// One layout settles at a time; reads made while it runs get the values as they stand.
bool g_settling = false;

// Filled by _apply_rect and emptied by _resolve. A control whose size changes in two passes is
// listed twice.
std::vector<NodeRef<Control>>& resized_while_settling() {
    static std::vector<NodeRef<Control>> list;
    return list;
}

// Anchors run left, top, right, bottom, so an axis finds its pair at axis and axis + 2; grow holds
// horizontal, then vertical.
struct PresetShape {
    double anchors[4];
    Control::Grow grow[2];
};

constexpr Control::Grow END = Control::Grow::END;
constexpr Control::Grow BEGIN = Control::Grow::BEGIN;
constexpr Control::Grow BOTH = Control::Grow::BOTH;

// In the order of Control::Preset.
constexpr PresetShape PRESETS[] = {
    {{0, 0, 0, 0}, {END, END}},         {{1, 0, 1, 0}, {BEGIN, END}},     {{0, 1, 0, 1}, {END, BEGIN}},
    {{1, 1, 1, 1}, {BEGIN, BEGIN}},     {{0, 0.5, 0, 0.5}, {END, BOTH}},  {{0.5, 0, 0.5, 0}, {BOTH, END}},
    {{1, 0.5, 1, 0.5}, {BEGIN, BOTH}},  {{0.5, 1, 0.5, 1}, {BOTH, BEGIN}}, {{0.5, 0.5, 0.5, 0.5}, {BOTH, BOTH}},
    {{0, 0, 0, 1}, {END, BOTH}},        {{0, 0, 1, 0}, {BOTH, END}},      {{1, 0, 1, 1}, {BEGIN, BOTH}},
    {{0, 1, 1, 1}, {BOTH, BEGIN}},      {{0, 0.5, 1, 0.5}, {BOTH, BOTH}}, {{0.5, 0, 0.5, 1}, {BOTH, BOTH}},
    {{0, 0, 1, 1}, {BOTH, BOTH}},
};

// Offsets of one axis for a preset: begin and end anchor, the size to keep, the margin.
std::pair<double, double> preset_offsets(double begin, double end, double size, double margin) {
    // For a size of 100 and a margin of 8, both anchors at 1 give -108 and -8, while both at 0.5
    // give -50 and 50, where the margin plays no part.
    if (begin != end) return {margin, -margin};
    if (begin == 0.0) return {margin, margin + size};
    if (begin == 1.0) return {-margin - size, -margin};
    return {-size * 0.5, size * 0.5};
}

// One axis of an anchored rectangle grown to its minimum: returns start and length.
std::pair<double, double> grow_to(double start, double end, double minimum, Control::Grow grow) {
    // A span from 100 to 140 with a minimum of 60 starts at 100 for END, 80 for BEGIN and 90 for
    // BOTH.
    const double length = end - start;
    if (length >= minimum) return {start, length};
    switch (grow) {
        case Control::Grow::BEGIN: return {end - minimum, minimum};
        case Control::Grow::BOTH: return {start - (minimum - length) * 0.5, minimum};
        case Control::Grow::END: break;
    }
    return {start, minimum};
}

// Goes down through direct Control children only, matching how theme() climbs: a Control under any
// other node does not inherit this theme.
void redraw_controls(Node& node) {
    if (auto* item = dynamic_cast<CanvasItem*>(&node)) item->queue_redraw();
    for (const std::unique_ptr<Node>& child : node.children()) {
        if (dynamic_cast<Control*>(child.get()) != nullptr) redraw_controls(*child);
    }
}

}  // namespace

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    visibility_changed.connect([this] { _on_visibility_changed(); });
}

Control::~Control() = default;

void Control::set_anchor(Side side, double value) {
    _anchors[static_cast<std::size_t>(side)] = value;
    queue_layout();
}

void Control::set_anchors(double left, double top, double right, double bottom) {
    _anchors = {left, top, right, bottom};
    queue_layout();
}

void Control::set_offset(Side side, double value) {
    _offsets[static_cast<std::size_t>(side)] = value;
    queue_layout();
}

void Control::set_offsets(double left, double top, double right, double bottom) {
    _offsets = {left, top, right, bottom};
    queue_layout();
}

void Control::set_layout_preset(Preset preset, double margin) {
    const PresetShape& shape = PRESETS[static_cast<int>(preset)];
    // Both reads settle the layout under the old anchors, so they must come before the loop
    // overwrites them.
    const Vec2 keep = size();
    const Vec2 minimum = minimum_size();
    const double sizes[2] = {std::max(keep.x, minimum.x), std::max(keep.y, minimum.y)};
    for (int axis = 0; axis < 2; ++axis) {
        const auto [begin, end] = preset_offsets(shape.anchors[axis], shape.anchors[axis + 2], sizes[axis], margin);
        _anchors[axis] = shape.anchors[axis];
        _anchors[axis + 2] = shape.anchors[axis + 2];
        _offsets[axis] = begin;
        _offsets[axis + 2] = end;
        _grow[axis] = shape.grow[axis];
    }
    queue_layout();
}

void Control::set_grow(Grow horizontal, Grow vertical) {
    _grow[0] = horizontal;
    _grow[1] = vertical;
    queue_layout();
}

Vec2 Control::position() const {
    _ensure_layout();
    return _rect.position;
}

Vec2 Control::size() const {
    _ensure_layout();
    return _rect.size;
}

void Control::set_position(Vec2 position) {
    // The size is read before the offsets change, since it decides the far edge. With both
    // horizontal anchors at 1 in a parent 800 wide, position 700 and width 60 give offsets of -100
    // and -40.
    const Vec2 keep = size();
    const Control* parent = parent_control();
    const Vec2 area = parent != nullptr ? parent->size() : Viewport::size();
    const Vec2 end = position + keep;
    set_offsets(position.x - _anchors[0] * area.x, position.y - _anchors[1] * area.y, end.x - _anchors[2] * area.x,
                end.y - _anchors[3] * area.y);
}

void Control::set_size(Vec2 size) {
    const Vec2 start = position();
    const Control* parent = parent_control();
    const Vec2 area = parent != nullptr ? parent->size() : Viewport::size();
    _offsets[2] = start.x + size.x - _anchors[2] * area.x;
    _offsets[3] = start.y + size.y - _anchors[3] * area.y;
    queue_layout();
}

Rect2 Control::screen_rect() const {
    const Vec2 s = size();
    const Transform2D xf = screen_transform();
    // A rotated or mirrored transform can make any corner the outermost one, so all four are
    // compared.
    const Vec2 corners[] = {xf.xform({0, 0}), xf.xform({s.x, 0}), xf.xform(s), xf.xform({0, s.y})};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = Vec2(std::min(lo.x, c.x), std::min(lo.y, c.y));
        hi = Vec2(std::max(hi.x, c.x), std::max(hi.y, c.y));
    }
    return {lo, hi - lo};
}

Transform2D Control::transform() const {
    _ensure_layout();
    // Shifts the origin so that the pivot stays put under scaling: at position 100 with pivot 50
    // and scale 2 the origin is 50, and the pivot still lands on 50 + 50 * 2 = 150.
    const Vec2 origin = _rect.position + _pivot - Vec2(_pivot.x * _scale.x, _pivot.y * _scale.y);
    return {Vec2(_scale.x, 0.0), Vec2(0.0, _scale.y), origin};
}

void Control::set_custom_minimum_size(Vec2 size) {
    _custom_minimum = size;
    queue_layout();
}

Vec2 Control::minimum_size() const {
    _ensure_layout();
    return _minimum;
}

void Control::set_h_size_flags(unsigned flags) {
    _size_flags[0] = flags;
    queue_layout();
}

void Control::set_v_size_flags(unsigned flags) {
    _size_flags[1] = flags;
    queue_layout();
}

void Control::set_stretch_ratio(double ratio) {
    _stretch_ratio = std::max(ratio, 0.0);
    queue_layout();
}

bool Control::is_hovered() const {
    const UiRouter* r = router();
    return r != nullptr && r->hovered() == this;
}

void Control::set_focus_mode(FocusMode mode) {
    _focus_mode = mode;
    if (mode == FocusMode::NONE) release_focus();
}

bool Control::has_focus() const {
    const UiRouter* r = router();
    return r != nullptr && r->focus_owner() == this;
}

void Control::grab_focus() {
    if (_focus_mode == FocusMode::NONE) return;
    if (UiRouter* r = router()) r->set_focus(this);
}

void Control::release_focus() {
    // has_focus() is true only when there is a router, so the pointer needs no second check.
    if (has_focus()) router()->release_focus();
}

void Control::set_clip_contents(bool clip) {
    _clip_contents = clip;
    if (clip) {
        // Uses the cached size without settling; _apply_rect renews the clip rectangle when the
        // size changes.
        set_clip_rect(Rect2({0, 0}, _rect.size));
    } else {
        clear_clip_rect();
    }
}

void Control::set_theme(std::shared_ptr<const Theme> theme) {
    _theme = std::move(theme);
    // Theme values can enter into content minimum sizes, so a new theme needs a layout as well as
    // a redraw.
    queue_layout();
    redraw_controls(*this);
}

const Theme& Control::theme() const {
    for (const Control* c = this; c != nullptr; c = c->parent_control()) {
        if (c->_theme) return *c->_theme;
    }
    return Theme::get_default();
}

// Only the top control's flag is read, so marking any other control would have no effect.
void Control::queue_layout() { top_control()._layout_stale = true; }

Control* Control::parent_control() const { return dynamic_cast<Control*>(parent()); }

UiRouter* Control::router() const { return tree() != nullptr ? UiRouter::of(*tree()) : nullptr; }

void Control::layout_children() {
    for (const std::unique_ptr<Node>& child : children()) {
        // Reads the cached rectangle, which _apply_rect has stored just before calling this.
        // Hidden children are placed as well, unlike in containers.
        if (auto* c = dynamic_cast<Control*>(child.get())) c->_apply_rect(c->_anchored_rect(_rect.size));
    }
}

void Control::enter_tree() {
    // Joining a tree can change the minimums and places of everything under the same top control.
    queue_layout();
    if (UiRouter* r = router()) r->_control_entered(*this);
}

void Control::exit_tree() {
    if (Control* parent = parent_control()) parent->queue_layout();
    if (UiRouter* r = router()) r->_control_exiting(*this);
}

Control& Control::top_control() {
    Control* top = this;
    while (Control* up = top->parent_control()) top = up;
    return *top;
}

void Control::_ensure_layout() const {
    // Layout code itself calls size() and minimum_size(); without this return those reads would
    // start settling again from inside it.
    if (g_settling) return;
    // Settling writes the cached layout of the whole Control tree: the one place where a
    // read through a const control is allowed to do that.
    Control& top = const_cast<Control*>(this)->top_control();
    const Vec2 area = Viewport::size();
    // Comparing the area catches a window resize, which marks nothing stale here.
    if (top._layout_stale || top._laid_out_in != area) top._resolve(area);
}

void Control::_resolve(Vec2 area) {
    g_settling = true;
    // Cleared before the work starts, so a queue_layout() made during settling survives and takes
    // effect at the next read.
    _layout_stale = false;
    _laid_out_in = area;
    _update_minimums();
    _apply_rect(_anchored_rect(area));
    // Goes on only while some minimum has changed, so a layout with stable minimums is applied
    // once.
    for (int pass = 1; pass < MAX_LAYOUT_PASSES && _update_minimums(); ++pass) _apply_rect(_anchored_rect(area));
    // Must be cleared before the signals go out, so that receivers reading a size get a settled
    // one.
    g_settling = false;

    std::vector<NodeRef<Control>> resized_now;
    // Emptied into a local list first: a receiver that changes a property and reads a size settles
    // again, which adds to the shared list while this loop runs.
    resized_now.swap(resized_while_settling());
    for (const NodeRef<Control>& c : resized_now) {
        // An earlier receiver may have destroyed the control, hence the check on the reference.
        if (Control* control = c.get()) control->resized.emit();
    }
}

bool Control::_update_minimums() {
    bool changed = false;
    for (const std::unique_ptr<Node>& child : children()) {
        // The call stands left of the || so that it runs for every child; the other way round, the
        // first change would skip the remaining siblings.
        if (auto* c = dynamic_cast<Control*>(child.get())) changed = c->_update_minimums() || changed;
    }
    // Comes after the children because containers build their content size from the children's
    // fresh minimums.
    const Vec2 content = content_minimum_size();
    const Vec2 minimum(std::max(content.x, _custom_minimum.x), std::max(content.y, _custom_minimum.y));
    if (minimum != _minimum) {
        _minimum = minimum;
        changed = true;
    }
    return changed;
}

Rect2 Control::_anchored_rect(Vec2 area) const {
    const auto edge = [&](int side, double length) { return _anchors[side] * length + _offsets[side]; };
    const auto [x, w] = grow_to(edge(0, area.x), edge(2, area.x), _minimum.x, _grow[0]);
    const auto [y, h] = grow_to(edge(1, area.y), edge(3, area.y), _minimum.y, _grow[1]);
    return {x, y, w, h};
}

void Control::_apply_rect(const Rect2& rect) {
    // Clip and signal depend on size alone, so a mere move triggers neither.
    if (rect.size != _rect.size) {
        queue_redraw();
        if (_clip_contents) set_clip_rect(Rect2({0, 0}, rect.size));
        resized_while_settling().emplace_back(this);
    }
    _rect = rect;
    // Runs even when the rectangle is unchanged, since a child's own minimum, flags or anchors may
    // have changed. The new rectangle must already be stored, as the children are placed from it.
    layout_children();
}

void Control::_on_visibility_changed() {
    // Showing and hiding both need a layout because containers leave hidden children out; the
    // router is told only about hiding.
    queue_layout();
    if (is_visible()) return;
    if (UiRouter* r = router()) r->_control_hidden(*this);
}

}  // namespace zk
