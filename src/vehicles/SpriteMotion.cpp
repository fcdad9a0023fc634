#include "vehicles/SpriteMotion.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace zk {

namespace {

// How strongly the bike's acceleration tips the torso (rad per px/s²) and lifts the bob.
constexpr double TORSO_PUSH = 0.00012;
constexpr double TORSO_PUSH_MAX = 0.3;
constexpr double TORSO_PITCH = 0.4;  // share of the pitch the torso leans against
constexpr double BOB_PUSH = 0.06;

Vec2 follow(Vec2 followed, Vec2 actual, double f) {
    Vec2 p = followed + (actual - followed) * f;
    p.y = clampd(p.y, actual.y - SpriteMotion::VIS_TRAVEL, actual.y + SpriteMotion::VIS_TRAVEL);
    return p;
}

}  // namespace

void SpriteMotion::_reset(const Frame& f) {
    // Calm at this place and time: the next step measures the bike's motion from here, not from
    // the origin of the world at time 0.
    *this = SpriteMotion{};
    _started = true;
    t = f.now;
    pos = f.origin;
    ang = f.target_angle;
    rb = f.rear;
    fb = f.front;
    next = f.now + FIRST_IDLE_TAP;
}

void SpriteMotion::update(const Frame& f) {
    if (!_started || f.origin.distance_to(pos) > RESET_JUMP || f.now - t > RESET_GAP) {
        _reset(f);
        return;
    }
    const double dt = std::min(f.now - t, MAX_DT);
    if (dt <= MIN_DT) return;

    const Vec2 v = (f.origin - pos) / dt;
    const Vec2 acc = (v - vel) / dt;
    // Speeding up tips the torso back, braking forward; it stays nearer upright as the bike pitches.
    const double goal = f.target_angle + clampd(-TORSO_PUSH * acc.dot(f.forward), -TORSO_PUSH_MAX, TORSO_PUSH_MAX) -
                        TORSO_PITCH * f.pitch;
    w += ((goal - ang) * TORSO_SPRING - w * TORSO_DAMP) * dt;
    ang = clampd(ang + w * dt, -TORSO_MAX, TORSO_MAX);
    bv += (-bob * BOB_SPRING - bv * BOB_DAMP - BOB_PUSH * acc.y) * dt;
    bob = clampd(bob + bv * dt, -BOB_MAX, BOB_MAX);

    const double ff = std::min(dt / BODY_FOLLOW, 1.0);
    rb = follow(rb, f.rear, ff);
    fb = follow(fb, f.front, ff);

    shift = std::max(shift - dt / SHIFT_TIME, 0.0);
    const double speed = v.length();
    const int g = static_cast<int>(speed / GEAR_SPEED);
    if (g != gear) {
        shift = 1.0;
    } else if ((f.in_menu || speed < IDLE_SPEED) && f.now >= next) {
        shift = 1.0;
        next = f.now + 3.0 + posmod(7.0 * f.now, 2.0);
    }
    gear = g;
    vel = v;
    pos = f.origin;
    t = f.now;
}

}  // namespace zk
