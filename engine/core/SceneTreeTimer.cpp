/*
 * Takes one frame's time off a timer and emits timeout when none is left.
 */
#include "engine/core/SceneTreeTimer.h"

#include "engine/core/Engine.h"

namespace zk {

void SceneTreeTimer::_advance(double delta, double real_delta, bool paused) {
    if (_done || (paused && !_options.process_always)) {
        return;
    }
    _time_left -= _options.ignore_time_scale ? real_delta : delta;
    // The tolerance keeps a tiny rounding remainder from costing another frame.
    if (_time_left <= Engine::TIME_EPSILON) {
        _time_left = 0.0;
        _done = true;
        timeout.emit();
    }
}

}  // namespace zk
