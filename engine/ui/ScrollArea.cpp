/*
 * Keeps a scroll offset in pixels and places the content child that far above the top edge.
 * layout_children measures the content, clamps the offset and places the child; set_scroll changes
 * the offset and queues that layout again. The wheel, both kinds of drag and ensure_visible go
 * through set_scroll, which holds the offset within its limits.
 */
#include "engine/ui/ScrollArea.h"

#include "engine/math/MathUtil.h"
#include "engine/ui/Theme.h"

#include <algorithm>

namespace zk {

ScrollArea::ScrollArea(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::STOP);
    set_clip_contents(true);
}

Control* ScrollArea::_content() const {
    const std::vector<Control*> list = laid_out_children();
    return list.empty() ? nullptr : list.front();
}

double ScrollArea::max_scroll() const {
    const double height = size().y;  // settles the layout, which sets the content's height
    return std::max(_content_height - height, 0.0);
}

bool ScrollArea::_shows_bar() const { return max_scroll() > 0.0; }

void ScrollArea::set_scroll(double px) {
    const double clamped = clampd(is_finite(px) ? px : 0.0, 0.0, max_scroll());
    if (clamped == _scroll) return;
    _scroll = clamped;
    queue_layout();
    queue_redraw();
}

void ScrollArea::ensure_visible(const Control& descendant) {
    // Measured with the current scroll applied, so top and bottom say how far the control lies
    // from the area's edges. All four corners count, since under a rotation any of them can be the
    // highest.
    const Transform2D to_area = global_transform().affine_inverse() * descendant.global_transform();
    const Vec2 s = descendant.size();
    const double ys[] = {to_area.xform({0, 0}).y, to_area.xform({s.x, 0}).y, to_area.xform(s).y, to_area.xform({0, s.y}).y};
    const double top = *std::min_element(std::begin(ys), std::end(ys));
    const double bottom = *std::max_element(std::begin(ys), std::end(ys));
    const double height = size().y;
    if (top < 0.0) {
        set_scroll(_scroll + top);
    } else if (bottom > height) {
        // In an area 100 high, a control at 80..130 scrolls by 30. One at 20..170 would need 70,
        // but scrolls by 20 only, so that its top stays in view.
        set_scroll(_scroll + std::min(bottom - height, top));
    }
}

Vec2 ScrollArea::content_minimum_size() const {
    const Control* content = _content();
    const double width = content != nullptr ? content->minimum_size().x : 0.0;
    // Room for the bar is always asked for, so the content keeps its minimum width when the bar
    // appears.
    return {width + theme().scroll.bar_width, 0.0};
}

void ScrollArea::layout_children() {
    Control* content = _content();
    const Vec2 box = size();
    // Must be set before max_scroll() is read below. Short content is stretched to the area's
    // height, which leaves nothing to scroll.
    _content_height = content != nullptr ? std::max(content->minimum_size().y, box.y) : 0.0;
    _scroll = clampd(_scroll, 0.0, max_scroll());
    if (content == nullptr) return;
    const double width = box.x - (_shows_bar() ? theme().scroll.bar_width : 0.0);
    place_child(*content, Rect2(0, -_scroll, width, _content_height));
}

Rect2 ScrollArea::_grabber_rect() const {
    const Vec2 box = size();
    const double bar = theme().scroll.bar_width;
    // The grabber is to the area as the area is to the content: 200 over 800 gives 50. It is held
    // to MIN_GRABBER, but not beyond the area itself.
    const double length = std::min(std::max(box.y * box.y / std::max(_content_height, 1.0), MIN_GRABBER), box.y);
    const double travel = box.y - length;
    const double top = max_scroll() > 0.0 ? travel * _scroll / max_scroll() : 0.0;
    return {box.x - bar, top, bar, length};
}

void ScrollArea::draw() {
    if (!_shows_bar()) return;
    const ScrollTheme& st = theme().scroll;
    const Vec2 box = size();
    st.bar.draw(*this, Rect2(box.x - st.bar_width, 0, st.bar_width, box.y));
    const bool lit = _drag == Drag::BAR || is_hovered();
    (lit ? st.grabber_highlight : st.grabber).draw(*this, _grabber_rect());
}

bool ScrollArea::gui_input(const GuiEvent& e) {
    const bool wheel_up = e.is_mouse_button(MouseButton::WHEEL_UP);
    if ((wheel_up || e.is_mouse_button(MouseButton::WHEEL_DOWN)) && e.event.pressed) {
        if (!_shows_bar()) return false;
        set_scroll(_scroll + (wheel_up ? -WHEEL_STEP : WHEEL_STEP));
        return true;
    }
    if (e.is_left_press()) {
        const Vec2 p = e.event.position;
        _drag = _shows_bar() && p.x >= size().x - theme().scroll.bar_width ? Drag::BAR : Drag::CONTENT;
        const Rect2 grabber = _grabber_rect();
        // A press on the bar beside the grabber jumps the grabber's middle there.
        if (_drag == Drag::BAR && !grabber.has_point(p)) {
            const double travel = size().y - grabber.size.y;
            // With the grabber 50 long, a travel of 150 and 600 to scroll, a press at 100 gives
            // (100 - 25) / 150 * 600 = 300.
            if (travel > 0.0) set_scroll((p.y - grabber.size.y * 0.5) / travel * max_scroll());
        }
        _drag_from_y = p.y;
        // Taken after the jump, so the drag goes on from the new offset. Motion is measured from
        // here and not from the last event, so moving past an end and back loses nothing.
        _drag_from_scroll = _scroll;
        queue_redraw();
        return true;
    }
    if (_drag != Drag::NONE && e.is_motion()) {
        const double moved = e.event.position.y - _drag_from_y;
        const double travel = size().y - _grabber_rect().size.y;
        if (_drag == Drag::BAR && travel > 0.0) {
            set_scroll(_drag_from_scroll + moved / travel * max_scroll());
        } else if (_drag == Drag::CONTENT) {
            // The content follows the pointer, so the offset runs against it; on the bar it runs
            // with it.
            set_scroll(_drag_from_scroll - moved);
        }
        return true;
    }
    if (_drag != Drag::NONE && e.is_left_release()) {
        _drag = Drag::NONE;
        queue_redraw();
        return true;
    }
    return false;
}

}  // namespace zk
