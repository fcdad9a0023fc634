// How the physics nodes meet Box2D: pixels to metres and back, and the fixtures made from a
// body's shapes. For the physics code only.
#pragma once

#include "engine/physics/PhysicsBody2D.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

namespace zk::box2d {

constexpr double PPM = PhysicsWorld2D::PIXELS_PER_METRE;

inline float metres(double px) { return static_cast<float>(px / PPM); }
inline double pixels(float m) { return static_cast<double>(m) * PPM; }
inline b2Vec2 metres(Vec2 px) { return {metres(px.x), metres(px.y)}; }
inline Vec2 pixels(b2Vec2 m) { return {pixels(m.x), pixels(m.y)}; }
// Inertia and torque carry px²; impulses and forces px.
inline float per_square_metre(double value) { return static_cast<float>(value / (PPM * PPM)); }

}  // namespace zk::box2d

namespace zk::box2d {

// Adds the fixtures of one shape, placed in the body's frame after scaling by scale, all made
// from def. False, with error set and nothing added, for a shape Box2D cannot take: a polygon,
// one without size, or one with points not finite or too close together.
bool add_fixtures(b2Body& body, const Shape2D& shape, Vec2 scale, const b2FixtureDef& def, const char*& error);

// The top face of a one-way rectangle in the body's frame: its outward unit normal and a point
// of it in metres.
void one_way_face(const Shape2D& shape, Vec2 scale, Vec2& up, Vec2& top);

}  // namespace zk::box2d
