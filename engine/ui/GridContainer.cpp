/*
 * Arranges the visible children row by row in a grid whose columns and rows are as large as their
 * largest minimum. The same measuring step serves the minimum size and the placing, and it is
 * repeated for each, so no measurements are stored between calls. Placing then stretches the
 * expanding tracks and hands each child its cell, where its own flags decide how it sits.
 */
#include "engine/ui/GridContainer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace zk {
namespace {

// Gives the spare length to the expanding tracks in equal parts; returns each track's start.
std::vector<double> track_starts(std::vector<double>& lengths, const std::vector<bool>& expand, double total,
                                 double separation) {
    // Needs at least one track, because the unsigned size() - 1 would wrap at zero;
    // layout_children returns early on an empty grid.
    const double used = std::accumulate(lengths.begin(), lengths.end(), 0.0) +
                        separation * static_cast<double>(lengths.size() - 1);
    const auto expanding = static_cast<double>(std::count(expand.begin(), expand.end(), true));
    if (expanding > 0.0 && total > used) {
        // Lengths 50 and 30 with separation 10 use 90 of 150; if only the second expands it grows
        // to 90, and the starts are 0 and 60. The lengths change in place, and the caller reads
        // them afterwards.
        const double extra = (total - used) / expanding;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (expand[i]) lengths[i] += extra;
        }
    }
    std::vector<double> starts(lengths.size());
    double cursor = 0.0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        starts[i] = cursor;
        cursor += lengths[i] + separation;
    }
    return starts;
}

double span(const std::vector<double>& lengths, double separation) {
    if (lengths.empty()) return 0.0;
    return std::accumulate(lengths.begin(), lengths.end(), 0.0) + separation * static_cast<double>(lengths.size() - 1);
}

}  // namespace

struct GridContainer::Tracks {
    std::vector<Control*> cells;
    std::vector<double> widths;
    std::vector<double> heights;
    std::vector<bool> expand_columns;
    std::vector<bool> expand_rows;
};

void GridContainer::set_columns(int columns) {
    // At least one column keeps the division and remainder by the column count valid once there
    // are children.
    _columns = std::max(columns, 1);
    queue_layout();
}

void GridContainer::set_separation(double horizontal, double vertical) {
    _h_separation = std::max(horizontal, 0.0);
    _v_separation = std::max(vertical, 0.0);
    queue_layout();
}

GridContainer::Tracks GridContainer::_tracks() const {
    Tracks t;
    t.cells = laid_out_children();
    const std::size_t n = t.cells.size();
    // Capped at the number of children, so two children in a grid of four columns make two tracks
    // and pay for one separation.
    const std::size_t columns = std::min(static_cast<std::size_t>(_columns), n);
    // Rounds up so that a part-filled last row counts: 7 children in 3 columns make 3 rows.
    const std::size_t rows = columns == 0 ? 0 : (n + columns - 1) / columns;
    t.widths.assign(columns, 0.0);
    t.heights.assign(rows, 0.0);
    t.expand_columns.assign(columns, false);
    t.expand_rows.assign(rows, false);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t column = i % columns;
        const std::size_t row = i / columns;
        const Vec2 m = t.cells[i]->minimum_size();
        t.widths[column] = std::max(t.widths[column], m.x);
        t.heights[row] = std::max(t.heights[row], m.y);
        // One expanding child is enough to make its whole column expand.
        if ((t.cells[i]->h_size_flags() & SIZE_EXPAND) != 0) t.expand_columns[column] = true;
        if ((t.cells[i]->v_size_flags() & SIZE_EXPAND) != 0) t.expand_rows[row] = true;
    }
    return t;
}

Vec2 GridContainer::content_minimum_size() const {
    const Tracks t = _tracks();
    return {span(t.widths, _h_separation), span(t.heights, _v_separation)};
}

void GridContainer::layout_children() {
    Tracks t = _tracks();
    if (t.cells.empty()) return;
    const Vec2 box = size();
    const std::vector<double> xs = track_starts(t.widths, t.expand_columns, box.x, _h_separation);
    const std::vector<double> ys = track_starts(t.heights, t.expand_rows, box.y, _v_separation);
    const std::size_t columns = t.widths.size();
    for (std::size_t i = 0; i < t.cells.size(); ++i) {
        const std::size_t column = i % columns;
        const std::size_t row = i / columns;
        const double x = std::round(xs[column]);
        const double y = std::round(ys[row]);
        // Rounds both edges instead of the length, so neighbours meet without gaps: with no
        // separation, tracks of 33.4 give cells from 0 to 33 and from 33 to 67.
        fit_child(*t.cells[i],
                  Rect2(x, y, std::round(xs[column] + t.widths[column]) - x, std::round(ys[row] + t.heights[row]) - y));
    }
}

}  // namespace zk
