/*
 * Moves the bike as point masses whose velocity is not stored but is the gap between _pos and
 * _old, so shifting _old changes speed without moving anything. A step turns springs and gathered
 * forces into motion, repairs the constraints in repeated passes, applies tyre friction and copies
 * the result to the bodies. Call setup, then place, then step. The stats, intent and bodies are
 * held by pointer and must outlive the rig's use of them.
 */
#include "vehicles/VerletRig.h"

#include "engine/math/MathUtil.h"
#include "vehicles/BikeGeometry.h"
#include "vehicles/Chassis.h"
#include "vehicles/VehicleIntent.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

using P = VerletRig::Point;

// Held rigid by a distance for each pair: six points make 15 pairs, the size of _pairs, so a
// longer list needs a larger array.
constexpr std::array<int, 6> FRAME = {P::A, P::B, P::O, P::HB, P::SEAT, P::PEG};
// Frame and rider without the wheels; GROUP below adds them. Masses and centres must come from the
// same set, or a turn would also push the bike.
constexpr std::array<int, 8> BODY = {P::A, P::B, P::O, P::HB, P::SEAT, P::PEG, P::ASS, P::SHO};
constexpr std::array<int, 10> GROUP = {P::A, P::B, P::O, P::HB, P::SEAT, P::PEG, P::ASS, P::SHO, P::REAR, P::FRONT};

// Shares of the chassis mass; the eight add up to one.
constexpr std::array<double, P::COUNT> BODY_SHARE = {0.0, 0.0, 0.16, 0.16, 0.26, 0.06, 0.06, 0.06, 0.14, 0.10};

constexpr double DEGENERATE_LENGTH = 0.0001;    // px
constexpr double MIN_AXIS_CORRECTION = 0.001;  // px
constexpr double MIN_INERTIA = 0.0001;
constexpr double SEAT_PULL = 0.12;        // per pass
constexpr double TORSO_PULL = 0.1;        // per pass
constexpr double TORSO_REST_TILT = 0.14;  // rad forward
constexpr double CROUCH_SHORTENING = 0.28;
constexpr double ARM_SLACK = 14.0;  // px beyond the arm's length before it pulls
constexpr double CROUCH_START = 0.3;
constexpr double CROUCH_GAIN = 2.6;
constexpr double CROUCH_SMOOTHING = 0.2;   // per step
constexpr double SPRING_BUMP_ZONE = 0.12;  // share of the travel
constexpr double SPRING_BUMP_GAIN = 6.0;
constexpr double SPRING_LIMIT = 6.0;  // times stiffness times travel
constexpr double MAX_DAMP_PER_STEP = 0.9;
constexpr double MAX_WHEEL_DAMP_PER_STEP = 0.5;
constexpr double WHEEL_LOAD_SHARE = 0.5;  // of the body mass behind each wheel's friction
constexpr double PITCH_CUT_LEAN_BACK = 0.2;
constexpr double PITCH_CUT_LEAN_FORWARD = 0.3;

// A quarter turn, clockwise on screen as y points down: (1, 0) becomes (0, 1). Times a spin rate,
// it is the velocity of a point at offset v.
Vec2 perp(Vec2 v) { return {-v.y, v.x}; }

// Into -PI up to but not including PI: 1.5 PI becomes -0.5 PI.
double wrap_angle(double a) { return posmod(a + PI, TAU) - PI; }

}  // namespace

// Travel, masses and rest lengths are copied here, so later changes to those stats need another
// setup, while stiffness and damping are read from the stats at each step. The points end up
// stacked at the origin until place spreads them out.
void VerletRig::setup(const VehicleStats& stats, Chassis& chassis, Wheel& rear, Wheel& front,
                      const VehicleIntent& intent) {
    _stats = &stats;
    _chassis = &chassis;
    _intent = &intent;
    _travel = stats.susp_travel;

    _wheels[0] = WheelAxis{REAR, A, BikeGeometry::rear_axis(), &rear};
    _wheels[1] = WheelAxis{FRONT, B, BikeGeometry::front_axis(), &front};

    const double wb = stats.wheelbase;
    _local[A] = BikeGeometry::rear_anchor_local(stats);
    _local[B] = BikeGeometry::front_anchor_local(stats);
    _local[REAR] = BikeGeometry::rear_wheel_local(stats, BikeGeometry::REST_COMPRESSION);
    _local[FRONT] = BikeGeometry::front_wheel_local(stats, BikeGeometry::REST_COMPRESSION);
    _local[O] = {0.0, 0.0};
    _local[HB] = {0.3 * wb, -50.0};
    _local[SEAT] = {-0.12 * wb, -24.0};
    _local[PEG] = {-4.0, 12.0};
    _local[ASS] = {-0.14 * wb, -34.0};
    _local[SHO] = _local[ASS] + Vec2{6.0, -TORSO};

    _body_mass = 0.0;
    // The wheels' share is zero, which keeps them out of _body_mass. Their real masses must be set
    // after this loop; a zero left there would be a divisor in _integrate.
    for (int i = 0; i < COUNT; ++i) {
        _mass[i] = BODY_SHARE[i] * stats.chassis_mass;
        _body_mass += _mass[i];
    }
    _mass[REAR] = stats.wheel_mass;
    _mass[FRONT] = stats.wheel_mass;
    _group_mass = _body_mass + 2.0 * stats.wheel_mass;

    std::size_t n = 0;
    for (std::size_t a = 0; a < FRAME.size(); ++a) {
        for (std::size_t b = a + 1; b < FRAME.size(); ++b) {
            const int i = FRAME[a], j = FRAME[b];
            _pairs[n++] = Pair{i, j, _local[i].distance_to(_local[j])};
        }
    }
    // The resting angle from A to B, taken off in frame_rotation so that an unturned frame reads
    // zero.
    _local_frame_angle = (_local[B] - _local[A]).angle();

    _pos.fill({});
    _old.fill({});
    _force.fill({});
}

void VerletRig::place(const Transform2D& xf) {
    for (int i = 0; i < COUNT; ++i) {
        _pos[i] = xf.xform(_local[i]);
        // Equal old and new positions mean zero velocity.
        _old[i] = _pos[i];
    }
    _force.fill({});
    for (WheelAxis& w : _wheels) {
        w.omega = 0.0;
        w.torque = 0.0;
        w.compression = BikeGeometry::REST_COMPRESSION;
    }
    _rider_crouch = 0.0;
    _mirror(DEFAULT_STEP);
}

// dt must be above zero, as velocities are divided by it. It is stored first because the spin
// changes made during the step read _step_length.
void VerletRig::step(double dt) {
    _step_length = dt;
    // At 1/120 s the command moves at most 0.025 per step, so going from upright to full lean
    // takes 40 steps.
    _lean_cmd = move_toward(_lean_cmd, clampd(_intent->lean, -1.0, 1.0), LEAN_RATE * dt);
    _apply_springs(dt);
    _integrate(dt);
    _angular_damping(dt);
    // Repairing one constraint disturbs the others, hence the repeated passes. Contacts go last in
    // a pass so that the ground has the final say.
    for (int pass = 0; pass < ITERATIONS; ++pass) {
        _solve_frame();
        _solve_wheel_axes();
        _solve_rider();
        _solve_contacts();
    }
    // Needs the contact gap and normal left by the last pass and the spring force from
    // _apply_springs.
    _wheel_dynamics(dt);
    _rider_pose();
    _mirror(dt);
}

// Gives the ten points the same acceleration, so the push adds no turn.
void VerletRig::push_body(Vec2 force) {
    const Vec2 accel = force / _group_mass;
    for (int i = 0; i < COUNT; ++i) {
        _force[i] += accel * _mass[i];
    }
}

void VerletRig::push_wheel(bool is_rear, Vec2 force) {
    _force[_wheel(is_rear).wheel] += force;
}

// Offsets from the group's mass centre, weighted by mass, cancel out, so these forces turn the
// bike without pushing it. The turn rate comes from the chassis_inertia stat, not from the points'
// own layout; the floor of 1.0 avoids a division by zero.
void VerletRig::torque_body(double tau) {
    const double alpha = tau / std::max(_stats->chassis_inertia, 1.0) * TORQUE_RESPONSE;
    const Vec2 c = _group_com();
    for (const int i : GROUP) {
        _force[i] += perp(_pos[i] - c) * (alpha * _mass[i]);
    }
}

void VerletRig::spin_wheel(bool is_rear, double tau) {
    _wheel(is_rear).torque += tau;
}

// Moving the old positions back adds velocity at once: 100 on a group mass of 10 is 10 px/s.
void VerletRig::impulse_body(Vec2 impulse) {
    const Vec2 shift = impulse / _group_mass * _step_length;
    for (Vec2& old : _old) {
        old -= shift;
    }
}

void VerletRig::limit_spin(double max_w) {
    const double w = body_omega(_step_length);
    if (std::abs(w) > max_w) {
        // Removes just the excess and keeps the direction: at -15 with a limit of 12 it adds 3,
        // leaving -12.
        _turn_velocities(BODY, body_com(), -(w - std::copysign(max_w, w)));
    }
}

// The sign flips because a positive rate is clockwise, which is nose down.
void VerletRig::spin_about_rear(double dw) {
    _turn_velocities(GROUP, _group_com(), -dw);
}

SurfaceHit VerletRig::ground(double x, double from_y) const {
    return surface_query ? surface_query(x, from_y) : SurfaceHit{};
}

double VerletRig::frame_rotation() const {
    return (_pos[B] - _pos[A]).angle() - _local_frame_angle;
}

Vec2 VerletRig::body_com() const {
    Vec2 sum;
    for (const int i : BODY) {
        sum += _pos[i] * _mass[i];
    }
    return sum / _body_mass;
}

// dt must be the length of the step that separated the old positions from the new ones.
Vec2 VerletRig::body_velocity(double dt) const {
    Vec2 sum;
    for (const int i : BODY) {
        sum += (_pos[i] - _old[i]) * _mass[i];
    }
    return sum / _body_mass / dt;
}

// Angular momentum about the mass centre over the points' own inertia. The centre's velocity is
// taken out first, so straight travel reads as no spin.
double VerletRig::body_omega(double dt) const {
    const Vec2 c = body_com();
    const Vec2 v = body_velocity(dt);
    double momentum = 0.0;
    double inertia = 0.0;
    for (const int i : BODY) {
        const Vec2 r = _pos[i] - c;
        momentum += _mass[i] * r.cross((_pos[i] - _old[i]) / dt - v);
        inertia += _mass[i] * r.length_squared();
    }
    return momentum / std::max(inertia, MIN_INERTIA);
}

double VerletRig::nose_up_rate() const {
    return -body_omega(_step_length);
}

// Pushes wheel and anchor apart with equal and opposite forces, so the springs add no net push.
// With travel 60 and stiffness 100, a wheel at rest 40 px out gets 100 * 20 = 2000.
void VerletRig::_apply_springs(double dt) {
    const double rotation = frame_rotation();
    const double k = _stats->susp_stiffness;
    const double limit = k * _travel * SPRING_LIMIT;
    for (WheelAxis& w : _wheels) {
        const Vec2 axis = w.axis.rotated(rotation);
        const double d = (_pos[w.wheel] - _pos[w.anchor]).dot(axis);
        // Positive while the wheel moves away from its anchor, which selects rebound damping.
        const double v_ext = ((_pos[w.wheel] - _old[w.wheel]) - (_pos[w.anchor] - _old[w.anchor])).dot(axis) / dt;
        const double damping = v_ext > 0.0 ? _stats->susp_rebound : _stats->susp_compression;
        // Preloaded: it pushes all the way to full extension.
        double f = k * (_travel - d) - damping * v_ext;
        const double bump_zone = SPRING_BUMP_ZONE * _travel;
        // Extra stiffness near the end of the stroke: with travel 60 it starts below 7.2 px.
        if (d < bump_zone) {
            f += k * SPRING_BUMP_GAIN * (bump_zone - d);
        }
        f = clampd(f, -limit, limit);
        _force[w.wheel] += axis * f;
        _force[w.anchor] -= axis * f;
        w.spring_force = f;
    }
}

// The last displacement is carried on unscaled, so steps should be of equal length; doubling dt
// would halve the carried speed. Forces are cleared here, so a push lasts for one step.
void VerletRig::_integrate(double dt) {
    const Vec2 gravity{0.0, GRAVITY * gravity_scale};
    for (int i = 0; i < COUNT; ++i) {
        const Vec2 a = _force[i] / _mass[i] + gravity;
        const Vec2 v = _pos[i] - _old[i];
        _old[i] = _pos[i];
        _pos[i] += v + a * (dt * dt);
        _force[i] = {};
    }
}

void VerletRig::_angular_damping(double dt) {
    const double damp = _chassis->angular_damp;
    if (damp > 0.0) {
        // The cap keeps strong damping from reversing the spin. A damp of 0.8 at 1/120 s removes
        // about 0.7 percent.
        const double dw = body_omega(dt) * std::min(damp * dt, MAX_DAMP_PER_STEP);
        _turn_velocities(BODY, body_com(), -dw);
    }
}

void VerletRig::_solve_frame() {
    for (const Pair& pair : _pairs) {
        _hold_distance(pair.i, pair.j, pair.rest);
    }
}

void VerletRig::_solve_wheel_axes() {
    const double rotation = frame_rotation();
    for (const WheelAxis& w : _wheels) {
        const Vec2 axis = w.axis.rotated(rotation);
        const Vec2 anchor = _pos[w.anchor];
        // Keeps the wheel's place along the axis, limited to the travel, and drops its sideways
        // drift: with travel 60, a wheel 64 px out is aimed at 60.
        const Vec2 target = anchor + axis * clampd((_pos[w.wheel] - anchor).dot(axis), 0.0, _travel);
        const Vec2 correction = target - _pos[w.wheel];
        if (correction.length() >= MIN_AXIS_CORRECTION) {
            _share(w.wheel, w.anchor, correction);
        }
    }
}

// Hip and torso tilt are pulled softly, a fraction per pass, so the rider lags behind the bike;
// torso length is held fully. Taken alone, eight passes at SEAT_PULL close about 64 percent of the
// hip's error.
void VerletRig::_solve_rider() {
    const double rotation = frame_rotation();

    const Vec2 hip_target = _pos[SEAT] + (_local[ASS] - _local[SEAT]).rotated(rotation);
    _share(ASS, SEAT, (hip_target - _pos[ASS]) * SEAT_PULL);

    const double tilt = TORSO_REST_TILT + _lean_cmd * lean_gain;
    // Zero tilt points straight up in the chassis frame; positive tilt leans toward the front.
    const Vec2 direction = Vec2{std::sin(tilt), -std::cos(tilt)}.rotated(rotation);
    const double length = TORSO * (1.0 - CROUCH_SHORTENING * _rider_crouch);
    _share(SHO, ASS, (_pos[ASS] + direction * length - _pos[SHO]) * TORSO_PULL);
    _hold_distance(ASS, SHO, length);

    const Vec2 to_bar = _pos[HB] - _pos[SHO];
    const double reach = to_bar.length();
    const double arm_length = ARM + ARM_SLACK;
    // The arms work like a rope: slack up to 46 + 14 = 60 px, then pulling shoulder and bar
    // together by the excess.
    if (reach > arm_length) {
        _share(SHO, HB, to_bar * ((reach - arm_length) / reach));
    }
}

void VerletRig::_solve_contacts() {
    for (const WheelAxis& w : _wheels) {
        _point_contact(w.wheel, w.body->radius, w.body);
    }
    bool frame_touch = false;
    for (const int i : FRAME) {
        // The call stands before the "or" so that an earlier touch cannot skip solving the
        // remaining points.
        frame_touch = _point_contact(i, FRAME_RADIUS, nullptr) || frame_touch;
    }
    bool rider_touch = _point_contact(ASS, RIDER_RADIUS, nullptr);
    rider_touch = _point_contact(SHO, RIDER_RADIUS, nullptr) || rider_touch;
    _chassis->body_contact = frame_touch;
    _chassis->rider_hit = rider_touch;
}

// Lifts a sunken point along the normal until it is one radius clear. With flat ground at y = 0,
// radius 11 and the point at y = -8, the distance is 8 and it rises 3 px.
bool VerletRig::_point_contact(int index, double radius, Wheel* wheel) {
    Vec2& pos = _pos[index];
    Vec2& old = _old[index];
    const SurfaceHit hit = ground(pos.x, old.y + radius);
    const Vec2 n = hit.normal;
    // Distance to the ground's tangent line under the point.
    const double dist = (pos - Vec2{pos.x, hit.ground_y}).dot(n);
    // Recorded before the early return, since a wheel just above the ground can still grip.
    if (wheel != nullptr) {
        wheel->contact_gap = dist - radius;
        wheel->contact_n = n;
        wheel->contact_id.assign(hit.terrain_id);
    }
    if (dist >= radius) {
        return false;
    }
    // Taken before the lift; otherwise the correction itself would count as speed and bounce the
    // point.
    const Vec2 v = pos - old;
    pos += n * (radius - dist);
    const double into = v.dot(n);
    if (into < 0.0) {
        // Inelastic on every terrain: only the velocity into the ground is lost.
        old = pos - (v - n * into);
    }
    return true;
}

void VerletRig::_wheel_dynamics(double dt) {
    const double rotation = frame_rotation();
    for (WheelAxis& w : _wheels) {
        _one_wheel(w, rotation, dt);
    }
    for (WheelAxis& w : _wheels) {
        const double extension = (_pos[w.wheel] - _pos[w.anchor]).dot(w.axis.rotated(rotation));
        // 0 is fully extended and 1 bottomed out: 45 px of a 60 px travel gives 0.25.
        w.compression = clampd(1.0 - extension / std::max(_travel, 1.0), 0.0, 1.0);
    }
}

// Spins the wheel by its gathered torque, then trades speed between tyre and bike through a
// friction impulse.
void VerletRig::_one_wheel(WheelAxis& w, double rotation, double dt) {
    Wheel& body = *w.body;
    const double inertia = _stats->wheel_inertia();
    const double r = body.radius;

    w.omega += w.torque / inertia * dt;
    w.torque = 0.0;
    w.omega *= 1.0 - std::min(body.angular_damp * dt, MAX_WHEEL_DAMP_PER_STEP);

    const bool touching = body.contact_gap < GRIP_GAP;
    // Called in the air as well, so that the wheel can count its air time.
    body.set_touch(touching, dt);
    if (touching) {
        const Vec2 n = body.contact_n;
        Vec2 tangent{n.y, -n.x};
        // Pointed toward +x so that a positive spin, clockwise, matches rolling forward.
        if (tangent.x < 0.0) {
            tangent = -tangent;
        }
        const Vec2 v = (_pos[w.wheel] - _old[w.wheel]) / dt;
        // Zero when rolling cleanly. At 300 px/s with spin 10 and radius 20 it is 100: the impulse
        // turns negative, slowing the bike and speeding up the wheel.
        const double slip = v.dot(tangent) - w.omega * r;
        const double wheel_mass = _mass[w.wheel];
        // The axis points down to the wheel and the normal up, hence the minus. A spring that
        // pulls adds no load.
        const double load = std::max(w.spring_force * -w.axis.rotated(rotation).dot(n), 0.0) +
                            wheel_mass * GRAVITY * gravity_scale;
        const double m_eff = _body_mass * WHEEL_LOAD_SHARE + wheel_mass;
        const double limit = body.friction * load * dt;
        // The divisor is the slip removed per unit of impulse; the clamp is the grip limit, beyond
        // which the tyre slides.
        const double j = clampd(-slip / (1.0 / m_eff + r * r / inertia), -limit, limit);
        w.omega -= j * r / inertia;

        const Vec2 shift = tangent * (j / (_body_mass + wheel_mass) * dt);
        // Body and wheel get the same change of speed, so traction does not pull the wheel off its
        // axis.
        for (const int i : BODY) {
            _old[i] -= shift;
        }
        _old[w.wheel] -= shift;

        // Forward traction lifts the nose; a rider leaning into it takes most of that away.
        const double lean = _intent->lean;
        const double k = lean < -0.5 ? PITCH_CUT_LEAN_BACK : (lean > 0.3 ? PITCH_CUT_LEAN_FORWARD : 1.0);
        // Positive with the mass centre above the contact, as y grows downward. The torque is
        // gathered after _integrate has run, so it acts in the next step.
        const double h = (_pos[w.wheel].y + r) - body_com().y;
        torque_body(-(j / dt) * h * TRACTION_PITCH * k);
    }
    w.angle = wrap_angle(w.angle + w.omega * dt);
}

// A mean compression of 0.5 aims for a crouch of 0.52, and a fifth of the remaining gap closes per
// step. Runs after _wheel_dynamics to use the new compression.
void VerletRig::_rider_pose() {
    const double mean = 0.5 * (_wheels[0].compression + _wheels[1].compression);
    const double target = clampd((mean - CROUCH_START) * CROUCH_GAIN, 0.0, 1.0);
    _rider_crouch = lerp(_rider_crouch, target, CROUCH_SMOOTHING);
}

// Motion goes one way, from rig to bodies: moving a body elsewhere does not move the points.
void VerletRig::_mirror(double dt) {
    _chassis->set_state_from_rig(Transform2D::from(frame_rotation(), _pos[O]), body_velocity(dt), body_omega(dt));
    for (const WheelAxis& w : _wheels) {
        w.body->set_state_from_rig(Transform2D::from(w.angle, _pos[w.wheel]), (_pos[w.wheel] - _old[w.wheel]) / dt,
                                   w.omega);
    }
}

// The lighter point moves more: masses 1.5 and 4.5 take 75 and 25 percent, which leaves their mass
// centre in place.
void VerletRig::_share(int i, int j, Vec2 correction) {
    const double wi = 1.0 / _mass[i];
    const double wj = 1.0 / _mass[j];
    const double total = wi + wj;
    _pos[i] += correction * (wi / total);
    _pos[j] -= correction * (wj / total);
}

void VerletRig::_hold_distance(int i, int j, double rest) {
    const Vec2 d = _pos[j] - _pos[i];
    const double len = d.length();
    // Points that coincide give no direction to push along.
    if (len >= DEGENERATE_LENGTH) {
        _share(i, j, d * ((len - rest) / len));
    }
}

// Subtracting from the old positions adds the turn to the velocities while the points stay where
// they are.
template <class Points>
void VerletRig::_turn_velocities(const Points& points, Vec2 centre, double w) {
    for (const int i : points) {
        _old[i] -= perp(_pos[i] - centre) * (w * _step_length);
    }
}

Vec2 VerletRig::_group_com() const {
    Vec2 sum;
    for (int i = 0; i < COUNT; ++i) {
        sum += _pos[i] * _mass[i];
    }
    return sum / _group_mass;
}

}  // namespace zk
