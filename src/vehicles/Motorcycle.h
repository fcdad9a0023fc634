// One bike with its rider in a race: builds its bodies, rig, physics, crash detector and drawing
// from a bike record and its stats, turns crashes into a thrown rider, keeps the wear up to date
// and puts the bike back on the track when the race asks. Sits at the world origin with no
// transform of its own, so its children work in world coordinates.
#pragma once

#include "data/VehicleData.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Signal.h"
#include "engine/math/Transform2D.h"
#include "engine/scene/Node2D.h"
#include "vehicles/BikeCondition.h"
#include "vehicles/BikeGeometry.h"
#include "vehicles/CrashDetector.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleIntent.h"
#include "vehicles/VehiclePhysics.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VerletRig.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

class Chassis;
class MotorcycleVisual;
class RiderRagdoll;
class VehicleController;
class Wheel;
struct TrackData;

class Motorcycle : public Node2D {
public:
    enum class State { ACTIVE, CRASHED };
    using TerrainTable = VehiclePhysics::TerrainTable;

    // Crash reasons of the race's own hazard tests; the crash detector has the other three.
    static constexpr std::string_view SPIKES = "spikes";
    static constexpr std::string_view FALL = "fall";
    static constexpr std::string_view CEILING = "ceiling";

    static constexpr double CRASH_DAMAGE = 0.07;
    static constexpr double CRASH_SPIN_LIMIT = 5.0;        // rad/s left to the tumbling body
    static constexpr double HARD_LANDING_SPEED = 750.0;    // px/s; faster landings do damage
    static constexpr double HARD_LANDING_SPAN = 6500.0;    // px/s per unit of damage
    static constexpr double IMPACT_DAMAGE_SPAN = 2600.0;   // px/s per unit of damage above the threshold
    static constexpr double IMPACT_DAMAGE_MAX = 0.3;
    static constexpr double DIRT_MIN_SPEED = 120.0;        // px/s
    static constexpr double DIRT_FULL_SPEED = 500.0;       // px/s at which mud builds at its table rate
    static constexpr double DIRT_SPEED_FACTOR_MAX = 1.2;
    static constexpr double WATER_DIRT = 0.05;             // per second and wheel
    static constexpr double WATER_DIRT_SUBMERGE = 0.05;
    static constexpr double MUD_DIRT = 0.09;
    static constexpr double SAND_DIRT = 0.012;
    static constexpr double DIRT_DIRT = 0.008;
    // The thrown rider: forward share of the bike's speed, and the upward throw.
    static constexpr double EJECT_FORWARD = 0.14;
    static constexpr double EJECT_UP = 0.3;
    static constexpr double EJECT_UP_MIN = 100.0;  // px/s
    static constexpr double EJECT_UP_MAX = 300.0;  // px/s
    static constexpr double EJECT_TILT = 0.35;     // share of "up" taken from the bike's own up

    // Where the suspension anchors and wheels sit in the chassis frame; the online mode draws
    // other players' bikes with these from received compressions.
    static Vec2 rear_anchor_local(const VehicleStats& s) { return BikeGeometry::rear_anchor_local(s); }
    static Vec2 front_anchor_local(const VehicleStats& s) { return BikeGeometry::front_anchor_local(s); }
    static Vec2 rear_wheel_local(const VehicleStats& s, double c) { return BikeGeometry::rear_wheel_local(s, c); }
    static Vec2 front_wheel_local(const VehicleStats& s, double c) { return BikeGeometry::front_wheel_local(s, c); }

    explicit Motorcycle(std::string name = "Motorcycle") : Node2D(std::move(name)) {}

    // Colours and model to draw instead of the record's own (the player's paint and suit), set
    // before build; null draws the bike as the catalogue has it.
    std::shared_ptr<const VehicleData> look;

    // Builds the children at spawn_xform. False, with an error line and nothing built, for a
    // missing record or a second build. The caller then sets rig().surface_query,
    // physics()->water_query and the visual's ground query, and calls apply_hazards.
    bool build(std::shared_ptr<const VehicleData> data, const VehicleStats& stats, TerrainTable terrains,
               const Transform2D& spawn_xform, bool local_player = true, bool with_visual = true);
    bool is_built() const { return _physics != nullptr; }

    // The track's wind, fuel drain and gravity, scaled by the bike's traits; refuels.
    void apply_hazards(const TrackData& track);
    // Crashes at once, whatever the state: callers test for ACTIVE first. Public for the race's
    // hazard tests and the developer commands.
    void _crash(std::string_view reason);
    // Remounts, teleports, and hands the controls back.
    void recover(const Transform2D& xf);
    // New place, motion state cleared; state, wear, thrown rider and drive flag stay.
    void teleport(const Transform2D& xf);
    void set_drive_enabled(bool enabled);
    // Drive off and a gentle brake on both wheels until the next teleport.
    void coast_to_stop();
    void repair() { _condition.reset(); }

    // Height of the chassis origin above flat ground with the bike at rest, px.
    double ride_height() const { return BikeGeometry::ride_height(_stats); }
    double speed() const;  // chassis speed, px/s; 0 before build

    Signal<std::string_view> crashed;       // reason
    Signal<double> touched_down;            // impact speed, px/s
    Signal<double, Vec2> impact_hit;        // strength (px/s), world position
    Signal<RiderRagdoll&> rider_dismounted;
    Signal<> respawned;

    State state() const { return _state; }
    const std::shared_ptr<const VehicleData>& data() const { return _data; }
    const VehicleStats& stats() const { return _stats; }
    // The controller's intent for the local player, else the bike's own.
    VehicleIntent& intent() { return *_intent; }
    const VehicleIntent& intent() const { return *_intent; }
    Chassis* chassis() const { return _chassis; }
    Wheel* rear_wheel() const { return _rear_wheel; }
    Wheel* front_wheel() const { return _front_wheel; }
    const Suspension& rear_susp() const { return _rear_susp; }
    const Suspension& front_susp() const { return _front_susp; }
    VerletRig& rig() { return _rig; }
    VehiclePhysics* physics() const { return _physics; }
    VehicleController* controller() const { return _controller; }  // null without local player
    const CrashDetector& crash_detector() const { return _crash_detector; }
    MotorcycleVisual* visual() const { return _visual; }  // null without visual
    RiderRagdoll* ragdoll() const { return _ragdoll.get(); }  // null unless thrown off
    BikeCondition& condition() { return _condition; }
    const BikeCondition& condition() const { return _condition; }
    // The wheels' rest positions in the chassis frame.
    Vec2 rear_rest() const { return _rear_rest; }
    Vec2 front_rest() const { return _front_rest; }

protected:
    void physics_process(double delta) override;

private:
    void _dismount();
    void _remount();
    void _on_chassis_impact(double strength, Vec2 position);
    void _on_wheel_touched_down(double speed);
    void _update_dirt(double delta);
    double _dirt_gain(const Wheel& wheel) const;

    std::shared_ptr<const VehicleData> _data;
    VehicleStats _stats;
    State _state = State::ACTIVE;
    VehicleIntent _own_intent;
    VehicleIntent* _intent = &_own_intent;
    Chassis* _chassis = nullptr;
    Wheel* _rear_wheel = nullptr;
    Wheel* _front_wheel = nullptr;
    Suspension _rear_susp;
    Suspension _front_susp;
    VehicleController* _controller = nullptr;
    VehiclePhysics* _physics = nullptr;
    VerletRig _rig;
    CrashDetector _crash_detector;
    MotorcycleVisual* _visual = nullptr;
    NodeRef<RiderRagdoll> _ragdoll;
    BikeCondition _condition;
    Vec2 _rear_rest;
    Vec2 _front_rest;
};

}  // namespace zk
