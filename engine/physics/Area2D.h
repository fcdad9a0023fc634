// A trigger area: reports the kinematic bodies on its mask's layers that come to overlap its
// shapes (touching counts) and those that leave. Each physics step ends by testing where the
// bodies stand then, so a teleport counts like a move, while a body that passes clean over an
// area between two steps is not seen: a bike moves well under a gate's width per step, and a
// respawn behind a gate must not count as passing it. Reports follow the step, areas in the
// order they were created and each area's bodies in theirs, so two gates at one x report in
// build order. An area or a body leaving the tree is forgotten without a report.
#pragma once

#include "engine/core/Signal.h"
#include "engine/physics/CollisionObject2D.h"
#include "engine/physics/ShapeOverlap2D.h"

#include <vector>

namespace zk {

class KinematicBody2D;
class TriggerSpace2D;

class Area2D : public CollisionObject2D {
public:
    explicit Area2D(std::string name = "Area2D") : CollisionObject2D(std::move(name)) {}

    // On by default. Inside a tree a switch takes effect at the end of the physics step (the next
    // one when asked between steps), since it may not change while the step reports; the last
    // call before then wins. Switching off forgets the bodies inside without reporting them;
    // switching on reports those already inside as entering at the next step.
    void set_monitoring(bool on);
    // The switch as asked for, even while its change is pending.
    bool is_monitoring() const { return _monitoring_wanted; }

    Signal<CollisionObject2D*> body_entered;
    Signal<CollisionObject2D*> body_exited;

private:
    friend class TriggerSpace2D;

    // What its shapes were last placed from: areas mostly stand still, so most steps reuse them.
    struct PlacedFrom {
        Transform2D parent;
        Vec2 position;
        double rotation = 0.0;
        Vec2 scale;
        bool valid = false;

        bool operator==(const PlacedFrom&) const = default;
    };

    void _enter_world() override;
    void _exit_world() override;
    void _shapes_changed() override { _placed_from.valid = false; }

    TriggerSpace2D* _space = nullptr;
    bool _monitoring = true;
    bool _monitoring_wanted = true;
    bool _monitoring_queued = false;
    // The bodies inside after the last step, in their creation order.
    std::vector<KinematicBody2D*> _inside;
    PlacedFrom _placed_from;
    std::vector<PlacedShape> _placed_shapes;
    std::vector<Vec2> _placed_points;
    Aabb2 _placed_box;
};

}  // namespace zk
