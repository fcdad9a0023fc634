/*
 * Draws the background over the whole box, then the fill over the share that ratio() gives: 50 px
 * of 200 at 0.25, and no fill at 0.
 */
#include "engine/ui/ProgressBar.h"

#include "engine/ui/Theme.h"

namespace zk {

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) { set_mouse_filter(MouseFilter::IGNORE); }

Vec2 ProgressBar::content_minimum_size() const { return theme().progress.background.minimum_size(); }

void ProgressBar::draw() {
    const ProgressTheme& pt = theme().progress;
    const Rect2 box({0, 0}, size());
    pt.background.draw(*this, box);
    const double filled = box.size.x * ratio();
    if (filled > 0.0) pt.fill.draw(*this, Rect2(box.position, {filled, box.size.y}));
}

}  // namespace zk
