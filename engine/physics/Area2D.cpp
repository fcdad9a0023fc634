/*
 * Registers a trigger area as it joins the tree, removes it as it leaves, and defers monitoring
 * switches while it belongs to a space.
 */
#include "engine/physics/Area2D.h"

#include "engine/physics/PhysicsWorld2D.h"

namespace zk {

void Area2D::set_monitoring(bool on) {
    _monitoring_wanted = on;
    if (_space == nullptr) {
        _monitoring = on;
    } else if (!_monitoring_queued) {
        _monitoring_queued = true;
        _space->queue_monitoring(*this);
    }
}

void Area2D::_enter_world() {
    PhysicsWorld2D::of(*tree())._triggers.add_area(*this);
}

void Area2D::_exit_world() {
    if (_space != nullptr) {
        _space->remove_area(*this);
    }
}

}  // namespace zk
