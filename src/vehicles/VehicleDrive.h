// The rider's controls inside the bike's physics tick: the engine with its torque curve,
// reverse, the launch and hill pushes, the wheelie kick, the wheelie, loop and stoppie assists,
// the brakes, the coast brake and the lean. They act only through the rig's operations.
#pragma once

namespace zk {

class VehiclePhysics;
class Wheel;
struct BikeParts;
struct TerrainData;

class VehicleDrive {
public:
    static constexpr double REVERSE_SPEED_FRACTION = 0.3;
    static constexpr double REVERSE_TORQUE_FRACTION = 0.5;
    static constexpr double MOVING_FORWARD_THRESHOLD = 40.0;  // px/s; slower, brake means reverse
    static constexpr double ACCEL_LOW_BOOST = 1.1;
    static constexpr double SLOPE_GRIP_BONUS = 0.3;
    static constexpr double SLOPE_MIN = 0.12;  // rad
    static constexpr double HILL_ASSIST = 1.2;
    static constexpr double WEIGHT_PUSH = 0.12;
    static constexpr double AIR_FLIP_BOOST = 1.0;
    static constexpr double LAUNCH_PUSH = 650.0;  // px/s²
    static constexpr double LAUNCH_PUSH_END = 0.92;
    static constexpr double HILL_PUSH = 420.0;  // px/s²
    static constexpr double WHEELIE_LIMIT_START = 48.0;  // degrees
    static constexpr double HOLD_LIMIT = 54.0;           // degrees
    static constexpr double WHEELIE_LIMIT_RANGE = 22.0;  // degrees
    static constexpr double WHEELIE_ACCEL = 45.0;
    static constexpr double WHEELIE_MAX_ANGLE = 38.0;  // degrees
    static constexpr double WHEELIE_MIN_THROTTLE = 0.6;
    static constexpr double WHEELIE_SPEED_FRACTION = 0.8;
    static constexpr double WHEELIE_SLOPE_BOOST = 1.6;
    static constexpr double HOLD_ANGLE = 44.0;  // degrees
    static constexpr double HOLD_AIR_GRACE = 1.5;  // s
    static constexpr double HOLD_RATE_GAIN = 9.0;  // per second
    static constexpr double HOLD_RATE_MAX = 5.0;   // rad/s
    static constexpr double HOLD_ACCEL = 320.0;    // rad/s²
    static constexpr double LOOP_LIMIT = 58.0;     // degrees
    static constexpr double STOPPIE_ANGLE = 30.0;  // degrees
    static constexpr double STOPPIE_MIN_SPEED = 150.0;  // px/s
    static constexpr double REAR_BRAKE_SHARE = 0.6;
    static constexpr double FRONT_BRAKE_SHARE = 0.4;
    static constexpr double BRAKE_BOOST = 1.5;
    static constexpr double AIR_LEAN_BOOST = 1.1;
    static constexpr double AIR_SPIN_BOOST = 1.1;
    static constexpr double COAST_BRAKE = 0.45;

    // The physics step's parts, which it keeps for as long as the drive runs.
    void setup(const BikeParts& parts) { _parts = &parts; }
    // Engine, brakes, then lean; reads and updates the physics' drive state.
    void drive(VehiclePhysics& physics, const TerrainData& rear_terrain, double dt);
    // Both wheels, gently, at any speed; the intent is left as it is.
    void coast_brake(double dt);

private:
    void _engine(VehiclePhysics& physics, const TerrainData& terrain, double dt);
    double _slope_bonus(const VehiclePhysics& physics) const;
    void _push_along_ground(const VehiclePhysics& physics, const TerrainData& terrain);
    void _wheelie(const VehiclePhysics& physics);
    void _wheelie_hold(VehiclePhysics& physics, double dt);
    void _loop_guard(const VehiclePhysics& physics, double dt);
    void _stoppie_hold(const VehiclePhysics& physics, double dt);
    void _brakes(const VehiclePhysics& physics, double dt);
    void _brake_wheel(const Wheel& wheel, double share, double brake, double dt);
    void _lean();
    // Moves the nose-up rate toward what brings the nose to target, by at most HOLD_ACCEL a second.
    void _hold_attitude(double nose_up, double target, double dt);
    // The climb angle of the bike's path, 0 when it barely moves.
    double _path_angle() const;

    const BikeParts* _parts = nullptr;
};

}  // namespace zk
