#include "engine/ui/ProgressBar.h"

#include "engine/math/MathUtil.h"
#include "engine/ui/Theme.h"

#include <algorithm>

namespace zk {

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::IGNORE); }

void ProgressBar::set_range(double min, double max) {
    _min = min;
    _max = std::max(max, min);
    set_value(_value);
}

void ProgressBar::set_value(double value) {
    if (!is_finite(value)) return;
    _value = clampd(value, _min, _max);
    queue_redraw();
}

double ProgressBar::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

Vec2 ProgressBar::content_minimum_size() const { return theme().progress.background.minimum_size(); }

void ProgressBar::draw() {
    const ProgressTheme& pt = theme().progress;
    const Rect2 box({0, 0}, size());
    pt.background.draw(*this, box);
    const double filled = box.size.x * ratio();
    if (filled > 0.0) pt.fill.draw(*this, Rect2(box.position, {filled, box.size.y}));
}

}  // namespace zk
