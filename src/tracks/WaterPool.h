// The visible water of one puddle: a translucent body filling the dip from its left rim to its
// right end, with a living surface of damped spring columns stepped at a fixed 60 Hz, slow waves,
// light shafts, motes, foam, glints and ripple rings. Animates only while on screen. The bike's
// buoyancy and drag use the geometry's flat level, never these waves.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"
#include "vehicles/WaterSurface.h"

#include <span>
#include <string>
#include <vector>

namespace zk {

class WaterPool : public Node2D, public WaterSurface {
public:
    static constexpr double COLUMN = 10.0;       // width of a surface column, px
    static constexpr double STEP = 1.0 / 60.0;   // s, fixed simulation step
    static constexpr double SPRING = 0.022;      // pull back to the rest level, per step
    static constexpr double DAMPING = 0.034;     // velocity damping per step
    static constexpr double SPREAD = 0.2;        // share of a height difference passed on per pass
    static constexpr double MAX_HEIGHT = 16.0;   // px a column may move from the rest level
    static constexpr int MAX_STEPS = 4;          // per frame; the rest waits in the accumulator
    static constexpr int MAX_RIPPLES = 8;
    static constexpr double RIPPLE_LIFE = 1.4;   // s
    static constexpr double MIN_DEPTH = 20.0;    // px, the least depth the drawing assumes
    static constexpr int DRAW_LAYER = 11;        // in front of the bike, behind the tunnel slab

    struct Ripple {
        double x = 0.0;
        double age = 0.0;  // s
        double s = 1.0;    // strength
    };

    explicit WaterPool(std::string name = "WaterPool") : Node2D(std::move(name)) {}

    // Once: the pool from x0 to x1 at rest level level_y over the track's profile. Joins the
    // group, starts still and watches for the screen.
    void build(double x0, double x1, double level_y, std::span<const Vec2> points, const Color& color);

    bool contains_x(double x) const override { return _x0 <= x && x <= _x1; }
    // Centred on the nearest inner column; a pool too narrow to have one ignores it.
    void disturb(double x, double impulse) override;
    void add_ripple(double x, double strength = 1.0) override;

    // The column height under x (px, positive lowers the surface), linear between columns.
    double height(double x) const;
    // The drawn surface at x: the rest level, the columns and two slow waves.
    double surface_y(double x) const;
    double depth() const;

    double x0() const { return _x0; }
    double x1() const { return _x1; }
    double level_y() const { return _level_y; }
    double time() const { return _t; }
    const std::vector<float>& heights() const { return _h; }
    const std::vector<float>& velocities() const { return _v; }
    const std::vector<Ripple>& ripples() const { return _ripples; }

protected:
    void process(double delta) override;
    void draw() override;

private:
    void _step();
    void _spread_pass();
    void _draw_body(std::span<const Vec2> top);
    void _draw_light(double depth);
    void _draw_surface(std::span<const Vec2> top);
    void _draw_sparkle(std::span<const Vec2> top);
    double _ground_at(double x) const;

    double _x0 = 0.0;
    double _x1 = 0.0;
    double _level_y = 0.0;
    Color _color;
    std::vector<Vec2> _profile;  // the track's points over the pool, for the ground under it
    std::vector<Vec2> _ground;   // the profile's points with x0 <= x <= x1
    double _t = 0.0;
    double _accumulator = 0.0;
    std::vector<float> _h;
    std::vector<float> _v;
    std::vector<float> _left;   // a spreading pass's shares, kept to step without allocating
    std::vector<float> _right;
    std::vector<Vec2> _columns;  // drawing columns: x and the ground under it
    std::vector<Ripple> _ripples;
    // Reused by every redraw.
    std::vector<Vec2> _top;
    std::vector<Vec2> _line;
    std::vector<Vec2> _below;
};

}  // namespace zk
