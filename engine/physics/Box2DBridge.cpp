/*
 * Turns one engine shape into Box2D fixtures on a body. The shape is first outlined in pixels with
 * the body's scale applied, then checked, and only then converted to metres and attached, so a
 * refused shape leaves the body as it was. The fixtures of one shape share the caller's
 * definition, including its user data.
 */
#include "engine/physics/Box2DBridge.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/ShapeOverlap2D.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <vector>

namespace zk::box2d {

namespace {

// Box2D merges or rejects points closer than its slop (0.25 px at our scale); stay clear of it.
constexpr double MIN_POINT_GAP = 0.5;  // px

// Applied after the shape's own rotation and offset, so it stretches along the body's axes and not
// the shape's.
Transform2D scaling(Vec2 scale) { return {Vec2{scale.x, 0.0}, Vec2{0.0, scale.y}, Vec2{}}; }

// This has to run before the size checks: a comparison with NaN is false, so a NaN distance would
// pass a "less than the gap" test.
bool all_finite(const std::vector<Vec2>& points, double radius) {
    for (const Vec2 p : points) {
        if (!is_finite(p.x) || !is_finite(p.y)) {
            return false;
        }
    }
    return is_finite(radius);
}

void add(b2Body& body, const b2Shape& shape, const b2FixtureDef& def) {
    b2FixtureDef with_shape = def;
    with_shape.shape = &shape;
    // CreateFixture clones the shape, which is why callers can pass one that lives on their stack.
    body.CreateFixture(&with_shape);
}

void add_circle(b2Body& body, Vec2 centre, double radius, const b2FixtureDef& def) {
    b2CircleShape circle;
    circle.m_p = metres(centre);
    circle.m_radius = metres(radius);
    add(body, circle, def);
}

// Consecutive points closer than the gap dropped, so Box2D takes the chain.
std::vector<Vec2> spaced(const std::vector<Vec2>& points) {
    std::vector<Vec2> kept;
    kept.reserve(points.size());
    for (const Vec2 p : points) {
        // Measured from the last point kept, not the last one seen: with x at 0, 0.3 and 0.6, 0.3
        // is dropped and 0.6 stays.
        if (kept.empty() || kept.back().distance_to(p) >= MIN_POINT_GAP) {
            kept.push_back(p);
        }
    }
    return kept;
}

bool add_chain(b2Body& body, const std::vector<Vec2>& points, const b2FixtureDef& def, const char*& error) {
    const std::vector<Vec2> kept = spaced(points);
    if (kept.size() < 2) {
        error = "a polyline needs two points apart";
        return false;
    }
    std::vector<b2Vec2> vertices;
    vertices.reserve(kept.size());
    for (const Vec2 p : kept) {
        vertices.push_back(metres(p));
    }
    // The ghost ends continue the first and last segments straight on.
    const b2Vec2 before = 2.0f * vertices.front() - vertices[1];
    // For a chain from x 0 to x 2 the ghosts lie at -2 and 4. Box2D 2.4 chains collide on one
    // side, chosen by the order of the points, so reversing them turns the solid side over.
    const b2Vec2 after = 2.0f * vertices.back() - vertices[vertices.size() - 2];
    b2ChainShape chain;
    chain.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), before, after);
    add(body, chain, def);
    return true;
}

bool add_rect(b2Body& body, const std::vector<Vec2>& corners, const b2FixtureDef& def, const char*& error) {
    // Corners run round the rectangle, so these two distances are its two side lengths.
    if (corners[0].distance_to(corners[1]) < MIN_POINT_GAP || corners[1].distance_to(corners[2]) < MIN_POINT_GAP) {
        error = "a rectangle needs a size";
        return false;
    }
    b2Vec2 vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = metres(corners[static_cast<std::size_t>(i)]);
    }
    b2PolygonShape box;
    // Set builds the convex hull itself, so corners mirrored by a negative scale still make a
    // proper box.
    box.Set(vertices, 4);
    add(body, box, def);
    return true;
}

// A core of one point is just a circle. Otherwise three fixtures are made, and one neighbour may
// touch several of them; ContactTracker2D counts those contacts per body, so they make one touch.
bool add_capsule(b2Body& body, const std::vector<Vec2>& core, double radius, const b2FixtureDef& def) {
    // Box2D 2.4 has no capsule: two caps and the box between them.
    add_circle(body, core.front(), radius, def);
    if (core.size() < 2) {
        return true;
    }
    add_circle(body, core.back(), radius, def);
    const Vec2 axis = core.back() - core.front();
    b2PolygonShape box;
    // SetAsBox takes half sizes: a core 20 px long with radius 5 gives 10 by 5, centred between
    // the caps and turned along the core.
    box.SetAsBox(metres(0.5 * axis.length()), metres(radius), metres((core.front() + core.back()) * 0.5),
                 static_cast<float>(axis.angle()));
    add(body, box, def);
    return true;
}

}  // namespace

bool add_fixtures(b2Body& body, const Shape2D& shape, Vec2 scale, const b2FixtureDef& def, const char*& error) {
    std::vector<Vec2> points;
    double radius = 0.0;
    outline_shape(shape, scaling(scale), points, radius);
    if (!all_finite(points, radius)) {
        error = "a number is not finite";
        return false;
    }
    switch (shape.kind) {
    case Shape2D::Kind::CIRCLE:
    case Shape2D::Kind::CAPSULE:
        // The diameter must reach the point gap, so the smallest radius taken is 0.25 px.
        if (radius < 0.5 * MIN_POINT_GAP) {
            error = "a round shape needs a radius";
            return false;
        }
        // add_circle returns nothing, so the comma supplies the true.
        return shape.kind == Shape2D::Kind::CIRCLE ? (add_circle(body, points[0], radius, def), true)
                                                    : add_capsule(body, points, radius, def);
    case Shape2D::Kind::RECT:
        return add_rect(body, points, def, error);
    case Shape2D::Kind::SEGMENT: {
        if (points.size() != 2 || points[0].distance_to(points[1]) < MIN_POINT_GAP) {
            error = "a segment needs two points apart";
            return false;
        }
        b2EdgeShape edge;
        // Unlike the chain, a lone segment stops bodies from both sides.
        edge.SetTwoSided(metres(points[0]), metres(points[1]));
        add(body, edge, def);
        return true;
    }
    case Shape2D::Kind::POLYLINE:
        return add_chain(body, points, def, error);
    case Shape2D::Kind::POLYGON:
        error = "polygons are for trigger areas only";
        return false;
    }
    return false;
}

// The face lies on the shape's local negative y side. A rectangle 20 px high at the origin,
// unturned and unscaled, has its face at (0, -10), so up is (0, -1). Only top is converted to
// metres, since up is a plain direction.
void one_way_face(const Shape2D& shape, Vec2 scale, Vec2& up, Vec2& top) {
    const Transform2D placed = scaling(scale) * Transform2D::from(shape.rotation, shape.offset);
    const Vec2 centre = placed.xform({});
    const Vec2 face = placed.xform({0.0, -0.5 * shape.size.y});
    up = (face - centre).normalized();
    top = face / PPM;
}

}  // namespace zk::box2d
