// The common ground of the track objects that report the bike (gates and pickups): a trigger area
// on no layer that looks at the vehicles layer, counts only a Chassis (wheels share the layer),
// and the first one only until reset. A subclass may turn a chassis down (a gate whose report the
// race refused): it stays armed, asks again every physics step while that chassis stays inside,
// and counts a later entry. Animation runs only while a watched local rectangle is on screen;
// detection does not depend on it.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/math/Rect2.h"
#include "engine/physics/Area2D.h"

#include <memory>
#include <string>

namespace zk {

class Chassis;
class Font;
class OnScreenNotifier2D;
struct Shape2D;

class TrackTrigger : public Area2D {
public:
    // Back to waiting for a chassis. Subclasses extend it with their own state.
    virtual void reset();
    // A chassis has counted since the last reset.
    bool is_claimed() const { return _claimed; }
    // Per frame while on screen; off while the watched rectangle is off screen.
    bool is_animating() const { return is_process_enabled(); }

protected:
    TrackTrigger(std::string name, Rect2 watched);

    // Sets up detection with this one shape (also rebuilding one already built).
    void _set_trigger(const Shape2D& shape);
    // A chassis is inside and none has counted yet: true when this one counts. Called again each
    // physics step while a refused chassis stays inside.
    virtual bool _claim(Chassis& chassis) = 0;
    // Each frame while on screen.
    virtual void _animate(double delta) = 0;

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    void _offer(CollisionObject2D* body);
    void _try(Chassis& chassis);
    void _left(CollisionObject2D* body);

    OnScreenNotifier2D* _notifier = nullptr;
    NodeRef<Chassis> _refused;  // turned down and still inside
    bool _claimed = false;
};

}  // namespace zk
