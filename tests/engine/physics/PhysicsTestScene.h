// The smallest worlds the physics tests need: flat ground, a deck, a ball; layers as the game uses them.
#pragma once

#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/StaticBody2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zk::test {

constexpr std::uint32_t TERRAIN = 1;
constexpr std::uint32_t RAGDOLL = 8;
constexpr double TICK = 1.0 / 120.0;

class PhysicsTestScene {
public:
    // A left-to-right ground line at y, points every 20 px from x0 to x1.
    StaticBody2D* add_ground(double y = 0.0, double x0 = -2000.0, double x1 = 2000.0, std::string tag = "dirt") {
        std::vector<Vec2> points;
        for (double x = x0; x <= x1; x += 20.0) {
            points.push_back({x, y});
        }
        return add_static(Shape2D::polyline(std::move(points)), {}, std::move(tag));
    }
    StaticBody2D* add_static(Shape2D shape, Vec2 at = {}, std::string tag = "rock") {
        auto* body = tree.root()->make_child<StaticBody2D>("ground");
        body->set_collision_layer(TERRAIN);
        body->set_collision_mask(0);
        body->set_tag(std::move(tag));
        body->set_position(at);
        body->add_shape(std::move(shape));
        return body;
    }
    RigidBody2D* add_ball(Vec2 at, double radius = 11.0, Node* parent = nullptr) {
        auto* ball = (parent != nullptr ? parent : tree.root())->make_child<RigidBody2D>("ball");
        ball->set_collision_layer(RAGDOLL);
        ball->set_collision_mask(TERRAIN);
        ball->add_shape(Shape2D::circle(radius));
        ball->set_position(at);
        return ball;
    }
    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += TICK) {
            tree.physics_step(TICK);
        }
    }
    PhysicsWorld2D& world() { return PhysicsWorld2D::of(tree); }

    SceneTree tree;
};

}  // namespace zk::test
