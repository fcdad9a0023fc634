// What each Box2D fixture carries back to the engine: its body and, for a one-way rectangle, the
// top face in the body's frame. For the physics code only.
#pragma once

#include "engine/math/Vec2.h"

namespace zk {

class PhysicsBody2D;

struct FixtureTag2D {
    PhysicsBody2D* body = nullptr;
    bool one_way = false;
    Vec2 up{0.0, -1.0};   // unit: the side it stops things from
    Vec2 top;             // a point of the top face, metres
    double margin = 0.0;  // metres
};

}  // namespace zk
