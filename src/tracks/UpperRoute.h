// A flat raised deck above the ground line: a steel shortcut deck reached by a jump from a
// kicker, or a rope bridge across a dip level with its entry. The track's ride surface lets a
// wheel coming from above ride its top from x0 to x1 and a straight exit ramp down to the
// ground over the next EXIT_RUN px; its one-way collision serves the thrown rider and the
// stain rays, never the bike's wheels.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/physics/StaticBody2D.h"

#include <span>
#include <string>
#include <vector>

namespace zk {

class UpperRoute : public StaticBody2D {
public:
    static constexpr double THICKNESS = 16.0;
    static constexpr double POST_GAP = 220.0;  // between the steel deck's posts
    static constexpr double EXIT_RUN = 520.0;  // horizontal length of the exit ramp past x1
    static constexpr double ONE_WAY_MARGIN = 8.0;
    static constexpr double MIN_EXIT_DROP = 40.0;  // a smaller drop to the ground gets no ramp
    static constexpr int DRAW_LAYER = 2;
    static constexpr const char* SURFACE_TAG = "rock";

    explicit UpperRoute(std::string name = "UpperRoute") : StaticBody2D(std::move(name)) {}

    // y is the deck's top. The ground points are the whole track's profile; the deck keeps
    // what it stands over. Without visuals it has its body and fields but draws nothing.
    void build(double deck_x0, double deck_x1, double y, std::span<const Vec2> ground_points, bool with_visual = true);

    // Ground at x1 + EXIT_RUN below the deck's top; positive when the ground there is lower.
    double exit_drop() const { return _exit_drop; }
    bool has_exit_ramp() const { return _exit_drop >= MIN_EXIT_DROP; }

    bool rope = false;  // set before build: a rope bridge instead of a steel deck
    double x0 = 0.0;
    double x1 = 0.0;
    double top_y = 0.0;

protected:
    void draw() override;

private:
    // Ground height at a world x, in the deck's frame.
    double _ground_local(double world_x) const;
    void _draw_steel();
    void _draw_rope_bridge();

    std::vector<Vec2> _points;
    double _exit_drop = 0.0;
    bool _with_visual = true;
};

}  // namespace zk
