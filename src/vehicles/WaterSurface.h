// The surface of a body of water that the bike's effects can push: the track's pools stand
// above the bike in the layers, so the effects meet them through this and the node group.
#pragma once

#include <string_view>

namespace zk {

class WaterSurface {
public:
    // Every pool of a race joins this group of the scene tree.
    static constexpr std::string_view GROUP = "water_pool";

    virtual ~WaterSurface() = default;

    virtual bool contains_x(double x) const = 0;
    // A push of the surface at x, px per step of velocity; negative raises it.
    virtual void disturb(double x, double impulse) = 0;
    // A ring spreading on the surface from x.
    virtual void add_ripple(double x, double strength = 1.0) = 0;
};

}  // namespace zk
