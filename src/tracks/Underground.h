// What lies buried in the earth of one decoration cell of a terrain chunk: a scatter of objects
// by the track's style (stones, bones and skulls, ice, glowing crystals, lava, craters, rubble,
// shells), now and then a cave, and pebbles just under the surface. Each cell has its own
// repeatable sequence from the sine hash seeded by its first x. Drawn once.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <span>
#include <string>
#include <vector>

namespace zk {

class Underground : public Node2D {
public:
    static constexpr double MIN_DEPTH = 46.0;   // px below the surface of the main objects
    static constexpr double MAX_DEPTH = 300.0;
    static constexpr double SLOT = 170.0;       // px of cell per main object
    static constexpr const char* DEFAULT_STYLE = "stones";

    explicit Underground(std::string name = "Underground") : Node2D(std::move(name)) {}

    // The cell's points (x not decreasing), the style and the earth's fill colour.
    void generate(std::span<const Vec2> points, std::string style, const Color& fill);

    // The cell's hash: the positive fraction of sin(i·12.9898 + salt·78.233 + x0·0.37)·43758.5453.
    double _r(int i, double salt) const;

    const std::string& style() const { return _style; }

protected:
    void draw() override;

private:
    double _surface(double x) const;
    // 12 points round centre, each radius nudged by the hash of seed.
    std::vector<Vec2> _outline(Vec2 centre, double rx, double ry, int seed, double wobble = 0.16) const;
    // Filled and outlined: as given, or rounded through its points (shading from top to bottom).
    void _shape(std::span<const Vec2> outline, const Color& fill, double width);
    void _round(std::span<const Vec2> outline, const Color& fill, double width);
    void _round(std::span<const Vec2> outline, const Color& top, const Color& bottom, double width);
    void _fill_round(std::span<const Vec2> outline, const Color& fill);

    void _draw_cave(double xs, double span);
    void _draw_ice_cave(Vec2 c, double rx, double ry);
    void _draw_object(Vec2 p, double size, int i);
    void _stone(Vec2 p, double size, int i);
    void _bone(Vec2 p, double size, int i);
    void _crystals(Vec2 p, double size, int i, const Color& col);
    void _ice(Vec2 p, double size, int i);
    void _lava(Vec2 p, double size, int i);
    void _crater(Vec2 p, double size, int i);
    void _rubble(Vec2 p, double size, int i);
    void _shell(Vec2 p, double size, int i);

    std::vector<Vec2> _points;
    std::string _style = DEFAULT_STYLE;
    Color _fill{0.5, 0.3, 0.2};
    double _x0 = 0.0;
};

}  // namespace zk
