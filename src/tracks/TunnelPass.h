// A rock slab over a stretch where the track dips below its entry height: the static queries
// give the slab's top, its underside (the ceiling) and the headroom under it, which the track's
// ceiling test uses; the node draws the tunnel: back wall with eyes and lamp light, the slab
// with its stones, strata and crust, the rough roof, things hanging from it by style, floor
// stones, and an animated layer of flickering lamps, mist and drips. The slab has no collision.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <span>
#include <string>
#include <vector>

namespace zk {

class CanvasItem;

class TunnelPass : public Node2D {
public:
    static constexpr double THICK = 230.0;     // slab thickness, px
    static constexpr double LAMP_GAP = 560.0;  // px between lamps
    static constexpr double STEP = 20.0;       // sampling step of the drawing, px
    static constexpr double BLEND = 500.0;     // px over which the slab leaves and rejoins the ground
    static constexpr int DRAW_LAYER = 12;      // in front of the bike and the water
    static constexpr int BACK_LAYER = -1;      // absolute: behind the terrain's earth body
    // The drawing is cut into slices this long so that the renderer skips the unseen ones.
    static constexpr double SECTION_LENGTH = 1600.0;

    // The slab's top: near the entry height inside, joining the ground over BLEND at each end,
    // never below the ground.
    static double surface_y(std::span<const Vec2> points, double x, double x0, double x1);
    // The slab's underside.
    static double ceiling_y(std::span<const Vec2> points, double x, double x0, double x1);
    // Clear height between ceiling and ground; 0 at and outside the ends.
    static double headroom(std::span<const Vec2> points, double x, double x0, double x1);

    explicit TunnelPass(std::string name = "TunnelPass") : Node2D(std::move(name)) {}

    // Keeps the profile over x0..x1 and draws everything once; the lamps then animate.
    void build(std::span<const Vec2> points, double x0, double x1, const Color& rock_color,
               const Color& crust_color);

    double x0() const { return _x0; }
    double x1() const { return _x1; }
    double time() const { return _time; }  // s of animation

    Color rock{0.36, 0.26, 0.2};
    Color crust{0.7, 0.35, 0.2};
    std::string style = "stones";  // what hangs from the roof

protected:
    void process(double delta) override;

private:
    struct Sample {
        double x = 0.0;
        double ground = 0.0;
        double top = 0.0;
        double roof = 0.0;  // the ceiling, clamped to the ground
        double headroom = 0.0;
    };
    // Consecutive samples passing a test, first and last index.
    struct Run {
        std::size_t first = 0;
        std::size_t last = 0;
    };

    Sample _sample_at(double x) const;
    std::vector<Run> _runs(bool (*test)(const Sample&)) const;
    static constexpr std::size_t NO_SAMPLE = static_cast<std::size_t>(-1);

    // The part of each run inside a slice's samples, kept when it holds two samples or more,
    // with the index of the sample after it when the run goes on into the next slice.
    template <class Each>
    void _each_run_in(const std::vector<Run>& runs, double x0, double x1, Each each) const;
    std::span<const Sample> _samples_of(const Run& run) const;

    void _draw_back(CanvasItem& c, double x0, double x1) const;
    void _draw_back_detail(CanvasItem& c, double x0, double x1) const;
    void _draw_slab_fill(CanvasItem& c, double x0, double x1) const;
    void _draw_slab_detail(CanvasItem& c, double x0, double x1) const;
    void _draw_embedded_stones(CanvasItem& c, double x0, double x1) const;
    void _draw_slab_lines(CanvasItem& c, double x0, double x1) const;
    void _draw_roof(CanvasItem& c, double x0, double x1) const;
    // A line along a run's part in a slice, going on into the next slice when the run does.
    std::vector<Vec2> _line_on(const Run& part, std::size_t next, double (*y)(const Sample&)) const;
    void _draw_hanging(CanvasItem& c, Vec2 p, int n, double j) const;
    void _draw_lamps(CanvasItem& c, double x0, double x1) const;

    std::vector<Vec2> _points;  // the profile over the tunnel
    double _x0 = 0.0;
    double _x1 = 0.0;
    double _time = 0.0;
    std::vector<Sample> _samples;
    std::vector<Run> _slab_runs;     // where the slab is thicker than a hair
    std::vector<Run> _covered_runs;  // where there is room under it
    std::vector<Run> _mist_runs;     // where a rider fits under it
};

}  // namespace zk
