// For screenshots through the real GL backend: calls on_ready in the third frame's process step
// (the renderer has settled by then), paused or not, and ends the app's run one frame later.
#pragma once

#include "engine/core/SceneTree.h"

#include <functional>

namespace zk::test {

class ThirdFrameCapture : public Node {
public:
    std::function<void()> on_ready;

    ThirdFrameCapture() : Node("ThirdFrameCapture") { set_process_mode(ProcessMode::ALWAYS); }

protected:
    void process(double) override {
        if (++_frames == 3 && on_ready) on_ready();
        if (_frames == 4) tree()->quit(0);
    }

private:
    int _frames = 0;
};

}  // namespace zk::test
