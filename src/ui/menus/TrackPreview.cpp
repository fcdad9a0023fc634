/*
 * Reduces a track to a polyline and scales it into the control. set_track does the work that
 * depends on the track, filling _points, _colors, _cp_x and _finish_x together; draw only reads
 * them. The scale is not stored: _mapping derives it from the current size at each call, so a
 * resized control needs no new set_track. Ground, checkpoint marks and finish line all pass
 * through to_local and therefore stay aligned.
 */
#include "ui/menus/TrackPreview.h"

#include "data/GameData.h"
#include "data/TrackData.h"
#include "tracks/TrackProfile.h"

#include <algorithm>
#include <span>

namespace zk {
namespace {

constexpr Color BACKGROUND{0.0, 0.0, 0.0, 0.25};
constexpr Color MARK{1.0, 1.0, 1.0, 0.25};

Color terrain_colour(std::string_view id) {
    const auto& terrains = GameData::terrains();
    const auto found = terrains.find(std::string(id));
    // A terrain id that the table lacks is drawn in white.
    return found != terrains.end() ? found->second->color_top : Color::WHITE;
}

}  // namespace

TrackPreview::TrackPreview() : Control("TrackPreview") {
    set_custom_minimum_size(DEFAULT_SIZE);
    set_mouse_filter(MouseFilter::IGNORE);
}

void TrackPreview::set_track(const TrackData& track) {
    _points = TrackProfile::build(track, GameData::terrains());
    _colors.clear();
    _colors.reserve(_points.size());
    // Keeps _colors parallel to _points, one colour per point; draw indexes both with the same i.
    for (const Vec2& p : _points) _colors.push_back(terrain_colour(TrackProfile::terrain_id_at(track, p.x)));
    _finish_x = track.finish_x();
    _cp_x.clear();
    const double spacing = track.checkpoint_spacing;
    // The first mark lies one spacing after the start stretch. With start_length 500, spacing 1000
    // and the finish at 3500, the limit is 3100 and the marks fall at 1500 and 2500.
    for (double x = track.start_length + spacing; x < _finish_x - CHECKPOINT_END_GAP * spacing; x += spacing) {
        _cp_x.push_back(x);
    }
    queue_redraw();
}

double TrackPreview::drawn_end_x() const {
    return _points.empty() ? 0.0 : std::min(_points.back().x, _finish_x + TAIL_SHOWN);
}

TrackPreview::Mapping TrackPreview::_mapping() const {
    Mapping m;
    if (_points.size() < 2) return m;
    const double w = size().x - 2.0 * MARGIN;
    const double h = size().y - 2.0 * MARGIN;
    m.x0 = _points.front().x;
    // The floor of 1.0 here and in the height below prevents a division by zero when the ground
    // has no extent, as on a flat track.
    m.sx = w / std::max(drawn_end_x() - m.x0, 1.0);
    const auto [lo, hi] = std::ranges::minmax(_points, {}, &Vec2::y);
    // Fits the height but limits the exaggeration. In a 560 by 190 control, 5280 px of track give
    // sx = 0.1; a height range of 200 would allow 158 / 200 = 0.79, so the cap of 0.3 wins.
    m.sy = std::min(h / std::max(hi.y - lo.y, 1.0), MAX_EXAGGERATION * m.sx);
    m.mid_y = (hi.y + lo.y) / 2.0;
    return m;
}

Vec2 TrackPreview::to_local(Vec2 world) const {
    const Mapping m = _mapping();
    // Heights are placed around mid_y, so a profile held flat by the cap sits in the vertical
    // middle.
    const double h = size().y - 2.0 * MARGIN;
    return {MARGIN + (world.x - m.x0) * m.sx, MARGIN + h / 2.0 + (world.y - m.mid_y) * m.sy};
}

void TrackPreview::draw() {
    draw_rect(Rect2({}, size()), BACKGROUND);
    if (_points.size() < 2) return;
    const double top = MARGIN;
    const double bottom = size().y - MARGIN;
    const double end_x = drawn_end_x();
    // Points up to the first one past the drawn range. Runs of one terrain become one stroke,
    // so the joints inside a run are smooth; a segment takes the colour of its first point.
    std::size_t count = _points.size();
    for (std::size_t i = 0; i < _points.size(); ++i) {
        if (_points[i].x > end_x) {
            // Keeps the first point past the end as well, so that the line reaches the end of the
            // range instead of stopping at the point before it.
            count = i + 1;
            break;
        }
    }
    const StrokeStyle style{.width = LINE_WIDTH, .joint = LineJoint::ROUND, .antialiased = true};
    std::vector<Vec2> run{to_local(_points.front())};
    std::size_t run_start = 0;
    for (std::size_t i = 1; i < count; ++i) {
        run.push_back(to_local(_points[i]));
        // For colours A A B B the stroke in A is drawn at i = 2 with points 0 to 2, as the segment
        // from 1 to 2 belongs to point 1. The test on count makes the last point close its stroke
        // whatever its colour.
        if (i + 1 < count && _colors[i] == _colors[run_start]) continue;
        draw_polyline(run, _colors[run_start], style);
        run.assign(1, run.back());
        run_start = i;
    }
    for (const double x : _cp_x) {
        const double at = to_local({x, 0.0}).x;
        draw_line({at, top}, {at, bottom}, MARK, MARK_WIDTH, true);
    }
    const double finish = to_local({_finish_x, 0.0}).x;
    draw_line({finish, top}, {finish, bottom}, Color::WHITE, FINISH_WIDTH, true);
}

}  // namespace zk
