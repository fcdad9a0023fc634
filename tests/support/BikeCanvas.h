// The smallest world that shows a bike drawing: one canvas item under a recording renderer,
// whose drawing is a function the test sets, and a level bike to draw.
#pragma once

#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "support/TestCanvas.h"
#include "vehicles/BikeArt.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zk::test {

class BikeCanvasTest : public ::testing::Test {
protected:
    BikeCanvasTest() : renderer(std::make_unique<RecordingBackend>()) { canvas = tree.root()->make_child<TestCanvas>(); }

    // One frame with this drawing; what it drew.
    const DrawList& draw(std::function<void(TestCanvas&)> paint) {
        canvas->paint = std::move(paint);
        canvas->queue_redraw();
        renderer.draw(*tree.root(), {800, 600});
        return canvas->draw_list();
    }
    const DrawList& draw_bike(const VehicleData& data, const BikeDrawArgs& args,
                              const BikeCondition::Look& look = BikeArt::no_wear()) {
        return draw([&](TestCanvas& ci) { BikeArt::draw(ci, data, args, look); });
    }

    // A level bike at (400, 300) with its wheels 65 px to either side, standing on y = 356.
    static BikeDrawArgs level_bike() {
        BikeDrawArgs a;
        a.cx = Transform2D::from(0.0, {400, 300});
        a.rear_pos = {335, 326};
        a.front_pos = {465, 326};
        return a;
    }

    SceneTree tree;
    Renderer renderer;
    TestCanvas* canvas = nullptr;
    VehicleData rookie;
};

}  // namespace zk::test
