// The GL backend's drawing thread: given the window's surface it takes the GL context and, for
// each frame handed over, draws it and shows the window while the caller reads the next frame.
// The caller takes the context back whenever it needs GL itself (a capture, the end).
#pragma once

#include "engine/app/GlSurface.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zk {

class GlDrawThread {
public:
    GlDrawThread() = default;
    ~GlDrawThread();
    GlDrawThread(const GlDrawThread&) = delete;
    GlDrawThread& operator=(const GlDrawThread&) = delete;

    // From now on draw runs on the thread for every frame handed over, and the window is shown
    // after it. Call from the thread that made the context, with it current.
    void start(GlSurface surface, std::function<void()> draw);
    bool running() const { return _worker.joinable(); }
    const GlSurface& surface() const { return _surface; }

    // Waits until the thread has no frame in hand.
    void wait_idle();
    // Hands a prepared frame over; the first lets go of the context on the caller's thread.
    void hand_over();
    // Waits for the frame in hand and takes the context back to the caller's thread.
    void take_context();
    // Ends the thread; the context is current on the caller's thread again.
    void stop();

private:
    void _loop();

    GlSurface _surface;
    std::function<void()> _draw;
    std::thread _worker;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _job = false;           // a prepared frame waits for, or is in, the drawing thread
    bool _release = false;       // the drawing thread is asked to let go of the context
    bool _quit = false;
    bool _worker_bound = false;  // the context is current on the drawing thread
    bool _caller_bound = true;   // on the thread that hands frames over
};

}  // namespace zk
