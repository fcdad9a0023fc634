// A side view of one track for the menus: the ground of one lap as the race builds it, coloured
// by the terrain of each stretch, with the checkpoints as faint marks and the finish as a white
// line, fitted into the control.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Control.h"

#include <vector>

namespace zk {

struct TrackData;

class TrackPreview : public Control {
public:
    static constexpr double TAIL_SHOWN = 700.0;  // px past the finish, at most
    static constexpr double MARGIN = 16.0;
    static constexpr double MAX_EXAGGERATION = 3.0;  // heights against the horizontal scale
    static constexpr double LINE_WIDTH = 4.0;
    static constexpr double MARK_WIDTH = 2.0;
    static constexpr double FINISH_WIDTH = 3.0;
    static constexpr double CHECKPOINT_END_GAP = 0.4;  // of the spacing: no mark this close to the finish
    static constexpr Vec2 DEFAULT_SIZE{560.0, 190.0};

    TrackPreview();

    void set_track(const TrackData& track);

    const std::vector<Vec2>& points() const { return _points; }
    const std::vector<Color>& colors() const { return _colors; }
    const std::vector<double>& checkpoint_xs() const { return _cp_x; }
    double finish_x() const { return _finish_x; }

    // Where a world point lies in the control, for the size it has now.
    Vec2 to_local(Vec2 world) const;
    // The world x the drawing ends at.
    double drawn_end_x() const;

protected:
    void draw() override;

private:
    struct Mapping {
        double x0 = 0.0;
        double sx = 1.0;
        double sy = 1.0;
        double mid_y = 0.0;
    };
    Mapping _mapping() const;

    std::vector<Vec2> _points;
    std::vector<Color> _colors;
    std::vector<double> _cp_x;
    double _finish_x = 0.0;
};

}  // namespace zk
