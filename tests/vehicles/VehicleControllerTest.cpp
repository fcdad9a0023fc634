/*
 * Presses actions on the process-wide Input with chosen strengths, runs physics steps on a tree
 * that holds only the controller, and reads the intent it leaves. The intent changes in the
 * physics step, so each press or release needs a step before it is checked.
 */
#include "vehicles/VehicleController.h"

#include "core/InputConfig.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class VehicleControllerTest : public testing::Test {
protected:
    VehicleControllerTest() { controller = tree.root()->make_child<VehicleController>(); }
    // Input outlives the fixture, so an action still held here would leak into the next test.
    ~VehicleControllerTest() override { Input::singleton().release_all(); }

    SceneTree tree;
    VehicleController* controller = nullptr;
};

TEST_F(VehicleControllerTest, IntentFollowsTheDriveActionStrengths) {
    Input& input = Input::singleton();
    input.action_press(InputConfig::ACCELERATE, 0.7);
    input.action_press(InputConfig::BRAKE, 0.3);
    input.action_press(InputConfig::LEAN_FORWARD, 1.0);
    input.action_press(InputConfig::LEAN_BACK, 0.4);
    tree.physics_step(1.0 / 120.0);
    EXPECT_DOUBLE_EQ(controller->intent.throttle, 0.7);
    EXPECT_DOUBLE_EQ(controller->intent.brake, 0.3);
    // The two lean actions cancel each other: 1.0 forward less 0.4 back leaves 0.6. With forward
    // released, -0.4 remains.
    EXPECT_DOUBLE_EQ(controller->intent.lean, 0.6);

    input.action_release(InputConfig::LEAN_FORWARD);
    tree.physics_step(1.0 / 120.0);
    EXPECT_DOUBLE_EQ(controller->intent.lean, -0.4);
}

TEST_F(VehicleControllerTest, DisabledControllerReadsZerosWhateverIsHeld) {
    Input& input = Input::singleton();
    for (const char* action : InputConfig::DRIVE_ACTIONS) {
        input.action_press(action, 1.0);
    }
    // Starts from nonzero values, so that the zeros below must have been written by the controller
    // and are not just its defaults.
    controller->intent = {0.5, 0.5, 0.5};
    controller->enabled = false;
    for (int tick = 0; tick < 3; ++tick) {
        tree.physics_step(1.0 / 120.0);
        EXPECT_DOUBLE_EQ(controller->intent.throttle, 0.0);
        EXPECT_DOUBLE_EQ(controller->intent.brake, 0.0);
        EXPECT_DOUBLE_EQ(controller->intent.lean, 0.0);
    }
}

}  // namespace
}  // namespace zk
