/*
 * Chooses which control a navigation action leads to, without moving the focus itself. Each search
 * gathers the candidates afresh from the top control down, so no list has to be kept in step with
 * the tree. Next and previous step through that list by index, while the four directions score
 * every candidate by its rectangle on screen.
 */
#include "engine/ui/FocusSearch.h"

#include "engine/ui/Control.h"

#include <algorithm>
#include <limits>

namespace zk {
namespace {

void collect(Control& control, std::vector<Control*>& out) {
    // A hidden control ends the walk for its whole subtree, while a visible one that refuses focus
    // is still searched for children.
    if (!control.is_visible()) return;
    if (control.focus_mode() == Control::FocusMode::ALL && control.can_process()) out.push_back(&control);
    for (const std::unique_ptr<Node>& child : control.children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) collect(*c, out);
    }
}

// The gap between two spans on an axis, 0 when they overlap.
double gap(double a0, double a1, double b0, double b1) { return std::max({b0 - a1, a0 - b1, 0.0}); }

Control* in_order(const std::vector<Control*>& list, const Control& from, bool forward) {
    if (list.empty()) return nullptr;
    const auto it = std::find(list.begin(), list.end(), &from);
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    // A control focused by a click only is not in the list: start from either end.
    if (it == list.end()) return forward ? list.front() : list.back();
    const std::ptrdiff_t i = it - list.begin();
    // Going back adds n - 1 so the remainder never turns negative: from index 0 of 4 it gives 3. A
    // lone candidate leads back to itself.
    return list[static_cast<std::size_t>((i + (forward ? 1 : n - 1)) % n)];
}

Control* nearest(const std::vector<Control*>& list, const Control& from, UiAction action) {
    const Rect2 a = from.screen_rect();
    const Vec2 centre = a.center();
    const bool vertical = action == UiAction::UP || action == UiAction::DOWN;
    const double sign = action == UiAction::DOWN || action == UiAction::RIGHT ? 1.0 : -1.0;
    Control* best = nullptr;
    double best_score = std::numeric_limits<double>::infinity();
    for (Control* c : list) {
        if (c == &from) continue;
        const Rect2 b = c->screen_rect();
        const double near_edge = vertical ? (sign > 0 ? b.position.y : b.end().y) : (sign > 0 ? b.position.x : b.end().x);
        // Multiplying by the sign lets one comparison serve both directions of an axis.
        if ((near_edge - (vertical ? centre.y : centre.x)) * sign < 0.0) continue;
        const Vec2 to = b.center() - centre;
        const double ahead = (vertical ? to.y : to.x) * sign;
        const double sideways = vertical ? gap(a.position.x, a.end().x, b.position.x, b.end().x)
                                         : gap(a.position.y, a.end().y, b.position.y, b.end().y);
        // Moving right, a control 150 ahead with no sideways gap scores 150 and beats one 100
        // ahead with a gap of 40, which scores 180.
        const double score = ahead + FocusSearch::SIDEWAYS_WEIGHT * sideways;
        // The strict comparison lets the earlier control in tree order win a tie.
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

}  // namespace

std::vector<Control*> FocusSearch::candidates(Control& scope) {
    std::vector<Control*> out;
    collect(scope, out);
    return out;
}

Control* FocusSearch::find(Control& from, UiAction action) {
    const std::vector<Control*> list = candidates(from.top_control());
    switch (action) {
        case UiAction::FOCUS_NEXT: return in_order(list, from, true);
        case UiAction::FOCUS_PREV: return in_order(list, from, false);
        case UiAction::UP:
        case UiAction::DOWN:
        case UiAction::LEFT:
        case UiAction::RIGHT: return nearest(list, from, action);
        case UiAction::NONE:
        case UiAction::ACCEPT: break;
    }
    return nullptr;
}

}  // namespace zk
