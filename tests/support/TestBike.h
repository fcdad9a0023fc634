// A bike assembled from its parts on a test ground, and a fixed-step driver that runs it at 120
// or 60 ticks per second under a scripted intent while it records the signals. Each tick runs
// the crash detector, then the bike's physics through the scene tree, then one frame's
// end-of-frame work. Header-only so that the benches can use it too.
#pragma once

#include "TestGround.h"
#include "data/TerrainData.h"
#include "data/VehicleData.h"
#include "engine/core/SceneTree.h"
#include "engine/math/Transform2D.h"
#include "engine/scene/Node2D.h"
#include "vehicles/BikeGeometry.h"
#include "vehicles/Chassis.h"
#include "vehicles/CrashDetector.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleIntent.h"
#include "vehicles/VehiclePhysics.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VerletRig.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zk::test {

// The built-in terrains that the test ground uses.
inline VehiclePhysics::TerrainTable test_terrains() {
    auto make = [](std::string id, double grip, double resistance, double efficiency) {
        auto t = std::make_shared<TerrainData>();
        t->id = std::move(id);
        t->grip = grip;
        t->rolling_resistance = resistance;
        t->drive_efficiency = efficiency;
        return std::shared_ptr<const TerrainData>(std::move(t));
    };
    VehiclePhysics::TerrainTable table;
    for (auto terrain : {make("dirt", 0.92, 0.1, 1.0), make("mud", 0.55, 0.55, 0.75), make("ice", 0.07, 0.02, 1.0),
                         make("sand", 0.5, 0.7, 0.8)}) {
        table[terrain->id] = terrain;
    }
    return table;
}

class TestBike {
public:
    // What the bike's signals reported since it was built.
    struct Events {
        int touchdowns = 0;
        double max_touchdown_speed = 0.0;
        int impacts = 0;
        int water_entries = 0;
    };

    explicit TestBike(const TestGround& ground, int ticks_per_second = 120, const VehicleData& data = {},
                      VehiclePhysics::TerrainTable terrains = test_terrains())
        : stats(VehicleStats::from_data(data)), dt(1.0 / ticks_per_second), _ground(ground) {
        bike = tree.root()->make_child<Node2D>("Motorcycle");
        chassis = bike->make_child<Chassis>("Chassis");
        chassis->setup(stats);
        rear = bike->make_child<Wheel>("RearWheel");
        front = bike->make_child<Wheel>("FrontWheel");
        for (Wheel* wheel : {rear, front}) {
            wheel->setup(stats.wheel_radius, stats.wheel_mass, stats.wheel_inertia());
            wheel->touched_down.connect([this](double speed) { _on_touchdown(speed); });
        }
        physics = bike->make_child<VehiclePhysics>("Physics");
        rig.setup(stats, *chassis, *rear, *front, intent);
        physics->setup({&stats, chassis, rear, front, &rear_susp, &front_susp, &intent, &rig}, std::move(terrains));
        crash_detector.setup(*chassis, *rear, *front);
        rig.surface_query = ground.surface_query();
        physics->water_query = [this](Vec2 pos, double radius) { return _ground.water_depth(pos, radius); };
        chassis->impacted.connect([this](double, Vec2) { ++events.impacts; });
        physics->entered_water.connect([this](double) { ++events.water_entries; });
    }
    TestBike(const TestBike&) = delete;
    TestBike& operator=(const TestBike&) = delete;

    // At rest at xf, as a teleport would put it.
    void place(const Transform2D& xf) {
        chassis->reset_state();
        rear->reset_state();
        front->reset_state();
        rig.place(xf);
        physics->reset_state();
        crash_detector.reset();
    }
    // Upright at rest on the ground at x, the wheels at their start compression.
    void place_on_ground(double x, double lift = 0.0) {
        place(Transform2D::from(0.0, {x, _ground.height_at(x) - BikeGeometry::ride_height(stats) - lift}));
    }

    // Upright at rest far above the ground.
    void place_in_air() { place(Transform2D::from(0.0, {0.0, _ground.height_at(0.0) - 5000.0})); }

    // Crash detection (until the first crash, which turns drive off) and the physics.
    void physics_tick() {
        if (crash_reason.empty()) {
            crash_reason = crash_detector.update(dt);
            if (!crash_reason.empty()) {
                crash_time = time;
                physics->drive_enabled = false;
            }
        }
        tree.physics_step(dt);
    }
    void tick() {
        physics_tick();
        tree.process_step(dt);
        time += dt;
        ++ticks;
    }
    // observer runs after every tick; it may change the intent for the next one.
    void run(double seconds, const std::function<void(TestBike&)>& observer = {}) {
        const long count = std::lround(seconds / dt);
        for (long i = 0; i < count; ++i) {
            tick();
            if (observer) {
                observer(*this);
            }
        }
    }
    // True as soon as done holds after a tick, false when the time ran out first.
    bool run_until(double seconds, const std::function<bool(const TestBike&)>& done) {
        const long count = std::lround(seconds / dt);
        for (long i = 0; i < count; ++i) {
            tick();
            if (done(*this)) {
                return true;
            }
        }
        return false;
    }

    Vec2 position() const { return chassis->position(); }
    double speed() const { return chassis->linear_velocity.length(); }
    double rear_surface_speed() const { return rear->angular_velocity * rear->radius; }
    bool any_grounded() const { return rear->grounded || front->grounded; }
    // Velocity of the mass centre of all ten rig points: what outside forces alone change.
    Vec2 group_velocity() const {
        Vec2 sum;
        for (int i = 0; i < VerletRig::COUNT; ++i) {
            sum += rig.point_velocity(i) * rig.point_mass(i);
        }
        return sum / rig.group_mass();
    }

    VehicleStats stats;
    double dt;
    SceneTree tree;
    Node2D* bike = nullptr;
    Chassis* chassis = nullptr;
    Wheel* rear = nullptr;
    Wheel* front = nullptr;
    VehiclePhysics* physics = nullptr;
    Suspension rear_susp;
    Suspension front_susp;
    VehicleIntent intent;
    VerletRig rig;
    CrashDetector crash_detector;
    std::string_view crash_reason;
    double crash_time = -1.0;
    double time = 0.0;
    long ticks = 0;
    Events events;

private:
    void _on_touchdown(double speed) {
        ++events.touchdowns;
        events.max_touchdown_speed = std::max(events.max_touchdown_speed, speed);
    }

    const TestGround& _ground;
};

}  // namespace zk::test
