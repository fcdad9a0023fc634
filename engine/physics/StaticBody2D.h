// Ground that never moves by itself, in its tree's Box2D world. Its shapes:
// - polylines: smooth chains of segments with no thickness (nothing catches on their inner
//   corners), solid on the left of their direction on screen: a ground line drawn left to right
//   stops what comes from above and lets through what comes from below. Rays hit both sides;
// - segments: solid on both sides;
// - rectangles, also one-way (Shape2D::one_way_rect), circles and capsules.
// Polygons are for trigger areas only; such a shape is skipped with an error.
#pragma once

#include "engine/physics/PhysicsBody2D.h"

namespace zk {

class StaticBody2D : public PhysicsBody2D {
public:
    explicit StaticBody2D(std::string name = "StaticBody2D") : PhysicsBody2D(std::move(name), false) {}
};

}  // namespace zk
