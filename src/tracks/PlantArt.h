// The growing things of the roadside scenery: trees, bushes, cacti, reeds, flowers, bamboo,
// coral and kelp, each drawn in its prop's local frame from its variation value v (0..1).
// Static operations only; SceneryArt dispatches to them by kind id.
#pragma once

namespace zk {

class PropPen;

class PlantArt {
public:
    PlantArt() = delete;

    static void cactus(PropPen& pen, double v);
    static void shrub(PropPen& pen, double v);
    static void reeds(PropPen& pen, double v);
    static void tree(PropPen& pen, double v);
    static void flowers(PropPen& pen, double v);
    static void palm(PropPen& pen, double v);
    static void pine(PropPen& pen, double v);
    static void deadtree(PropPen& pen, double v);
    static void coral(PropPen& pen, double v);
    static void kelp(PropPen& pen, double v);
    static void autumntree(PropPen& pen, double v);
    static void cherry(PropPen& pen, double v);
    static void bamboo(PropPen& pen, double v);
    static void acacia(PropPen& pen, double v);
};

}  // namespace zk
