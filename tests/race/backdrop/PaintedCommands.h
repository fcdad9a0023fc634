// What a painting function draws, recorded without GL: the drawing calls of one canvas item
// that runs it, in one frame of a tree of its own at a given size.
#pragma once

#include "engine/core/SceneTree.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Renderer.h"
#include "support/TestCanvas.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace zk::test {

inline std::vector<DrawCommand> painted(const std::function<void(CanvasItem&)>& paint, Vec2 size = {1280, 720}) {
    SceneTree tree;
    auto* canvas = tree.root()->make_child<TestCanvas>();
    canvas->paint = [&paint](TestCanvas& c) { paint(c); };
    Renderer renderer(std::make_unique<RecordingBackend>());
    renderer.draw(*tree.root(), size);
    return canvas->draw_list().commands();
}

inline int count_ops(const std::vector<DrawCommand>& commands, DrawOp op) {
    return static_cast<int>(std::count_if(commands.begin(), commands.end(), [op](const DrawCommand& c) { return c.op == op; }));
}

}  // namespace zk::test
