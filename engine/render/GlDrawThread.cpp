/*
 * Runs the draw callback and the window swap on a worker thread, with one mutex and condition
 * variable carrying the _job, _release and _quit flags between it and the caller. A GL context can
 * be current on only one thread at a time, so one side lets go before the other binds. _job holds
 * a single frame, so wait_idle() has to come before the next hand_over().
 */
#include "engine/render/GlDrawThread.h"

#include <cstdio>

namespace zk {

GlDrawThread::~GlDrawThread() { stop(); }

void GlDrawThread::start(GlSurface surface, std::function<void()> draw) {
    if (running()) return;
    _surface = std::move(surface);
    _draw = std::move(draw);
    _worker = std::thread([this] { _loop(); });
}

void GlDrawThread::stop() {
    if (!running()) return;
    {
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _changed.notify_all();
    _worker.join();
    _surface.make_current(true);
}

void GlDrawThread::_loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _job || _release || _quit; });
        // A pending frame goes before _release and _quit, so stop() still lets a frame already
        // handed over be drawn.
        if (_job) {
            lock.unlock();
            if (!_worker_bound) {
                _worker_bound = _surface.make_current(true);
                if (!_worker_bound) std::fprintf(stderr, "GlBackend: the drawing thread cannot take the GL context\n");
            }
            _draw();
            _surface.swap();
            lock.lock();
            // Cleared only after the swap, so once wait_idle() returns the worker has finished
            // with the data the draw callback reads.
            _job = false;
        } else {
            if (_worker_bound) _surface.make_current(false);
            _worker_bound = false;
            _release = false;
            if (_quit) {
                if (_surface.thread_ends) _surface.thread_ends();
                return;
            }
        }
        _changed.notify_all();
    }
}

void GlDrawThread::wait_idle() {
    if (!running()) return;
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_job; });
}

void GlDrawThread::hand_over() {
    if (_caller_bound) {
        _surface.make_current(false);
        _caller_bound = false;
    }
    {
        std::lock_guard lock(_mutex);
        _job = true;
    }
    _changed.notify_all();
}

void GlDrawThread::take_context() {
    if (!running()) return;
    wait_idle();
    {
        std::unique_lock lock(_mutex);
        if (_worker_bound) {
            _release = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return !_release; });
        }
    }
    if (!_caller_bound) _caller_bound = _surface.make_current(true);
}

}  // namespace zk
