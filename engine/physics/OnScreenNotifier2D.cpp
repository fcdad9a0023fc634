#include "engine/physics/OnScreenNotifier2D.h"

#include <algorithm>

namespace zk {

namespace {

std::optional<Rect2> visible_rect;

// Bounds of the rectangle as placed; overlap is strict, so a rectangle only touching the screen's
// edge is off it.
bool on_screen(const Rect2& local, const Transform2D& xf, const Rect2& screen) {
    const Vec2 corners[] = {xf.xform(local.position), xf.xform({local.end().x, local.position.y}),
                            xf.xform(local.end()), xf.xform({local.position.x, local.end().y})};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return lo.x < screen.end().x && screen.position.x < hi.x && lo.y < screen.end().y && screen.position.y < hi.y;
}

}  // namespace

OnScreenNotifier2D::OnScreenNotifier2D(std::string name, Rect2 rect) : Node2D(std::move(name)), _rect(rect) {
    // Back off screen, silently, when it leaves: a return counts as coming on screen again.
    tree_exiting.connect([this] { _on_screen = false; });
}

void OnScreenNotifier2D::set_visible_world_rect(Rect2 world) {
    visible_rect = world;
}

void OnScreenNotifier2D::clear_visible_world_rect() {
    visible_rect.reset();
}

std::optional<Rect2> OnScreenNotifier2D::visible_world_rect() {
    return visible_rect;
}

void OnScreenNotifier2D::process(double /*delta*/) {
    const bool now = visible_rect.has_value() && on_screen(_rect, global_transform(), *visible_rect);
    if (now == _on_screen) {
        return;
    }
    _on_screen = now;
    (now ? screen_entered : screen_exited).emit();
}

}  // namespace zk
