/*
 * Runs one bike's physics tick: it gathers forces and grip changes from wind, terrain, water,
 * rider input and air drag, then lets the rig integrate them in a single step at the end. The
 * order matters, because speed and ground contact are measured first and the later stages read
 * them. Terrain sets each wheel's friction and spin damping afresh, and water then scales that
 * result. Weight shift, landing boost, pumping time and the water entry wave carry over between
 * ticks, so the assists fade rather than switch.
 */
#include "vehicles/VehiclePhysics.h"

#include "engine/math/MathUtil.h"
#include "vehicles/Chassis.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleIntent.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VerletRig.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Stands in for any terrain id the table lacks.
const TerrainData DEFAULT_TERRAIN{};

// Must stay above zero, since both the wind share and the aquaplaning loss divide by it.
constexpr double FULL_EFFECT_SPEED = 700.0;  // px/s at which wind and aquaplaning are full
constexpr double WIND_GUST_BASE = 0.8;
constexpr double WIND_GUST_SWING = 0.2;
constexpr double WIND_GUST_RATE = 0.9;  // rad/s: a gust period of about 7 s
constexpr double WIND_REST_SHARE = 0.35;
constexpr double PUMP_MIN_BRAKE = 0.2;
constexpr double PUMP_MIN_TIME = 0.1;  // s of pumping before it kicks on landing
constexpr double PUMP_DOWNSLOPE = -0.03;  // rad
constexpr double ROLLING_DAMP = 3.0;  // wheel spin damping per unit of rolling resistance
constexpr double LOOSE_RESISTANCE_CUT = 0.5;
constexpr double WATER_MIN_DEPTH = 2.0;  // px
constexpr double WATER_SPIN_DAMP = 3.0;
constexpr double LEAN_RELEASED = 0.01;
constexpr double DRAG_MIN_SPEED = 1.0;  // px/s

}  // namespace

void VehiclePhysics::setup(const BikeParts& parts, TerrainTable terrains) {
    _parts = parts;
    _terrains = std::move(terrains);
    _drive.setup(_parts);
}

// Wheel and chassis motion are not touched here; only this node's own state, the fuel and the
// displayed suspension compression go back to rest.
void VehiclePhysics::reset_state() {
    coasting = false;
    throttle_smooth = 0.0;
    forward_speed = 0.0;
    if (_parts.rear_susp != nullptr) {
        _parts.rear_susp->compression = 0.0;
        _parts.front_susp->compression = 0.0;
    }
    _com_shift = 0.0;
    refuel();
    _air_time = 0.0;
    _landing_boost = 0.0;
    _pump_time = 0.0;
}

// The engine flag is raised only when the track drains fuel. Without a drain, _hazards never
// writes the flag either, so it keeps whatever value it was given.
void VehiclePhysics::refuel() {
    fuel = 1.0;
    if (fuel_drain > 0.0) {
        engine_running = true;
    }
}

double VehiclePhysics::up_angle_deg() const {
    return _nose_up() * 180.0 / PI;
}

// Y points down, so ground rising towards +x has a normal leaning to -x, and the minus sign makes
// that slope positive. The clamp keeps rounding in the normal from pushing asin out of its domain
// and returning NaN.
double VehiclePhysics::ground_slope() const {
    return _parts.rear->grounded ? std::asin(clampd(-_parts.rear->ground_normal.x, -1.0, 1.0)) : 0.0;
}

// Only one of the two weights is above zero at a time. A shift of -5 gives 0.5 here and 0 for the
// front.
double VehiclePhysics::weight_back() const { return clampd(-_com_shift / COM_SHIFT, 0.0, 1.0); }
double VehiclePhysics::weight_front() const { return clampd(_com_shift / COM_SHIFT, 0.0, 1.0); }
double VehiclePhysics::landing_fraction() const { return clampd(_landing_boost / LANDING_BOOST_TIME, 0.0, 1.0); }

void VehiclePhysics::physics_process(double delta) {
    // Without a rig (or before setup) there is nothing to move.
    if (_parts.rig == nullptr) {
        return;
    }
    _hazards(delta);
    // Speed and contact are refreshed before _landing, which relies on both to tell a touchdown
    // from flight.
    forward_speed = _parts.chassis->linear_velocity.dot(_forward_axis());
    airborne = !(_any_grounded() || _parts.chassis->body_contact);
    _landing(delta);
    const TerrainData& rear_terrain = _terrain_for(*_parts.rear);
    const TerrainData& front_terrain = _terrain_for(*_parts.front);
    _weight_shift(delta);
    // Only the rear tyre gets the landing boost. With the weight fully back and a fresh boost, its
    // grip factor is 1.3 * 1.25 = 1.625.
    _apply_terrain(*_parts.rear, rear_terrain,
                   (1.0 + WEIGHT_GRIP * weight_back()) * (1.0 + LANDING_GRIP * landing_fraction()));
    _apply_terrain(*_parts.front, front_terrain, 1.0 + WEIGHT_GRIP * weight_front());
    _water(*_parts.rear, true);
    _water(*_parts.front, false);
    _water_drag(delta);
    const bool flying = _flying();
    _air_spin_damping(flying);
    if (drive_enabled) {
        _drive.drive(*this, rear_terrain, delta);
    } else if (coasting) {
        _drive.coast_brake(delta);
    }
    _drag();
    // The cap comes after the drive, so spin added by the rider's controls is limited too, and
    // before the step that turns it into motion.
    if (flying) {
        _parts.rig->limit_spin(AIR_SPIN_CAP);
    }
    _step_rig(delta);
}

// A missing id and an empty entry both fall back to the default. The result refers into the table,
// so it is valid only while the table is unchanged.
const TerrainData& VehiclePhysics::_terrain_for(const Wheel& wheel) const {
    const auto it = _terrains.find(wheel.terrain_id);
    return it != _terrains.end() && it->second ? *it->second : DEFAULT_TERRAIN;
}

double VehiclePhysics::_nose_up() const { return -_parts.chassis->rotation(); }
double VehiclePhysics::_chassis_speed() const { return _parts.chassis->linear_velocity.length(); }
Vec2 VehiclePhysics::_forward_axis() const { return Vec2::from_angle(_parts.chassis->rotation()); }
bool VehiclePhysics::_any_grounded() const { return _parts.rear->grounded || _parts.front->grounded; }

bool VehiclePhysics::_flying() const {
    // Taking the smaller air time means both wheels must have been off the ground beyond the
    // delay, so a short hop or a wheelie does not count as flying.
    return airborne && std::min(_parts.rear->air_time, _parts.front->air_time) > AIR_DAMP_DELAY;
}

void VehiclePhysics::_hazards(double delta) {
    if (wind != 0.0 && !coasting && drive_enabled) {
        _wind_time += delta;
        // Swings between 0.6 and 1.0 of the wind's strength, so gusts never reverse it.
        const double gust = WIND_GUST_BASE + WIND_GUST_SWING * std::sin(WIND_GUST_RATE * _wind_time);
        // A standing bike feels 35% of the wind and one at 700 px/s all of it; at 350 px/s the
        // share is 0.35 + 0.65 * 0.5 = 0.675.
        const double share =
            WIND_REST_SHARE + (1.0 - WIND_REST_SHARE) * clampd(_chassis_speed() / FULL_EFFECT_SPEED, 0.0, 1.0);
        _parts.rig->push_body(Vec2{wind * gust * share, 0.0} * _parts.stats->chassis_mass);
    }
    if (fuel_drain > 0.0 && drive_enabled) {
        // The smoothed throttle of the previous tick.
        fuel = std::max(fuel - fuel_drain * throttle_smooth * delta, 0.0);
        engine_running = fuel > 0.0;
    }
}

void VehiclePhysics::_landing(double delta) {
    if (airborne) {
        _air_time += delta;
        if (_parts.intent->brake > PUMP_MIN_BRAKE && drive_enabled) {
            _parts.rig->push_body({0.0, _parts.stats->chassis_mass * PUMP_ACCEL * _parts.intent->brake});
            _pump_time = std::min(_pump_time + delta, PUMP_MAX_TIME);
        }
        return;
    }
    // Must run before the pumping time is cleared below. The slope reads 0 when the rear wheel is
    // off the ground, so a front-wheel touchdown gives no kick. Pumping for 0.3 s of the 0.6 s
    // maximum yields half the impulse, 85 px/s times the chassis mass.
    if (_pump_time > PUMP_MIN_TIME && forward_speed > 0.0 && ground_slope() < PUMP_DOWNSLOPE) {
        const double kick = _parts.stats->chassis_mass * PUMP_KICK * clampd(_pump_time / PUMP_MAX_TIME, 0.0, 1.0);
        _parts.rig->impulse_body(_forward_axis() * kick);
    }
    _pump_time = 0.0;
    // Touching down on the frame alone ends the flight without a boost, and the air time is still
    // cleared, so wheels landing a tick later earn none.
    if (_air_time > LANDING_MIN_AIR && _any_grounded() && drive_enabled) {
        _landing_boost = LANDING_BOOST_TIME;
    }
    _air_time = 0.0;
    _landing_boost = std::max(_landing_boost - delta, 0.0);
}

void VehiclePhysics::_weight_shift(double delta) {
    // Off the ground the target is the centre, so the weight drifts back in flight. A full shift
    // of 10 at 70 per second takes about 0.14 s.
    const double target = drive_enabled && _any_grounded() ? _parts.intent->lean * COM_SHIFT : 0.0;
    _com_shift = move_toward(_com_shift, target, COM_SHIFT_SPEED * delta);
}

void VehiclePhysics::_apply_terrain(Wheel& wheel, const TerrainData& terrain, double grip_factor) {
    wheel.set_friction(_parts.stats->tire_grip * terrain.grip * grip_factor);
    // A wheel in the air keeps only its base damping. Resistance 0.4 with loose traction 1 becomes
    // 0.2, which adds 0.6 to the damping.
    const double resistance = (wheel.grounded ? terrain.rolling_resistance : 0.0) *
                              (1.0 - LOOSE_RESISTANCE_CUT * _parts.stats->loose_traction);
    wheel.angular_damp = Wheel::BASE_ANGULAR_DAMP + ROLLING_DAMP * resistance;
}

void VehiclePhysics::_water(Wheel& wheel, bool is_rear) {
    const double depth = water_query ? water_query(wheel.global_position(), wheel.radius) : 0.0;
    // Submersion is the depth over the wheel's diameter: 10 px on a 20 px radius gives 0.25. It is
    // set even below the in-water threshold, and _water_drag uses it there as well.
    wheel.submerge = clampd(depth / (2.0 * wheel.radius), 0.0, 1.0);
    wheel.in_water = depth > WATER_MIN_DEPTH;
    if (!wheel.in_water) {
        return;
    }
    const double loss = WATER_GRIP_LOSS + WATER_AQUAPLANING * clampd(_chassis_speed() / FULL_EFFECT_SPEED, 0.0, 1.0);
    // Relies on _apply_terrain having set friction and damping this tick; otherwise the loss would
    // compound from tick to tick. A fully submerged wheel at 700 px/s or more loses 0.65 and keeps
    // 35% of its grip.
    wheel.scale_friction(1.0 - loss * wheel.submerge);
    wheel.angular_damp += WATER_SPIN_DAMP * wheel.submerge;
    // Upward, whatever the track's gravity.
    _parts.rig->push_wheel(is_rear, {0.0, -wheel.mass * VerletRig::GRAVITY * WATER_BUOYANCY * wheel.submerge});
}

void VehiclePhysics::_water_drag(double delta) {
    const Vec2 v = _parts.chassis->linear_velocity;
    const double speed = v.length();
    const double mass = _parts.stats->chassis_mass;
    const bool in_water = _parts.rear->in_water || _parts.front->in_water;
    // Fires once, when the first wheel gets wet; the second wheel following adds nothing until
    // both have left the water. The signal goes out before the impulse, so listeners get the speed
    // at entry.
    if (in_water && !_was_in_water) {
        entered_water.emit(speed);
        _parts.rig->impulse_body(-v * (mass * WATER_ENTRY_IMPULSE));
        _entry_wave = 1.0;
    }
    _was_in_water = in_water;
    _entry_wave = std::max(_entry_wave - delta / WATER_ENTRY_TIME, 0.0);
    const double fraction = 0.5 * (_parts.rear->submerge + _parts.front->submerge);
    if (fraction > 0.0) {
        // Drag grows with speed and is strongest just after entry. At 500 px/s the factor is 0.9 +
        // 0.55 = 1.45, and a full entry wave multiplies it by 2.2 to about 3.2.
        const double k = (WATER_DRAG + WATER_DRAG_QUAD * speed) * (1.0 + WATER_ENTRY_DRAG * _entry_wave);
        _parts.rig->push_body(-v * (mass * k * fraction));
    }
}

void VehiclePhysics::_air_spin_damping(bool flying) {
    // In the air the bike spins freely while the rider leans, and is slowed hard once he lets go.
    const bool released = std::abs(_parts.intent->lean) < LEAN_RELEASED &&
                          std::min(_parts.rear->air_time, _parts.front->air_time) > AIR_RELEASE_GRACE;
    // Set on both paths every tick, so the chassis returns to its own damping as soon as flight
    // ends.
    if (flying) {
        _parts.chassis->angular_damp = released ? AIR_RELEASE_DRAG : AIR_ANGULAR_DAMP;
    } else {
        _parts.chassis->angular_damp = _parts.stats->chassis_angular_damp;
    }
}

void VehiclePhysics::_drag() {
    const Vec2 v = _parts.chassis->linear_velocity;
    const double speed = v.length();
    if (speed > DRAG_MIN_SPEED) {
        // The force grows with the square of the speed: twice as fast means four times the drag.
        _parts.rig->push_body(-v * (speed * _parts.stats->drag * _parts.stats->chassis_mass));
    }
}

void VehiclePhysics::_step_rig(double delta) {
    // Copied every tick, so a change of gravity takes effect at the next step. Compression is read
    // after the step, so it matches the new pose.
    _parts.rig->gravity_scale = gravity_scale;
    _parts.rig->step(delta);
    _parts.rear_susp->compression = _parts.rig->rear_compression();
    _parts.front_susp->compression = _parts.rig->front_compression();
}

}  // namespace zk
