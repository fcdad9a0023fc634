/*
 * Paints a round colour choice whose rings depend on selection, hover and focus. Hover and focus
 * changes queue a redraw through the signals connected in the constructor, while color and
 * selected are plain fields, so code that changes them has to queue the redraw itself.
 */
#include "ui/menus/Swatch.h"

#include "ui/UITheme.h"

#include <algorithm>

namespace zk {
namespace {

constexpr double DISC_SHARE = 0.36;  // of the smaller side
constexpr double RING_GAP = 6.0;     // px outside the disc
constexpr double MOSTLY_CLEAR = 0.5;

}  // namespace

Swatch::Swatch(const Color& p_color, std::string tooltip)
    : Button("", "Swatch"), color(p_color), _tooltip(std::move(tooltip)) {
    set_focus_mode(FocusMode::ALL);
    mouse_entered.connect(this, [this] { queue_redraw(); });
    mouse_exited.connect(this, [this] { queue_redraw(); });
    focus_entered.connect(this, [this] { queue_redraw(); });
    focus_exited.connect(this, [this] { queue_redraw(); });
}

void Swatch::draw() {
    const Vec2 c = size() * 0.5;
    // Follows the smaller side, so the disc stays round in any rectangle: 52 by 52 px gives a
    // radius of 18.72 and a ring at 24.72.
    const double r = DISC_SHARE * std::min(size().x, size().y);
    // Alpha selects the form here: below 0.5 the stored colour is not painted at all.
    if (color.a < MOSTLY_CLEAR) {
        draw_circle(c, r, Color{0.2, 0.2, 0.24}, true);
        draw_line(c + Vec2{-0.7 * r, 0.7 * r}, c + Vec2{0.7 * r, -0.7 * r}, Color{1.0, 1.0, 1.0, 0.6}, 3.0, true);
    } else {
        draw_circle(c, r, color, true);
        draw_ring(c, r, Color{1.0, 1.0, 1.0, 0.25}, 1.5, true);
    }
    if (selected) {
        draw_ring(c, r + RING_GAP, UITheme::ACCENT, 3.5, true);
        // The focus stays visible on the chosen entry too.
        if (has_focus()) draw_ring(c, r + RING_GAP + 3.5, Color{1.0, 1.0, 1.0, 0.8}, 1.5, true);
    } else if (is_hovered() || has_focus()) {
        draw_ring(c, r + RING_GAP, Color{1.0, 1.0, 1.0, 0.55}, 2.0, true);
    }
}

}  // namespace zk
