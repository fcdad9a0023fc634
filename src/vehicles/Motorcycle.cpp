/*
 * Assembles a bike from chassis, wheels, physics and optional controller and visual, then runs its
 * life between riding and crashed. Each physics tick gathers dirt and, while active, asks the
 * crash detector for a reason; a reason leads to _crash, which throws the rider off as a ragdoll.
 * recover reverses that by remounting, teleporting and enabling the drive again. Impacts, hard
 * landings, crashes and dirt all feed the one _condition, which the ragdoll also points to. Except
 * for speed, the public calls after build do nothing until it has succeeded.
 */
#include "vehicles/Motorcycle.h"

#include "core/Log.h"
#include "data/TrackData.h"
#include "engine/math/MathUtil.h"
#include "vehicles/Chassis.h"
#include "vehicles/MotorcycleVisual.h"
#include "vehicles/RiderRagdoll.h"
#include "vehicles/VehicleController.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <utility>

namespace zk {

namespace {

constexpr const char* LOG_CONTEXT = "Motorcycle";

}  // namespace

// Both refusals come before any member changes, so a failed call leaves the bike as it was. Later
// steps use pointers made by earlier ones, so their order matters.
bool Motorcycle::build(std::shared_ptr<const VehicleData> data, const VehicleStats& stats, TerrainTable terrains,
                       const Transform2D& spawn_xform, bool local_player, bool with_visual) {
    if (data == nullptr) {
        Log::error("build without a bike record", LOG_CONTEXT);
        return false;
    }
    if (is_built()) {
        Log::error(Log::fmt("%s is built already", data->id.c_str()), LOG_CONTEXT);
        return false;
    }
    _data = std::move(data);
    _stats = stats;
    _rear_rest = BikeGeometry::rear_wheel_local(_stats, BikeGeometry::REST_COMPRESSION);
    _front_rest = BikeGeometry::front_wheel_local(_stats, BikeGeometry::REST_COMPRESSION);

    _chassis = make_child<Chassis>("Chassis");
    _chassis->setup(_stats);
    _chassis->set_global_transform(spawn_xform);

    _rear_wheel = make_child<Wheel>("RearWheel");
    _front_wheel = make_child<Wheel>("FrontWheel");
    for (auto [wheel, rest] : {std::pair{_rear_wheel, _rear_rest}, std::pair{_front_wheel, _front_rest}}) {
        wheel->setup(_stats.wheel_radius, _stats.wheel_mass, _stats.wheel_inertia());
        wheel->set_global_position(spawn_xform.xform(rest));
        wheel->touched_down.connect(this, [this](double speed) { _on_wheel_touched_down(speed); });
    }

    // The intent must be settled before the rig and physics receive it below. Without a local
    // player _intent keeps its earlier value, which is dereferenced and so must not be null.
    if (local_player) {
        _controller = make_child<VehicleController>("Controller");
        _intent = &_controller->intent;
    }

    _physics = make_child<VehiclePhysics>("Physics");
    _rig.setup(_stats, *_chassis, *_rear_wheel, *_front_wheel, *_intent);
    _rig.place(spawn_xform);
    // The physics gets addresses of this object's own members, so they have to stay in place while
    // it uses them.
    _physics->setup({&_stats, _chassis, _rear_wheel, _front_wheel, &_rear_susp, &_front_susp, _intent, &_rig},
                    std::move(terrains));

    _crash_detector.setup(*_chassis, *_rear_wheel, *_front_wheel);
    _chassis->impacted.connect(this, [this](double strength, Vec2 position) { _on_chassis_impact(strength, position); });

    if (with_visual) {
        _visual = make_child<MotorcycleVisual>("Visual");
        _visual->setup(*this);
        _visual->look = look;
    }
    return true;
}

void Motorcycle::apply_hazards(const TrackData& track) {
    if (!is_built()) {
        return;
    }
    // A wind_resist of 0.25 lets 75% of the track's wind through.
    _physics->wind = track.wind * (1.0 - _data->wind_resist);
    _physics->fuel_drain = track.fuel_drain * _data->fuel_economy;
    _physics->gravity_scale = track.gravity_scale;
    // Physics and rig each hold a gravity scale, and the two must be set together to agree.
    _rig.gravity_scale = track.gravity_scale;
    _physics->refuel();
}

// Does not check the state itself; physics_process calls it only while the bike is active. The
// signal goes out last, so listeners find the rider off and the drive disabled.
void Motorcycle::_crash(std::string_view reason) {
    if (!is_built()) {
        return;
    }
    _state = State::CRASHED;
    _condition.hit(CRASH_DAMAGE);
    // Comes before _dismount, which copies the chassis's angular velocity into the ragdoll's
    // launch.
    _rig.limit_spin(CRASH_SPIN_LIMIT);
    _dismount();
    _physics->drive_enabled = false;
    if (_controller != nullptr) {
        _controller->enabled = false;
    }
    crashed.emit(reason);
}

// Leaves _condition alone, so damage and dirt carry over. The state turns active only after
// teleport has cleared the crash timers.
void Motorcycle::recover(const Transform2D& xf) {
    if (!is_built()) {
        return;
    }
    _remount();
    teleport(xf);
    _state = State::ACTIVE;
    _physics->drive_enabled = true;
    if (_controller != nullptr) {
        _controller->enabled = true;
    }
    respawned.emit();
}

// Moves the bike without changing its state or bringing back a thrown rider; recover does that.
void Motorcycle::teleport(const Transform2D& xf) {
    if (!is_built()) {
        return;
    }
    _rear_wheel->reset_state();
    _front_wheel->reset_state();
    _chassis->reset_state();
    _rig.place(xf);
    _physics->reset_state();
    // Time gathered before the jump must not count after it: 2.4 s of flipped time would leave
    // only 0.1 s to the limit if the bike were still judged flipped.
    _crash_detector.reset();
}

void Motorcycle::set_drive_enabled(bool enabled) {
    if (is_built()) {
        _physics->drive_enabled = enabled;
    }
}

void Motorcycle::coast_to_stop() {
    if (is_built()) {
        _physics->drive_enabled = false;
        _physics->coasting = true;
    }
}

double Motorcycle::speed() const {
    return _chassis != nullptr ? _chassis->linear_velocity.length() : 0.0;
}

void Motorcycle::physics_process(double delta) {
    if (!is_built()) {
        return;
    }
    // Runs in the crashed state too, so a sliding bike still gets dirty.
    _update_dirt(delta);
    if (_state == State::ACTIVE) {
        const std::string_view reason = _crash_detector.update(delta);
        if (!reason.empty()) {
            _crash(reason);
        }
    }
}

// Needs a visual, since the ragdoll's starting pose comes from it. An existing ragdoll blocks a
// second one.
void Motorcycle::_dismount() {
    if (_visual == nullptr || _ragdoll) {
        return;
    }
    const Vec2 v = _chassis->linear_velocity;
    const double heading = v.x >= 0.0 ? 1.0 : -1.0;
    const Vec2 world_up{0.0, -1.0};
    // Blends world up with the bike's own up: EJECT_TILT 0 would throw the rider straight up, 1
    // along the bike's axis.
    const Vec2 up = (world_up * (1.0 - EJECT_TILT) + world_up.rotated(_chassis->rotation()) * EJECT_TILT).normalized();
    const double speed = v.length();
    const Vec2 eject = Vec2{heading * speed * EJECT_FORWARD, 0.0} +
                       up * clampd(EJECT_UP * speed, EJECT_UP_MIN, EJECT_UP_MAX);

    RiderRagdoll::Launch launch;
    launch.cx = _chassis->global_transform();
    launch.lean = _visual->lean_value();
    launch.crouch = _visual->crouch_value();
    launch.velocity = v;
    launch.angular_velocity = _chassis->angular_velocity;
    launch.eject = eject;
    RiderRagdoll* ragdoll = RiderRagdoll::spawn(*this, _visual->look ? _visual->look : _data, launch);
    ragdoll->condition = &_condition;
    _ragdoll = ragdoll;
    // The ragdoll now stands for the rider, so the seated one is hidden and switched off in the
    // chassis until _remount restores both.
    _visual->rider_visible = false;
    _chassis->set_rider_enabled(false);
    rider_dismounted.emit(*ragdoll);
}

void Motorcycle::_remount() {
    if (RiderRagdoll* ragdoll = _ragdoll.get()) {
        ragdoll->queue_free();
    }
    // queue_free deletes later, so the handle is cleared at once; otherwise a new crash could find
    // it set and skip the ragdoll.
    _ragdoll = nullptr;
    if (_visual != nullptr) {
        _visual->rider_visible = true;
    }
    _chassis->set_rider_enabled(true);
}

void Motorcycle::_on_chassis_impact(double strength, Vec2 position) {
    // Damage starts at 0 at the threshold and grows linearly: half a span above it gives 0.5,
    // unless IMPACT_DAMAGE_MAX is lower.
    _condition.hit(clampd((strength - Chassis::IMPACT_THRESHOLD) / IMPACT_DAMAGE_SPAN, 0.0, IMPACT_DAMAGE_MAX));
    impact_hit.emit(strength, position);
}

void Motorcycle::_on_wheel_touched_down(double speed) {
    if (speed > HARD_LANDING_SPEED) {
        // A quarter of the span above the limit adds 0.25. Softer landings do no damage but still
        // emit the signal.
        _condition.hit((speed - HARD_LANDING_SPEED) / HARD_LANDING_SPAN);
    }
    touched_down.emit(speed);
}

void Motorcycle::_update_dirt(double delta) {
    const double v = speed();
    if (v < DIRT_MIN_SPEED) {
        return;
    }
    const double gain = _dirt_gain(*_rear_wheel) + _dirt_gain(*_front_wheel);
    if (gain > 0.0) {
        // Both wheels add up, and scaling by delta makes the gain a rate per second. Half of
        // DIRT_FULL_SPEED gives factor 0.5, if the cap allows it.
        _condition.add_dirt(gain * std::min(v / DIRT_FULL_SPEED, DIRT_SPEED_FACTOR_MAX) * delta);
    }
}

double Motorcycle::_dirt_gain(const Wheel& wheel) const {
    // Water is tested first, so a deep enough wheel counts as wet even when it touches mud. In
    // shallower water the terrain decides.
    if (wheel.in_water && wheel.submerge > WATER_DIRT_SUBMERGE) {
        return WATER_DIRT;
    }
    if (!wheel.grounded) {
        return 0.0;
    }
    if (wheel.terrain_id == "mud") return MUD_DIRT;
    if (wheel.terrain_id == "sand") return SAND_DIRT;
    if (wheel.terrain_id == "dirt") return DIRT_DIRT;
    return 0.0;
}

}  // namespace zk
