// Steel blades on a rail along the deep floor of an abyss. Drawing only: the track's spike test
// does the hurting, and reads MIN_DEPTH_FRACTION to know which part of the floor is spiked.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <span>
#include <string>
#include <vector>

namespace zk {

class SpikeField : public Node2D {
public:
    static constexpr double STEP = 30.0;  // px between blade positions
    // Floor at least this share of the abyss depth below the rim carries blades.
    static constexpr double MIN_DEPTH_FRACTION = 0.45;
    static constexpr int DRAW_LAYER = 5;

    struct Blade {
        Vec2 base;    // 3 px into the ground
        Vec2 normal;  // unit, up out of the ground
        double h = 0.0;     // length, px
        double w = 0.0;     // half width of the foot, px
        double lean = 0.0;  // radians, positive tips toward +x
        bool blood = false;
    };

    explicit SpikeField(std::string name = "SpikeField") : Node2D(std::move(name)) {}

    // rim_y is the ground just before the abyss, depth the valley's dip (px).
    void build(std::span<const Vec2> points, double x0, double x1, double rim_y, double depth);

    // In step order; the rail joins their bases.
    const std::vector<Blade>& blades() const { return _blades; }

protected:
    void draw() override;

private:
    void _draw_blade(const Blade& blade);

    std::vector<Blade> _blades;
};

}  // namespace zk
