/*
 * Turns ratings into pixel widths and paints them as layered rounded bars. set_ratings stores both
 * lists and hands each Bar one value and one base; the Bar queues a redraw, and its draw asks
 * fill_for what to paint at the current width. Bars exist only once ready has built the rows, so
 * ratings given earlier wait in _value and _base. A bar and its entry in LABELS share an index.
 */
#include "ui/menus/StatBars.h"

#include "engine/math/MathUtil.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "ui/UITheme.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zk {
namespace {

constexpr int CAPTION_PX = 20;

// Returns the first entry with this key, or nullopt, so that callers can tell a missing rating
// from one that is 0.
std::optional<double> find(const StatBars::Ratings& ratings, std::string_view key) {
    for (const auto& [k, v] : ratings) {
        if (k == key) return v;
    }
    return std::nullopt;
}

// A w px long fill of the track, its ends rounded at up to CORNER px.
void rounded_bar(std::vector<Vec2>& out, double w, double top) {
    constexpr int STEPS = 6;  // per corner
    // Capped at half the width, so that a short fill keeps its shape: at w = 8 the radius is 4 and
    // the left and right centres meet at x = 4.
    const double r = std::min(StatBars::CORNER, w * 0.5);
    const double h = StatBars::TRACK_H;
    const Vec2 centres[4] = {{w - r, top + r}, {w - r, top + h - r}, {r, top + h - r}, {r, top + r}};
    out.clear();
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= STEPS; ++i) {
            // Each corner sweeps a quarter turn, beginning at -90 degrees for the top right one.
            // The order of centres must match this sweep, or the outline would cross itself.
            const double a = -PI * 0.5 + (corner + static_cast<double>(i) / STEPS) * PI * 0.5;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
}

}  // namespace

// One bar: a rounded track with the fills of fill_for over it.
class StatBars::Bar : public Control {
public:
    Bar() : Control("Bar") {
        set_mouse_filter(MouseFilter::IGNORE);
        set_custom_minimum_size({0.0, BAR_H});
        set_h_size_flags(SIZE_EXPAND_FILL);
    }
    void set(double v, double b) {
        value = v;
        base_value = b;
        queue_redraw();
    }
    double value = 0.0;
    double base_value = 0.0;

protected:
    void draw() override {
        const double top = (size().y - TRACK_H) * 0.5;
        const auto bar = [&](double w, const Color& c) {
            rounded_bar(_outline, w, top);
            draw_polygon(_outline, c, {.antialiased = true});
        };
        bar(size().x, Color{1.0, 1.0, 1.0, 0.1});
        const Fill f = fill_for(size().x, value, base_value);
        // The whole fill goes first and the base part over it, so green stays visible only beyond
        // the base.
        if (f.whole > 0.0) bar(f.whole, f.gain ? UITheme::GOOD : UITheme::ACCENT);
        if (f.base > 0.0) bar(f.base, UITheme::ACCENT);
    }

private:
    std::vector<Vec2> _outline;  // reused by every fill
};

// At width 200, value 0.6 and base 0.5 give whole = 120, gain = true and base = 100. With the two
// swapped, the base is cut down to the value, so whole = 100 in the accent colour and no second
// fill.
StatBars::Fill StatBars::fill_for(double width, double value, double base_value) {
    const double w = width * clampd(value, 0.0, 1.0);
    const double wb = width * clampd(std::min(base_value, value), 0.0, 1.0);
    Fill f;
    if (w > MIN_FILL) {
        f.whole = w;
        f.gain = w > wb + MIN_GAIN;
    }
    if (wb > MIN_FILL && w > wb + MIN_GAIN) f.base = wb;
    return f;
}

StatBars::StatBars() : VBoxContainer("StatBars") { set_mouse_filter(MouseFilter::IGNORE); }

void StatBars::ready() {
    VBoxContainer::ready();
    _build_rows();
}

void StatBars::_build_rows() {
    // Rows are built once; a repeated call must not add a second set.
    if (!_bars.empty()) return;
    set_separation(gap);
    for (const Row& row : LABELS) {
        auto* line = make_child<HBoxContainer>("Row");
        line->set_mouse_filter(MouseFilter::IGNORE);
        Label* caption = line->adopt(UITheme::label(std::string(row.caption), CAPTION_PX, UITheme::TEXT_DIM));
        caption->set_custom_minimum_size({CAPTION_W, 0.0});
        caption->set_v_size_flags(SIZE_SHRINK_CENTER);
        caption->set_mouse_filter(MouseFilter::IGNORE);
        _bars.push_back(line->adopt(std::make_unique<Bar>()));
    }
    // Applies what set_ratings stored while there were no bars to receive it.
    set_ratings(_value, _base);
}

void StatBars::set_ratings(const Ratings& ratings, const Ratings& base) {
    _value = ratings;
    _base = base;
    for (std::size_t i = 0; i < _bars.size(); ++i) {
        const double v = find(ratings, LABELS[i].key).value_or(0.0);
        // A missing base takes the value itself, which makes both widths equal and so shows no
        // gain.
        _bars[i]->set(v, find(base, LABELS[i].key).value_or(v));
    }
}

std::pair<double, double> StatBars::row_values(std::string_view key) const {
    for (std::size_t i = 0; i < LABELS.size(); ++i) {
        if (LABELS[i].key != key) continue;
        const double v = find(_value, key).value_or(0.0);
        return {v, find(_base, key).value_or(v)};
    }
    return {0.0, 0.0};
}

}  // namespace zk
