/*
 * Eases the camera's look-ahead, position and zoom towards goals taken from the target's drawn
 * position and velocity. Each follow() step closes a share of 1 - exp(-rate * dt) of the remaining
 * gap, so the motion hardly depends on the frame rate. snap_to_target() skips the easing and lifts
 * the freeze that freeze_view() sets.
 */
#include "camera/RaceCamera.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {

void RaceCamera::enter_tree() {
    Camera2D::enter_tree();
    _zoom = zoom_near;
    set_zoom({_zoom, _zoom});
}

void RaceCamera::set_target(Node2D* target, VelocitySource velocity) {
    _target = target;
    _velocity = std::move(velocity);
}

Vec2 RaceCamera::_drawn_target_position() const {
    if (_render_source) {
        if (const std::optional<Vec2> drawn = _render_source()) return *drawn;
    }
    return _target->global_position();
}

void RaceCamera::snap_to_target() {
    if (!_target) return;
    _frozen = false;
    _look = {};
    Vec2 p = _drawn_target_position() + Vec2{0.0, vertical_offset};
    p.x = std::min(p.x, max_x);
    set_global_position(p);
}

void RaceCamera::freeze_view() {
    _frozen = true;
    // follow() returns early while frozen, so a shake offset left here would stay on screen.
    set_offset({});
}

void RaceCamera::add_trauma(double amount) { _shake = std::min(1.0, _shake + amount); }

void RaceCamera::follow(double dt) {
    if (!_target || _frozen) return;
    const Vec2 v = _velocity ? _velocity() : Vec2{};
    const Vec2 goal{clampd(v.x * look_ahead_time, -max_look_ahead, max_look_ahead),
                    clampd(v.y * look_ahead_time * VERTICAL_LOOK_SHARE, -MAX_VERTICAL_LOOK, MAX_VERTICAL_LOOK)};
    _look += (goal - _look) * (1.0 - std::exp(-look_rate * dt));

    Vec2 desired = _drawn_target_position() + _look + Vec2{0.0, vertical_offset};
    // Clamped after the look-ahead is added; otherwise speed would push the goal past max_x.
    desired.x = std::min(desired.x, max_x);
    const Vec2 p = global_position();
    set_global_position(p + (desired - p) * (1.0 - std::exp(-follow_rate * dt)));

    const double zoom_goal = zoom_near + (zoom_far - zoom_near) * clampd(v.length() / zoom_speed_ref, 0.0, 1.0);
    _zoom += (zoom_goal - _zoom) * (1.0 - std::exp(-zoom_rate * dt));
    set_zoom({_zoom, _zoom});

    if (_shake > 0.0) {
        set_offset(Vec2{_rng.randf_range(-1.0, 1.0), _rng.randf_range(-1.0, 1.0)} * (_shake * SHAKE_PIXELS));
        // Linear, at 2.5 per second: a full shake of 1 is gone after 0.4 s.
        _shake = std::max(0.0, _shake - SHAKE_DECAY * dt);
    } else {
        set_offset({});
    }
}

}  // namespace zk
