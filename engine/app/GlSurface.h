// What drawing on a thread of its own needs of the window: its GL context bound to the calling
// thread or let go of, the finished frame shown, and the size and clear colour of the next one.
#pragma once

#include "engine/math/Color.h"

#include <functional>

namespace zk {

struct GlSurface {
    // true binds the context to the calling thread, false lets go of it there.
    std::function<bool(bool)> make_current;
    std::function<void()> swap;
    // The drawable in pixels, and the colour it starts from; asked on the thread that records.
    std::function<void(int&, int&)> drawable_size;
    std::function<Color()> clear_color;
    // Last on a drawing thread before it ends: the platform frees what it kept for the thread.
    std::function<void()> thread_ends;
};

}  // namespace zk
