// A built Motorcycle on a test ground, with the ground also laid out as engine terrain for the
// thrown rider, and a fixed-step driver: each tick is one physics walk (the bike, then its
// children, then the engine's physics) and one frame. Header-only so that the benches can use it.
#pragma once

#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/StaticBody2D.h"
#include "TestBike.h"
#include "TestGround.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/MotorcycleVisual.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace zk::test {

struct MotorcycleOptions {
    bool with_visual = true;
    bool local_player = false;  // true adds the controller, which reads the (idle) input
    int ticks_per_second = 120;
    VehicleData data;
};

class TestMotorcycle {
public:
    // The engine terrain follows the test ground from here to there, a point every 25 px.
    static constexpr double TERRAIN_FROM = -3000.0;
    static constexpr double TERRAIN_TO = 17000.0;
    static constexpr double TERRAIN_STEP = 25.0;

    explicit TestMotorcycle(const TestGround& ground, MotorcycleOptions options = {})
        : dt(1.0 / options.ticks_per_second), _ground(ground) {
        terrain = tree.root()->make_child<StaticBody2D>("Terrain");
        std::vector<Vec2> line;
        for (double x = TERRAIN_FROM; x <= TERRAIN_TO; x += TERRAIN_STEP) {
            line.push_back({x, ground.height_at(x)});
        }
        terrain->add_shape(Shape2D::polyline(std::move(line)));
        terrain->set_collision_layer(PhysLayers::TERRAIN);
        terrain->set_collision_mask(0);
        bike = tree.root()->make_child<Motorcycle>();
        const auto data = std::make_shared<const VehicleData>(options.data);
        bike->build(data, VehicleStats::from_data(*data), test_terrains(), {}, options.local_player,
                    options.with_visual);
        bike->rig().surface_query = ground.surface_query();
        bike->physics()->water_query = [this](Vec2 pos, double radius) { return _ground.water_depth(pos, radius); };
        if (MotorcycleVisual* visual = bike->visual()) {
            visual->ground_query = [this](double x) { return Vec2{_ground.height_at(x), 0.0}; };
        }
        place_on_ground(0.0);
    }
    TestMotorcycle(const TestMotorcycle&) = delete;
    TestMotorcycle& operator=(const TestMotorcycle&) = delete;

    // Upright at rest on the ground at x, lifted by lift px.
    Transform2D ground_xform(double x, double lift = 0.0, double rotation = 0.0) const {
        return Transform2D::from(rotation, {x, _ground.height_at(x) - bike->ride_height() - lift});
    }
    void place_on_ground(double x, double lift = 0.0) { bike->teleport(ground_xform(x, lift)); }

    void tick() {
        tree.physics_step(dt);
        tree.process_step(dt);
        time += dt;
    }
    void run(double seconds, const std::function<void(TestMotorcycle&)>& observer = {}) {
        const long count = std::lround(seconds / dt);
        for (long i = 0; i < count; ++i) {
            tick();
            if (observer) {
                observer(*this);
            }
        }
    }

    double dt;
    SceneTree tree;
    StaticBody2D* terrain = nullptr;
    Motorcycle* bike = nullptr;
    double time = 0.0;

private:
    const TestGround& _ground;
};

}  // namespace zk::test
