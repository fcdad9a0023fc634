/*
 * Converts the rider's intent into wheel torques, body torques and pushes on the rig, in the order
 * engine, brakes, lean. The engine step first smooths the throttle, and the pushes and wheelie
 * helps after it read that smoothed value, not the raw one. The assists share one scheme: they
 * compare the nose-up angle, which is the negated chassis rotation, with a target or limit and
 * correct the spin about the rear by a bounded amount per tick. setup must come before anything
 * else, because the parts pointer is used without a check.
 */
#include "vehicles/VehicleDrive.h"

#include "data/TerrainData.h"
#include "engine/math/MathUtil.h"
#include "vehicles/Chassis.h"
#include "vehicles/VehicleIntent.h"
#include "vehicles/VehiclePhysics.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VerletRig.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr double radians(double degrees) { return degrees * PI / 180.0; }

double sign(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

constexpr double THROTTLE_ON = 0.001;
constexpr double HILL_ASSIST_SLOPE = 0.5;  // rad at which the hill assist is full
constexpr double FORWARD_LEAN_LIFT_CUT = 0.6;
constexpr double SLOPE_BONUS_PITCH = 0.1;       // rad of pitch along the slope before the bonus
constexpr double SLOPE_BONUS_FULL_PITCH = 0.45;  // rad
constexpr double SLOPE_FULL = 0.4;               // rad at which the slope-scaled helps are full
constexpr double SLOPE_BONUS_MIN_SCALE = 0.3;
constexpr double PUSH_MIN_THROTTLE = 0.3;
// Lets the push act while the bike still rolls back slowly, as when starting on a hill.
constexpr double PUSH_MIN_SPEED = -20.0;  // px/s
constexpr double REFERENCE_GRIP = 0.9;
constexpr double WHEELIE_MAX_LEAN = -0.2;
constexpr double HELD_LEAN = -0.5;  // pulled back harder, the wheelie kick drops to a tenth
constexpr double OVER_HELD_FACTOR = 0.1;
constexpr double HOLD_LEAN = -0.5;
constexpr double HOLD_MIN_THROTTLE = 0.7;
constexpr double HOLD_MAX_AIR_PITCH = 70.0;  // degrees
constexpr double HOLD_MIN_PITCH = 3.0;       // degrees
constexpr double HOLD_TARGET_MIN = 20.0;     // degrees
constexpr double HOLD_TARGET_MAX = 66.0;     // degrees
constexpr double PATH_MIN_SPEED = 150.0;     // px/s
constexpr double PATH_CLIMB_MIN = -0.5;      // rad
constexpr double PATH_CLIMB_MAX = 0.7;       // rad
constexpr double LOOP_NOSE_DOWN_LIMIT = 64.0;   // degrees
constexpr double LOOP_NOSE_DOWN_ACCEL = 640.0;  // rad/s²
constexpr double LOOP_GAIN = 4.0;               // per radian beyond the limit
constexpr double STOPPIE_LEAN = 0.5;
constexpr double STOPPIE_BRAKE = 0.3;
constexpr double STOPPIE_TARGET_MIN = -50.0;  // degrees
constexpr double STOPPIE_TARGET_MAX = -12.0;  // degrees
constexpr double MIN_BRAKED_SPIN = 0.01;      // rad/s
constexpr double LEAN_DEADZONE = 0.01;

}  // namespace

void VehicleDrive::drive(VehiclePhysics& physics, const TerrainData& rear_terrain, double dt) {
    _engine(physics, rear_terrain, dt);
    _brakes(physics, dt);
    _lean();
}

void VehicleDrive::coast_brake(double dt) {
    _brake_wheel(*_parts->rear, REAR_BRAKE_SHARE, COAST_BRAKE, dt);
    _brake_wheel(*_parts->front, FRONT_BRAKE_SHARE, COAST_BRAKE, dt);
}

void VehicleDrive::_engine(VehiclePhysics& physics, const TerrainData& terrain, double dt) {
    const VehicleStats& s = *_parts->stats;
    const double w = _parts->rear->angular_velocity;
    const double w_max = s.max_wheel_omega();
    const double target = physics.engine_running ? _parts->intent->throttle : 0.0;
    // A stopped engine only sets the target to zero, so the drive dies away at the response rate
    // instead of cutting out.
    physics.throttle_smooth = move_toward(physics.throttle_smooth, target, s.throttle_response * dt);

    double torque = 0.0;
    if (physics.throttle_smooth > THROTTLE_ON) {
        // A wheel turning backward counts as standing still and gets the full launch torque.
        const double x = clampd(w / w_max, 0.0, 1.0);
        // With a positive power_shape this is 1 at rest and 0 at top spin, so the engine cannot
        // drive the wheel past w_max.
        const double curve = 1.0 - std::pow(x, s.power_shape);
        const double b = _slope_bonus(physics);
        // loose_traction recovers part of what the terrain takes: an efficiency of 0.6 with
        // loose_traction 0.5 becomes 0.8. A rear wheel off the ground loses nothing.
        double efficiency = _parts->rear->grounded ? lerp(terrain.drive_efficiency, 1.0, s.loose_traction) : 1.0;
        efficiency = lerp(efficiency, 1.0, b);
        // The factor is 2.1 at rest, 1.275 at half spin and 1 at top spin.
        const double launch = 1.0 + ACCEL_LOW_BOOST * (1.0 - x) * (1.0 - x);
        const double hill = clampd(std::max(physics.ground_slope(), 0.0) / HILL_ASSIST_SLOPE, 0.0, 1.0);
        torque = s.engine_torque * physics.throttle_smooth * curve * efficiency * (1.0 + SLOPE_GRIP_BONUS * b) *
                 launch * (1.0 + WEIGHT_PUSH * physics.weight_back()) * (1.0 + HILL_ASSIST * hill);
    } else if (_parts->intent->brake > 0.0 && physics.forward_speed < MOVING_FORWARD_THRESHOLD && physics.engine_running) {
        // Reverse needs the throttle released.
        const double x = clampd(-w / (REVERSE_SPEED_FRACTION * w_max), 0.0, 1.0);
        // Fades to zero as the backward spin reaches REVERSE_SPEED_FRACTION of the top spin, which
        // limits the reverse speed.
        torque = -s.engine_torque * REVERSE_TORQUE_FRACTION * _parts->intent->brake * (1.0 - x * x);
    }

    if (physics.air_time() < VehiclePhysics::LANDING_MIN_AIR) {
        // Drive fades out as the nose climbs, a little later while the wheelie hold is acting.
        const double start = physics.holding_wheelie ? HOLD_LIMIT : WHEELIE_LIMIT_START;
        // Without the hold, 59° gives 1 - 11 / 22 = 0.5 and 70° cuts the drive completely. The
        // hold flag is the one left by the previous tick, since _wheelie_hold runs further down.
        torque *= clampd(1.0 - (physics.up_angle_deg() - start) / WHEELIE_LIMIT_RANGE, 0.0, 1.0);
    }

    if (torque != 0.0) {
        _parts->rig->spin_wheel(true, torque);
        // Leaning forward takes up to 60 % of the lift off the front wheel.
        const double k =
            physics.airborne ? AIR_FLIP_BOOST : 1.0 - FORWARD_LEAN_LIFT_CUT * std::max(_parts->intent->lean, 0.0);
        // The body turns against the wheel: forward drive gives a negative torque, which lifts the
        // nose.
        _parts->rig->torque_body(-torque * s.reaction_factor * k);
    }

    // These helps run even when the torque is zero; each one checks its own conditions.
    // _wheelie_hold comes before _loop_guard, so the guard has the later say on a nose that is
    // still rising.
    _push_along_ground(physics, terrain);
    _wheelie(physics);
    _wheelie_hold(physics, dt);
    _loop_guard(physics, dt);
    _stoppie_hold(physics, dt);
}

// Returns 0 to 1 for a bike pitched beyond the slope it stands on: nose above the slope going
// uphill, or nose below it going downhill. p is the chassis pitch measured from the ground, not
// from the horizon.
double VehicleDrive::_slope_bonus(const VehiclePhysics& physics) const {
    const double s = physics.ground_slope();
    const double p = -_parts->chassis->rotation() - s;
    // A slope of 0.2 with p at 0.225 gives 0.5 * 0.5 = 0.25.
    if (s > SLOPE_MIN && p > SLOPE_BONUS_PITCH) {
        return clampd(p / SLOPE_BONUS_FULL_PITCH, 0.0, 1.0) * clampd(s / SLOPE_FULL, SLOPE_BONUS_MIN_SCALE, 1.0);
    }
    if (s < -SLOPE_MIN && p < -SLOPE_BONUS_PITCH) {
        return clampd(-p / SLOPE_BONUS_FULL_PITCH, 0.0, 1.0) * clampd(-s / SLOPE_FULL, SLOPE_BONUS_MIN_SCALE, 1.0);
    }
    return 0.0;
}

void VehicleDrive::_push_along_ground(const VehiclePhysics& physics, const TerrainData& terrain) {
    if (!_parts->rear->grounded || physics.throttle_smooth < PUSH_MIN_THROTTLE || !physics.engine_running ||
        physics.forward_speed < PUSH_MIN_SPEED) {
        return;
    }
    const VehicleStats& s = *_parts->stats;
    // Grip above REFERENCE_GRIP brings no extra push; grip below it scales the push down in
    // proportion.
    const double traction = clampd(terrain.grip / REFERENCE_GRIP, 0.0, 1.0) *
                            lerp(terrain.drive_efficiency, 1.0, s.loose_traction);
    const Vec2 n = _parts->rear->ground_normal;
    // Flat ground's normal (0, -1) gives (1, 0), so the push points toward +x.
    const Vec2 tangent{-n.y, n.x};
    const double speed = physics.forward_speed;
    // Full at rest or when rolling back, then falling evenly to zero at 92% of the top speed.
    const double launch = LAUNCH_PUSH * clampd(1.0 - speed / (LAUNCH_PUSH_END * s.max_speed), 0.0, 1.0);
    // Starts at a slope of SLOPE_MIN and is full at 0.12 + 0.4 = 0.52 rad.
    const double hill = HILL_PUSH * clampd((std::max(physics.ground_slope(), 0.0) - SLOPE_MIN) / SLOPE_FULL, 0.0, 1.0) *
                        clampd(1.0 - speed / s.max_speed, 0.0, 1.0);
    // launch and hill are accelerations; the chassis mass turns them into a force, so a heavier
    // bike gains as much speed from them.
    _parts->rig->push_body(tangent * (s.chassis_mass * (launch + hill) * physics.throttle_smooth * traction));
}

void VehicleDrive::_wheelie(const VehiclePhysics& physics) {
    const double lean = _parts->intent->lean;
    // The kick needs the rider leaning back by at least 0.2; throttle alone does not raise the
    // front here.
    if (physics.throttle_smooth < WHEELIE_MIN_THROTTLE || !_parts->rear->grounded || lean > WHEELIE_MAX_LEAN) {
        return;
    }
    const VehicleStats& s = *_parts->stats;
    const double s_up = std::max(physics.ground_slope(), 0.0);
    // The slope is added to the limit, so a bike already pitched up by the hill keeps room for a
    // wheelie.
    const double cap = radians(WHEELIE_MAX_ANGLE) + s_up;
    const double pitch = clampd(-_parts->chassis->rotation() / cap, 0.0, 1.0);
    const double launch = 1.0 - clampd(physics.forward_speed / (WHEELIE_SPEED_FRACTION * s.max_speed), 0.0, 1.0);
    // Rescales the throttle above the minimum to 0..1: a throttle of 0.8 gives 0.5.
    const double power = (physics.throttle_smooth - WHEELIE_MIN_THROTTLE) / (1.0 - WHEELIE_MIN_THROTTLE);
    const double hill = 1.0 + WHEELIE_SLOPE_BOOST * clampd(s_up / SLOPE_FULL, 0.0, 1.0);
    // Strongest at a lean of exactly HELD_LEAN; pulled back harder, it drops to a tenth.
    double held = clampd(-lean, 0.0, 1.0);
    // A lean of -0.5 keeps 0.5, while -0.6 falls to 0.06. From HOLD_LEAN on, _wheelie_hold can
    // take over.
    if (lean < HELD_LEAN) {
        held *= OVER_HELD_FACTOR;
    }
    const double g = physics.gravity_scale;
    // Gravity counts squared, so half gravity leaves a quarter of the kick.
    _parts->rig->torque_body(-s.chassis_inertia * WHEELIE_ACCEL * power * launch * hill * (1.0 - pitch) * g * g * held);
}

void VehicleDrive::_wheelie_hold(VehiclePhysics& physics, double dt) {
    // Cleared first, so that each early return below leaves the hold off.
    physics.holding_wheelie = false;
    if (_parts->intent->lean > HOLD_LEAN || physics.throttle_smooth < HOLD_MIN_THROTTLE || !physics.drive_enabled) {
        return;
    }
    const double up_deg = physics.up_angle_deg();
    // A rear wheel that leaves the ground does not end the hold at once; it lasts through
    // HOLD_AIR_GRACE unless the nose is already too high.
    if (!_parts->rear->grounded && (physics.air_time() > HOLD_AIR_GRACE || up_deg > HOLD_MAX_AIR_PITCH)) {
        return;
    }
    // The hold only sustains a raised front; it does not lift one from level.
    if (up_deg < HOLD_MIN_PITCH) {
        return;
    }
    physics.holding_wheelie = true;
    // The target follows the path: climbing at 0.3 rad, about 17°, asks for roughly 44 + 17 = 61°.
    const double target =
        clampd(radians(HOLD_ANGLE) + _path_angle(), radians(HOLD_TARGET_MIN), radians(HOLD_TARGET_MAX));
    _hold_attitude(-_parts->chassis->rotation(), target, dt);
}

// Limits rotation past the steep end of either direction. Both branches act only while the nose
// still moves the wrong way and take off at most the current rate, so the guard stops a rotation
// but does not reverse it.
void VehicleDrive::_loop_guard(const VehiclePhysics& physics, double dt) {
    if (!_parts->rear->grounded || !physics.drive_enabled) {
        return;
    }
    const double nose_up = -_parts->chassis->rotation();
    const double rate = _parts->rig->nose_up_rate();
    if (_parts->front->grounded && nose_up < -radians(LOOP_NOSE_DOWN_LIMIT) && rate < 0.0) {
        _parts->rig->spin_about_rear(std::min(-rate, LOOP_NOSE_DOWN_ACCEL * dt));
        return;
    }
    const double limit = radians(LOOP_LIMIT);
    if (nose_up > limit && rate > 0.0) {
        // The allowed correction grows with the excess: 0.1 rad past the limit makes it 1.4 times
        // HOLD_ACCEL * dt.
        _parts->rig->spin_about_rear(-std::min(rate, HOLD_ACCEL * dt * (1.0 + LOOP_GAIN * (nose_up - limit))));
    }
}

void VehicleDrive::_stoppie_hold(const VehiclePhysics& physics, double dt) {
    if (_parts->intent->lean < STOPPIE_LEAN || _parts->intent->brake < STOPPIE_BRAKE || !physics.drive_enabled ||
        physics.forward_speed < STOPPIE_MIN_SPEED || !_parts->front->grounded) {
        return;
    }
    // Nose-down angles are negative. Descending at -0.5 rad, about -29°, would ask for -59°, so
    // the target stops at -50°.
    const double target =
        clampd(-radians(STOPPIE_ANGLE) + _path_angle(), radians(STOPPIE_TARGET_MIN), radians(STOPPIE_TARGET_MAX));
    _hold_attitude(-_parts->chassis->rotation(), target, dt);
}

void VehicleDrive::_brakes(const VehiclePhysics& physics, double dt) {
    // Uses the same threshold as the reverse branch in _engine, so below it the brake control does
    // not slow the wheels here.
    if (_parts->intent->brake <= 0.0 || physics.forward_speed < MOVING_FORWARD_THRESHOLD) {
        return;
    }
    _brake_wheel(*_parts->rear, REAR_BRAKE_SHARE, _parts->intent->brake, dt);
    _brake_wheel(*_parts->front, FRONT_BRAKE_SHARE, _parts->intent->brake, dt);
}

void VehicleDrive::_brake_wheel(const Wheel& wheel, double share, double brake, double dt) {
    const double w = wheel.angular_velocity;
    // A wheel this slow counts as stopped, which also keeps the sign of a tiny spin from deciding
    // a torque.
    if (std::abs(w) < MIN_BRAKED_SPIN) {
        return;
    }
    // Never more than stops the wheel within this tick.
    const double t =
        std::min(_parts->stats->brake_torque * BRAKE_BOOST * share * brake, std::abs(w) * _parts->stats->wheel_inertia() / dt);
    // The address tells which wheel this is: anything but the rear part is treated as the front.
    _parts->rig->spin_wheel(&wheel == _parts->rear, -sign(w) * t);
    // Braking a forward-turning wheel tips the nose down, the opposite of what drive torque does.
    _parts->rig->torque_body(sign(w) * t * _parts->stats->reaction_factor);
}

void VehicleDrive::_lean() {
    const double lean = _parts->intent->lean;
    if (std::abs(lean) < LEAN_DEADZONE) {
        return;
    }
    const VehicleStats& s = *_parts->stats;
    const bool on_ground = _parts->rear->grounded || _parts->front->grounded;
    const double accel = on_ground ? s.ground_lean_accel : s.air_lean_accel * AIR_LEAN_BOOST;
    const double top_spin = on_ground ? s.max_spin_speed : s.max_spin_speed * AIR_SPIN_BOOST;
    // Measured along the lean, so leaning against the current rotation gives a negative value and
    // the full headroom.
    const double spin = _parts->chassis->angular_velocity * sign(lean);
    // At half of top_spin half the acceleration is left; at top_spin none, so leaning alone adds
    // no further spin.
    const double headroom = 1.0 - clampd(spin / top_spin, 0.0, 1.0);
    _parts->rig->torque_body(lean * accel * s.chassis_inertia * headroom);
}

void VehicleDrive::_hold_attitude(double nose_up, double target, double dt) {
    // An error of 0.3 rad asks for 2.7 rad/s; beyond about 0.56 rad the wanted rate stays at
    // HOLD_RATE_MAX.
    const double want = clampd(HOLD_RATE_GAIN * (target - nose_up), -HOLD_RATE_MAX, HOLD_RATE_MAX);
    _parts->rig->spin_about_rear(clampd(want - _parts->rig->nose_up_rate(), -HOLD_ACCEL * dt, HOLD_ACCEL * dt));
}

double VehicleDrive::_path_angle() const {
    const Vec2 v = _parts->chassis->linear_velocity;
    // At low speed the direction of motion says little about the path, so the holds then use their
    // plain angles.
    if (v.length() <= PATH_MIN_SPEED) {
        return 0.0;
    }
    // y points down, so a rise is negative v.y: (300, -100) gives about 0.32 rad. The floor of 1
    // on x keeps a backward-moving bike from producing an angle beyond vertical.
    return clampd(std::atan2(-v.y, std::max(v.x, 1.0)), PATH_CLIMB_MIN, PATH_CLIMB_MAX);
}

}  // namespace zk
