/*
 * Plays a list of steps in order, each holding tweeners that run side by side. The building calls
 * all go through _append until the first advance that is allowed to run, after which the list is
 * fixed. From then on _advance feeds frame time to the current step, and _run_step turns it into
 * eased weights for the setters.
 */
#include "engine/core/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace zk {

namespace {

// Maps linear progress t in [0, 1] to the weight of `to`; exactly 0 at 0 and 1 at 1.
double eased(Ease ease, double t) {
    switch (ease) {
    case Ease::LINEAR:
        return t;
    case Ease::EASE_OUT: {
        const double u = 1.0 - t;
        return 1.0 - u * u * u;
    }
    case Ease::BACK_OUT: {
        constexpr double OVERSHOOT = 1.70158;  // peaks about 10% past the end
        // u runs from -1 to 0; near the end the squared term outweighs the cubic one, giving about
        // 1.1 at t = 0.58.
        const double u = t - 1.0;
        return 1.0 + (OVERSHOOT + 1.0) * u * u * u + OVERSHOOT * u * u;
    }
    case Ease::EASE_IN_OUT: {
        // The halves meet at 0.5 and mirror each other: t = 0.25 gives 0.0625 and t = 0.75 gives
        // 0.9375.
        if (t < 0.5) {
            return 4.0 * t * t * t;
        }
        const double u = 2.0 - 2.0 * t;
        return 1.0 - u * u * u / 2.0;
    }
    }
    return t;
}

}  // namespace

Tween& Tween::tween_interval(double seconds) {
    return _append({seconds, Ease::LINEAR, {}});
}

Tween& Tween::tween_callback(std::function<void()> fn) {
    // With zero duration the tweener is done the first time its step runs, so fn is called once.
    return _append({0.0, Ease::LINEAR, [fn = std::move(fn)](double) { fn(); }});
}

Tween& Tween::set_parallel(bool parallel) {
    _parallel_all = parallel;
    return *this;
}

Tween& Tween::parallel() {
    _next_parallel = true;
    return *this;
}

Tween& Tween::set_process_always(bool always) {
    _process_always = always;
    return *this;
}

Tween& Tween::set_ignore_time_scale(bool ignore) {
    _ignore_time_scale = ignore;
    return *this;
}

void Tween::kill() {
    _killed = true;
}

bool Tween::is_running() const {
    // _bound tells a tween that never had a node from one whose node was freed, as both read null.
    return !_killed && !_finished && !(_bound && !_bound_node);
}

Tween& Tween::_append(Tweener tweener) {
    if (_started) {
        return *this;  // steps must not change under a running tween
    }
    tweener.duration = std::max(tweener.duration, 0.0);
    // Adding A (1 s), then parallel() and B (2 s), then C gives two steps: A with B lasting 2 s,
    // then C.
    if (_steps.empty() || !(_parallel_all || _next_parallel)) {
        _steps.emplace_back();
    }
    Step& step = _steps.back();
    step.duration = std::max(step.duration, tweener.duration);
    step.tweeners.push_back(std::move(tweener));
    _next_parallel = false;
    return *this;
}

void Tween::_advance(double delta, double real_delta, bool paused) {
    if (!is_running() || !_may_run(paused)) {
        return;
    }
    _started = true;
    double left = _ignore_time_scale ? real_delta : delta;
    // One frame can cross several steps: with steps of 0.1 s and 0.3 s, a delta of 0.25 ends the
    // first and gives 0.15 to the second. A tween without steps finishes at once.
    while (_current < _steps.size()) {
        Step& step = _steps[_current];
        step.elapsed += left;
        if (!_run_step(step)) {
            return;
        }
        // Time past the end of a step belongs to the next, so the total never drifts.
        left = std::max(step.elapsed - step.duration, 0.0);
        ++_current;
    }
    _finished = true;
    finished.emit();
}

bool Tween::_may_run(bool paused) const {
    if (_process_always) {
        return true;
    }
    if (_bound) {
        const Node* node = _bound_node.get();
        // can_process is also false outside the tree, so the tween waits while its node is
        // detached.
        return node != nullptr && node->can_process();
    }
    return !paused;
}

// True when the step has ended and the tween is still alive.
bool Tween::_run_step(Step& step) {
    const bool step_ends = step.elapsed >= step.duration - Engine::TIME_EPSILON;
    for (Tweener& tweener : step.tweeners) {
        if (tweener.done) {
            continue;
        }
        tweener.done = step_ends || step.elapsed >= tweener.duration - Engine::TIME_EPSILON;
        if (tweener.apply) {
            // A finished tweener gets exactly 1, which also keeps a zero duration out of the
            // division.
            tweener.apply(eased(tweener.ease, tweener.done ? 1.0 : step.elapsed / tweener.duration));
        }
        // A setter or callback may kill its own tween; the tweeners after it must then not run.
        if (_killed) {
            return false;
        }
    }
    return step_ends;
}

}  // namespace zk
