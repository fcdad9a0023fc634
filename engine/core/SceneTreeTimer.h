// One-shot countdown made by SceneTree::create_timer; emits timeout once, unless stopped first.
#pragma once

#include "engine/core/Signal.h"

namespace zk {

struct TimerOptions {
    bool process_always = false;     // keeps counting while the tree is paused
    bool ignore_time_scale = false;  // counts real time
};

class SceneTreeTimer {
public:
    Signal<> timeout;

    double time_left() const { return _time_left; }
    // The tree drops the timer without emitting timeout.
    void stop() { _done = true; }

private:
    friend class SceneTree;

    SceneTreeTimer(double seconds, TimerOptions options) : _time_left(seconds), _options(options) {}
    void _advance(double delta, double real_delta, bool paused);

    double _time_left;
    TimerOptions _options;
    bool _done = false;
};

}  // namespace zk
