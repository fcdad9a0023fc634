// A collision object in its tree's Box2D world: static ground or a rigid body. Whatever touches
// it meets its material as Box2D mixes two: friction by the square root of their product, bounce
// by the larger. The tag names what it is made of, for contact reports and ray hits.
//
// Box2D sees it as placed when its collision is built or moved: at the first physics step or
// ray query after it entered the tree, changed its shapes, or had its own position, rotation or
// scale set. Moving only a parent leaves it where it was.
#pragma once

#include "engine/physics/CollisionObject2D.h"
#include "engine/physics/FixtureTag2D.h"

#include <string>
#include <vector>

class b2Body;

namespace zk {

class PhysicsWorld2D;

class PhysicsBody2D : public CollisionObject2D {
public:
    // 1 by default. False and unchanged unless finite and not negative.
    double friction() const { return _friction; }
    bool set_friction(double friction);
    // 0 by default (no bounce). False and unchanged unless within 0..1.
    double bounce() const { return _bounce; }
    bool set_bounce(double bounce);

    const std::string& tag() const { return _tag; }
    void set_tag(std::string tag) { _tag = std::move(tag); }

    bool is_rigid() const { return _rigid; }

protected:
    PhysicsBody2D(std::string name, bool rigid) : CollisionObject2D(std::move(name)), _rigid(rigid) {}

    // Null while the body is not in a world.
    b2Body* _b2_body() const { return _body; }

private:
    friend class PhysicsWorld2D;
    friend class ContactTracker2D;

    void _enter_world() override;
    void _exit_world() override;
    void _shapes_changed() override { _shapes_dirty = true; }
    void _layers_changed() override { _layers_dirty = true; }
    void _apply_material();

    const bool _rigid;
    double _friction = 1.0;
    double _bounce = 0.0;
    std::string _tag;
    PhysicsWorld2D* _world = nullptr;
    b2Body* _body = nullptr;
    std::vector<FixtureTag2D> _fixture_tags;  // one per shape; fixtures point into it
    bool _shapes_dirty = true;
    bool _layers_dirty = false;
    // The node's own placement when Box2D last took it or set it, to see code moving it.
    Vec2 _placed_position;
    double _placed_rotation = 0.0;
    Vec2 _placed_scale{1.0, 1.0};
};

}  // namespace zk
