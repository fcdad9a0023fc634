// The front life of the sea: the backdrop seen from under water, with a darkening veil, slanted
// light shafts, four schools of fish, a turtle, a manta ray, drifting plankton and rising
// bubbles. A fixed function of the clock, the camera point and each element's index.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace zk {

class CanvasItem;

class UnderwaterScene {
public:
    UnderwaterScene() = delete;

    // The whole scene onto surface, size px, for the camera point at time t (s).
    static void paint(CanvasItem& surface, Vec2 size, Vec2 camera, double t);

    // The shapes, each at a centre p with a size s in px; shape points are in units of s.
    static void fish(CanvasItem& surface, Vec2 p, double s, double direction, double tail_phase, const Color& c);
    static void turtle(CanvasItem& surface, Vec2 p, double s, double t);
    static void manta(CanvasItem& surface, Vec2 p, double s, double t);
    static void bubble(CanvasItem& surface, Vec2 p, double r, double alpha);

    // Bubble k of column v at time t: where it is in its rise (0 at the bottom, toward 1 at the
    // top), its height on a surface h px tall, its radius and alpha.
    struct BubbleState {
        double u = 0.0;
        double y = 0.0;
        double radius = 0.0;
        double alpha = 0.0;
    };
    static BubbleState column_bubble(int v, int k, double t, double h);

private:
    static void _veil(CanvasItem& surface, Vec2 size);
    static void _shafts(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
    static void _schools(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
    static void _plankton(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
    static void _bubbles(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
};

}  // namespace zk
