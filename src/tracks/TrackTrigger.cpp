/*
 * Bodies that enter or leave the area reach _offer and _left through the signal lambdas, and
 * physics steps run only while a refused chassis is remembered, so that it can be offered again
 * until it counts, leaves or drops out of the tree.
 */
#include "tracks/TrackTrigger.h"

#include "core/PhysLayers.h"
#include "engine/physics/OnScreenNotifier2D.h"
#include "engine/text/Font.h"
#include "vehicles/Chassis.h"

namespace zk {

TrackTrigger::TrackTrigger(std::string name, Rect2 watched) : Area2D(std::move(name)) {
    set_collision_layer(0);
    set_collision_mask(PhysLayers::VEHICLES);
    set_process_enabled(false);
    set_physics_process_enabled(false);
    _notifier = make_child<OnScreenNotifier2D>("OnScreen", watched);
    _notifier->screen_entered.connect([this] { set_process_enabled(true); });
    _notifier->screen_exited.connect([this] { set_process_enabled(false); });
    body_entered.connect([this](CollisionObject2D* body) { _offer(body); });
    body_exited.connect([this](CollisionObject2D* body) { _left(body); });
}

// Leaves _refused and the physics steps alone: a chassis that counted and is still inside is not
// remembered, so it takes a new body_entered to count again.
void TrackTrigger::reset() {
    _claimed = false;
}

void TrackTrigger::_set_trigger(const Shape2D& shape) {
    clear_shapes();
    add_shape(shape);
}

void TrackTrigger::_offer(CollisionObject2D* body) {
    if (auto* chassis = dynamic_cast<Chassis*>(body); chassis != nullptr && !_claimed) {
        _try(*chassis);
    }
}

// Keeps three things in step: a claim forgets the chassis and stops the retries, a refusal stores
// it and starts them.
void TrackTrigger::_try(Chassis& chassis) {
    _claimed = _claim(chassis);
    _refused = _claimed ? nullptr : &chassis;
    set_physics_process_enabled(!_claimed);
}

void TrackTrigger::_left(CollisionObject2D* body) {
    // Another body leaving, such as a wheel, must not end the retries.
    if (body == _refused.get()) {
        _refused = nullptr;
        set_physics_process_enabled(false);
    }
}

void TrackTrigger::physics_process(double /*delta*/) {
    Chassis* chassis = _refused.get();
    if (_claimed || chassis == nullptr || !chassis->is_inside_tree() || !is_monitoring()) {
        _refused = nullptr;
        set_physics_process_enabled(false);
        return;
    }
    _try(*chassis);
}

void TrackTrigger::process(double delta) {
    _animate(delta);
}


}  // namespace zk
