/*
 * Measures and places a row or a column with the same code, by reading each vector along and
 * across the stack. content_minimum_size() sums the children's minimums and gaps;
 * layout_children() starts from the same minimums, hands the spare room to expanding children,
 * then moves a cursor along the stack and fits each child to its cell. The setters store their
 * value and queue a layout, even when nothing changed.
 */
#include "engine/ui/BoxContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

double along(Vec2 v, bool vertical) { return vertical ? v.y : v.x; }
double across(Vec2 v, bool vertical) { return vertical ? v.x : v.y; }

}  // namespace

BoxContainer::BoxContainer(bool vertical, std::string name) : Container(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_separation(double px) {
    _separation = std::max(px, 0.0);
    queue_layout();
}

void BoxContainer::set_alignment(Alignment alignment) {
    _alignment = alignment;
    queue_layout();
}

Vec2 BoxContainer::content_minimum_size() const {
    const std::vector<Control*> list = laid_out_children();
    // size() is unsigned, so an empty list must not reach the subtraction; n children have n - 1
    // gaps.
    double length = list.empty() ? 0.0 : _separation * static_cast<double>(list.size() - 1);
    double thickness = 0.0;
    for (const Control* c : list) {
        const Vec2 m = c->minimum_size();
        length += along(m, _vertical);
        thickness = std::max(thickness, across(m, _vertical));
    }
    return _vertical ? Vec2(thickness, length) : Vec2(length, thickness);
}

void BoxContainer::layout_children() {
    const std::vector<Control*> list = laid_out_children();
    if (list.empty()) return;
    const Vec2 box = size();
    const double room = along(box, _vertical) - _separation * static_cast<double>(list.size() - 1);

    // Lengths start at the minimum; expanding children then share what is left by ratio. One
    // whose share would fall below its minimum keeps the minimum and drops out of the sharing.
    std::vector<double> lengths(list.size());
    std::vector<bool> sharing(list.size());
    double fixed = 0.0;
    double ratios = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        lengths[i] = along(list[i]->minimum_size(), _vertical);
        const unsigned flags = _vertical ? list[i]->v_size_flags() : list[i]->h_size_flags();
        sharing[i] = (flags & SIZE_EXPAND) != 0 && list[i]->stretch_ratio() > 0.0;
        if (sharing[i]) {
            ratios += list[i]->stretch_ratio();
        } else {
            fixed += lengths[i];
        }
    }
    // With room 100, ratios 1 and 1 and minimums 70 and 10, the even share of 50 is too small for
    // the first child: it keeps 70, and the second ends with 30. A drop shrinks the share of the
    // others, hence the repeat; a pass that asks for another has dropped a child, so the loop
    // ends.
    for (bool settled = false; !settled && ratios > 0.0;) {
        settled = true;
        const double share_room = room - fixed;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!sharing[i] || share_room * list[i]->stretch_ratio() / ratios >= lengths[i]) continue;
            sharing[i] = false;
            fixed += lengths[i];
            ratios -= list[i]->stretch_ratio();
            settled = false;
        }
    }
    double used = fixed;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!sharing[i]) continue;
        lengths[i] = (room - fixed) * list[i]->stretch_ratio() / ratios;
        used += lengths[i];
    }

    double cursor = 0.0;
    // Sharing children use up the room, so alignment shows only without them; a stack longer than
    // the box starts at 0 and runs over the end.
    const double spare = std::max(room - used, 0.0);
    if (_alignment == Alignment::CENTER) cursor = spare * 0.5;
    if (_alignment == Alignment::END) cursor = spare;
    // Edges are rounded, not lengths, so the cells still tile the box exactly.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Three lengths of 33.33 without gaps give edges 0, 33, 67 and 100, so cells of 33, 34 and
        // 33.
        const double start = std::round(cursor);
        const double end = std::round(cursor + lengths[i]);
        const Rect2 cell = _vertical ? Rect2(0, start, box.x, end - start) : Rect2(start, 0, end - start, box.y);
        fit_child(*list[i], cell);
        cursor += lengths[i] + _separation;
    }
}

}  // namespace zk
