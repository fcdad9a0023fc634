// A physics world with a chassis and a wheel that the tests move by hand, the way the rig places
// them, and helpers that step it one tick at a time.
#pragma once

#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "engine/physics/OnScreenNotifier2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/Renderer.h"
#include "vehicles/Chassis.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zk::test {

class TrackObjectsTest : public ::testing::Test {
protected:
    static constexpr double TICK = 1.0 / 120.0;
    static constexpr Vec2 AWAY{-5000.0, 0.0};

    TrackObjectsTest() {
        track = tree.root()->make_child<Node2D>("Track");
        chassis = tree.root()->make_child<Chassis>("Chassis");
        chassis->setup(VehicleStats{});
        wheel = tree.root()->make_child<Wheel>("RearWheel");
        wheel->setup(30.0, 1.5, 800.0);
        chassis->set_position(AWAY);
        wheel->set_position(AWAY);
        step();
    }
    // The screen and the display are process-wide: leave them as found.
    ~TrackObjectsTest() override {
        OnScreenNotifier2D::clear_visible_world_rect();
        OS::set_headless(false);
    }

    template <class T>
    T* add(const char* name) {
        return track->make_child<T>(name);
    }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            tree.physics_step(TICK);
            tree.process_step(TICK);
        }
    }
    // Places the body, then runs one tick so the triggers see it there.
    void move(KinematicBody2D& body, Vec2 at) {
        body.set_position(at);
        step();
    }

    // The texts an item drew, after drawing the whole tree once.
    std::vector<std::string> drawn_texts(const CanvasItem& item) {
        Renderer renderer(std::make_unique<RecordingBackend>());
        renderer.draw(*tree.root(), {1280, 720});
        std::vector<std::string> out;
        for (const DrawCommand& command : item.draw_list().commands()) {
            if (command.op == DrawOp::TEXT) out.push_back(command.text);
        }
        return out;
    }

    SceneTree tree;
    Node2D* track = nullptr;
    Chassis* chassis = nullptr;
    Wheel* wheel = nullptr;
};

}  // namespace zk::test
