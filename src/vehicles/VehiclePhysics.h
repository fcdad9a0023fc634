// Moves one bike once per physics tick: applies the track's hazards, the terrain under each
// wheel, water, the landing and pumping assists, the rider's drive controls and air drag to the
// rig, then steps it. Runs after the controller has filled the intent.
#pragma once

#include "data/GameData.h"
#include "data/TerrainData.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/math/Vec2.h"
#include "vehicles/BikeParts.h"
#include "vehicles/VehicleDrive.h"

#include <functional>

namespace zk {

class Chassis;
class VerletRig;
class Wheel;
struct Suspension;
struct VehicleIntent;
struct VehicleStats;

class VehiclePhysics : public Node {
public:
    using TerrainTable = GameData::Catalogue<TerrainData>;
    // (wheel position, wheel radius) -> water depth at the wheel in px, 0 when dry.
    using WaterQuery = std::function<double(Vec2 position, double radius)>;

    static constexpr double LANDING_MIN_AIR = 0.25;     // s in the air before a landing boosts grip
    static constexpr double LANDING_BOOST_TIME = 1.8;   // s
    static constexpr double LANDING_GRIP = 0.25;
    static constexpr double COM_SHIFT = 10.0;
    static constexpr double COM_SHIFT_SPEED = 70.0;     // per second
    static constexpr double WEIGHT_GRIP = 0.3;
    static constexpr double PUMP_ACCEL = 1100.0;        // px/s² at full brake
    static constexpr double PUMP_KICK = 170.0;          // px/s
    static constexpr double PUMP_MAX_TIME = 0.6;        // s
    static constexpr double AIR_DAMP_DELAY = 0.1;       // s
    static constexpr double AIR_ANGULAR_DAMP = 0.3;
    static constexpr double AIR_RELEASE_DRAG = 3.0;
    static constexpr double AIR_RELEASE_GRACE = 0.35;   // s
    static constexpr double AIR_SPIN_CAP = 4.2;         // rad/s
    static constexpr double WATER_DRAG = 0.9;
    static constexpr double WATER_DRAG_QUAD = 0.0011;
    static constexpr double WATER_ENTRY_TIME = 0.45;    // s
    static constexpr double WATER_ENTRY_DRAG = 1.2;
    static constexpr double WATER_ENTRY_IMPULSE = 0.05;
    static constexpr double WATER_GRIP_LOSS = 0.4;
    static constexpr double WATER_AQUAPLANING = 0.25;
    static constexpr double WATER_BUOYANCY = 0.22;

    explicit VehiclePhysics(std::string name = "Physics") : Node(std::move(name)) {}

    // Every part but the rig must be there; without the rig the tick moves nothing.
    void setup(const BikeParts& parts, TerrainTable terrains);
    // Clears motion state and timers and refuels; drive, hazards and water entry stay.
    void reset_state();
    void refuel();
    double up_angle_deg() const;  // nose-up angle

    // Shared measures of the tick.
    double ground_slope() const;  // rad, positive where the ground rises ahead; 0 off the ground
    double weight_back() const;
    double weight_front() const;
    double landing_fraction() const;

    double air_time() const { return _air_time; }
    double landing_boost() const { return _landing_boost; }
    double pump_time() const { return _pump_time; }

    Signal<double> entered_water;  // chassis speed, px/s

    bool drive_enabled = true;  // engine, brakes, lean, wind, fuel, pumping, boost and weight shift
    bool coasting = false;      // after the finish: drive off and a gentle brake
    bool engine_running = true;
    double throttle_smooth = 0.0;
    double forward_speed = 0.0;  // px/s along the chassis' forward axis
    bool airborne = false;       // no wheel and no frame point on the ground
    bool holding_wheelie = false;
    double wind = 0.0;        // px/s² along +x
    double fuel_drain = 0.0;  // per second at full throttle; 0 = no fuel hazard
    double fuel = 1.0;
    double gravity_scale = 1.0;
    WaterQuery water_query;

protected:
    void physics_process(double delta) override;

private:
    const TerrainData& _terrain_for(const Wheel& wheel) const;
    double _nose_up() const;
    double _chassis_speed() const;
    Vec2 _forward_axis() const;
    bool _any_grounded() const;
    bool _flying() const;

    void _hazards(double delta);
    void _landing(double delta);
    void _weight_shift(double delta);
    void _apply_terrain(Wheel& wheel, const TerrainData& terrain, double grip_factor);
    void _water(Wheel& wheel, bool is_rear);
    void _water_drag(double delta);
    void _air_spin_damping(bool flying);
    void _drag();
    void _step_rig(double delta);

    BikeParts _parts;
    TerrainTable _terrains;
    VehicleDrive _drive;

    double _wind_time = 0.0;
    double _com_shift = 0.0;
    double _air_time = 0.0;
    double _landing_boost = 0.0;
    double _pump_time = 0.0;
    bool _was_in_water = false;
    double _entry_wave = 0.0;
};

}  // namespace zk
