/*
 * Draws a cut-corner box with a brighter upper half, a faint double outline and two corner
 * brackets behind a margin container's content. Colours are read at each draw, while the margins
 * are handed over on entering the tree.
 */
#include "ui/NeonPanel.h"

#include "ui/UITheme.h"

#include <vector>

namespace zk {

NeonPanel::NeonPanel(const Color& p_fill, std::string name) : MarginContainer(std::move(name)), fill(p_fill) {
    set_mouse_filter(MouseFilter::STOP);
}

void NeonPanel::enter_tree() {
    MarginContainer::enter_tree();
    // The margin fields take effect here, so set them before the panel enters the tree.
    set_margins(Margins{margin_x, margin_y, margin_x, margin_y});
}

void NeonPanel::draw() {
    const Vec2 s = size();
    const std::vector<Vec2> outline = UITheme::chamfer(s, 18.0);
    // Each channel is raised by 35 percent and the opacity kept: a red of 0.08 becomes 0.108.
    const Color top{fill.r * 1.35, fill.g * 1.35, fill.b * 1.35, fill.a};
    std::vector<Color> colors;
    colors.reserve(outline.size());
    for (const Vec2& p : outline) colors.push_back(p.y < s.y * 0.5 ? top : fill);
    draw_polygon(outline, colors, {.antialiased = true});

    StrokeStyle ring{.width = 7.0, .closed = true, .antialiased = true};
    // A wide, almost invisible stroke goes under the thin one as a soft halo.
    draw_polyline(outline, border.with_alpha(0.03), ring);
    ring.width = 1.4;
    draw_polyline(outline, border.with_alpha(0.2), ring);

    const StrokeStyle bracket{.width = 3.0, .antialiased = true};
    const Vec2 top_right[] = {{s.x - 14.0, 0.0}, {s.x, 0.0}, {s.x, 14.0}};
    const Vec2 bottom_left[] = {{0.0, s.y - 14.0}, {0.0, s.y}, {14.0, s.y}};
    draw_polyline(top_right, UITheme::ACCENT, bracket);
    draw_polyline(bottom_left, UITheme::ACCENT, bracket);
}

}  // namespace zk
