/*
 * Runs on two clocks. The physics step shifts the bike's pose into a pair of snapshots, and the
 * frame step eases the lean and asks for a redraw. Drawing then blends the pair at the engine's
 * fraction and hands the result to BikeArt, together with crouch, shadow, wear and the mud-tinted
 * record. The race camera can ask for the same blend, so it and the bike agree within a frame.
 * setup has to come first: without a bike nothing is drawn.
 */
#include "vehicles/MotorcycleVisual.h"

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "vehicles/BikeArt.h"
#include "vehicles/BikeDrawArgs.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Angles need lerp_angle: a wheel going from 3.1 to -3.1 rad turns on by about 0.08, where a plain
// lerp would spin it back through zero.
MotorcycleVisual::Snapshot blend(const MotorcycleVisual::Snapshot& a, const MotorcycleVisual::Snapshot& b,
                                 double f) {
    return {lerp(a.pos, b.pos, f),     lerp_angle(a.rot, b.rot, f),           lerp(a.rear, b.rear, f),
            lerp(a.front, b.front, f), lerp_angle(a.rear_rot, b.rear_rot, f), lerp_angle(a.front_rot, b.front_rot, f)};
}

// Rounds to the nearest step: dirt 0.12 is 2.4 steps and gives level 0.10. Equal step counts give
// the identical double, so tinted_look may compare levels with !=.
double snapped_mud_level(double dirt) {
    return std::round(dirt / MotorcycleVisual::MUD_STEP) * MotorcycleVisual::MUD_STEP;
}

}  // namespace

void MotorcycleVisual::setup(Motorcycle& moto) {
    _moto = &moto;
    set_z_index(DRAW_ORDER);
}

Vec2 MotorcycleVisual::render_position() const {
    return pose_at(Engine::physics_interpolation_fraction()).pos;
}

MotorcycleVisual::Snapshot MotorcycleVisual::pose_at(double f) const {
    // physics_process fills both snapshots together, so testing _current covers _previous too.
    if (interpolate && _current) {
        return blend(*_previous, *_current, f);
    }
    return _live().value_or(Snapshot{});
}

double MotorcycleVisual::crouch_value() const {
    if (_moto == nullptr) {
        return 0.0;
    }
    const double mean = 0.5 * (_moto->rear_susp().compression + _moto->front_susp().compression);
    // Compressions of 0.6 and 0.4 average 0.5 and give (0.5 - 0.3) * 2.6 = 0.52; the crouch is
    // full from a mean of about 0.68.
    return clampd((mean - CROUCH_FROM) * CROUCH_GAIN, 0.0, 1.0);
}

std::shared_ptr<const VehicleData> MotorcycleVisual::tinted_look() {
    if (_moto == nullptr) {
        return look;
    }
    const std::shared_ptr<const VehicleData>& base = look ? look : _moto->data();
    const double dirt = _moto->condition().dirt();
    if (base == nullptr || dirt < MUD_FROM) {
        return base;
    }
    const double level = snapped_mud_level(dirt);
    // The copy is remade when the level or the base record changes. Records are compared by
    // pointer, and _tint_base keeps the old one alive, so a new record can't turn up at the same
    // address and pass for it.
    if (_tinted == nullptr || level != _tint_level || base != _tint_base) {
        auto tinted = std::make_shared<VehicleData>(*base);
        tinted->color_primary = base->color_primary.lerp(MUD, MUD_PRIMARY * level);
        tinted->color_secondary = base->color_secondary.lerp(MUD, MUD_SECONDARY * level);
        tinted->color_rider = base->color_rider.lerp(MUD, MUD_RIDER * level);
        _tinted = std::move(tinted);
        _tint_base = base;
        _tint_level = level;
    }
    return _tinted;
}

void MotorcycleVisual::physics_process(double /*delta*/) {
    const std::optional<Snapshot> now = _live();
    if (!now) {
        return;
    }
    // A jump (a respawn) must not be drawn as motion: both snapshots start at the new place.
    if (!_current || now->pos.distance_to(_current->pos) > JUMP_DISTANCE) {
        _previous = now;
    } else {
        _previous = _current;
    }
    // Must follow the branch above, which still needs the older pose.
    _current = now;
}

void MotorcycleVisual::process(double delta) {
    if (_moto != nullptr) {
        // Closes a share of the gap per frame, 0.15 at 60 frames a second. The cap makes a frame
        // longer than 1/9 s land on the target instead of overshooting it.
        _lean += (_moto->intent().lean - _lean) * std::min(1.0, LEAN_RATE * delta);
    }
    queue_redraw();
}

void MotorcycleVisual::draw() {
    if (_moto == nullptr || _moto->chassis() == nullptr) {
        return;
    }
    const Snapshot pose = pose_at(Engine::physics_interpolation_fraction());
    BikeDrawArgs args;
    args.cx = Transform2D::from(pose.rot, pose.pos);
    args.rear_pos = pose.rear;
    args.front_pos = pose.front;
    args.rear_rot = pose.rear_rot;
    args.front_rot = pose.front_rot;
    args.radius = _moto->stats().wheel_radius;
    args.lean = _lean;
    // The shadow lies under the live chassis: the ground does not move between ticks.
    if (ground_query) {
        const Vec2 ground = ground_query(_moto->chassis()->global_position().x);
        args.shadow_y = ground.x;
        args.shadow_angle = ground.y;
    }
    args.crouch = crouch_value();
    args.with_rider = rider_visible;
    BikeArt::draw(*this, *tinted_look(), args, _moto->condition().look());
}

std::optional<MotorcycleVisual::Snapshot> MotorcycleVisual::_live() const {
    if (_moto == nullptr || _moto->chassis() == nullptr || _moto->rear_wheel() == nullptr) {
        return std::nullopt;
    }
    const Chassis& chassis = *_moto->chassis();
    const Wheel& rear = *_moto->rear_wheel();
    const Wheel& front = *_moto->front_wheel();
    return Snapshot{chassis.global_position(), chassis.global_rotation(), rear.global_position(),
                    front.global_position(), rear.global_rotation(),   front.global_rotation()};
}

}  // namespace zk
