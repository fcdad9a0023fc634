/*
 * Carries a pickup from waiting to taken and back again on reset. While it is untaken, _animate
 * advances the phase and asks for a redraw; a claim hides the node, stops detection, leaves the
 * effect and then emits the index. The effect nodes become children of the parent, so they show
 * although the pickup itself is hidden.
 */
#include "tracks/Pickup.h"

#include "engine/os/OS.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Particles2D.h"
#include "tracks/PickupPopup.h"
#include "vehicles/VehicleEffects.h"

#include <memory>

namespace zk {

// kind is kept by reference, so it must outlive the pickup.
Pickup::Pickup(std::string name, const Kind& kind) : TrackTrigger(std::move(name), kind.watched), _kind(kind) {
    set_z_index(Z_INDEX);
}

void Pickup::build(int index, Vec2 position) {
    _index = index;
    // Spreads the start phases: with a step of 0.5, index 3 starts at 1.5.
    _phase = _kind.phase_step * index;
    set_position(position);
    _set_trigger(Shape2D::circle(_kind.trigger_radius));
    queue_redraw();
}

void Pickup::reset() {
    TrackTrigger::reset();
    show();
    set_monitoring(true);
}

bool Pickup::_claim(Chassis& /*chassis*/) {
    hide();
    set_monitoring(false);
    _spawn_effect();
    collected.emit(_index);
    return true;
}

void Pickup::_animate(double delta) {
    if (taken()) {
        return;
    }
    _phase += _kind.phase_speed * delta;
    queue_redraw();
}

void Pickup::_spawn_effect() {
    Node* host = parent();
    if (host == nullptr || OS::headless()) {
        return;
    }
    const Effect effect = _effect();

    auto sparks = std::make_unique<Particles2D>(name() + "Sparks");
    sparks->set_position(position());
    sparks->set_z_index(SPARKS_Z_INDEX);
    ParticleSettings& s = sparks->settings();
    s.amount = effect.spark_count;
    s.lifetime = effect.spark_life;
    s.spread = 180.0;  // every direction
    s.speed_min = effect.speed_min;
    s.speed_max = effect.speed_max;
    s.gravity = {0.0, effect.gravity};
    s.scale_min = effect.scale_min;
    s.scale_max = effect.scale_max;
    s.texture = VehicleEffects::puff_texture();
    s.color = effect.spark_color;
    s.color_ramp = std::make_shared<Gradient>(Gradient{{0.0, Color{1.0, 1.0, 1.0, 1.0}}, {1.0, effect.spark_fade_to}});
    s.one_shot = true;
    s.explosiveness = 1.0;  // all at once
    // The plain pointer is taken before the move empties sparks, because the node is still needed
    // after the parent owns it.
    Particles2D* spawned = sparks.get();
    spawned->finished.connect(spawned, [spawned] { spawned->queue_free(); });
    host->add_child(std::move(sparks));
    spawned->restart();

    auto text = std::make_unique<PickupPopup>(effect, position());
    text->set_z_index(TEXT_Z_INDEX);
    host->add_child(std::move(text));
}

}  // namespace zk
