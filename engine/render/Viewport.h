// The size of the picture being drawn, in window pixels: set by the renderer each frame and
// read by cameras and full-screen items. Before the first frame it is the default window size.
#pragma once

#include "engine/math/Vec2.h"

namespace zk {

class Viewport {
public:
    static constexpr Vec2 DEFAULT_SIZE{1280.0, 720.0};

    Viewport() = delete;

    static Vec2 size();
    // Sizes below one pixel are raised to one.
    static void set_size(Vec2 size);
};

}  // namespace zk
