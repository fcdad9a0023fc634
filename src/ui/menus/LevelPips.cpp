/*
 * Draws a row of equal bars, shrunk to fit the width, and redraws it when set_levels stores new
 * numbers.
 */
#include "ui/menus/LevelPips.h"

#include "ui/UITheme.h"

#include <algorithm>

namespace zk {

LevelPips::LevelPips() : Control("LevelPips") {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size({0.0, HEIGHT});
}

void LevelPips::set_levels(int level, int max_level) {
    _level = level;
    _max_level = max_level;
    queue_redraw();
}

double LevelPips::pip_width() const {
    // A width of 182 with 5 levels gives (182 - 32) / 5 = 30 px. The divisor is at least 1, so a
    // maximum of 0 does not divide by zero.
    return std::min(MAX_PIP, (size().x - GAP * (_max_level - 1)) / std::max(_max_level, 1));
}

void LevelPips::draw() {
    const double w = pip_width();
    if (w <= 0.0) return;
    for (int i = 0; i < _max_level; ++i) {
        const Color c = i < _level ? UITheme::ACCENT : Color{1.0, 1.0, 1.0, 0.12};
        draw_rect(Rect2({i * (w + GAP), 2.0}, {w, size().y - 4.0}), c);
    }
}

}  // namespace zk
