// Counts the whole flips of one airborne phase and reports them once the bike has landed and
// stayed upright for a moment.
#pragma once

#include "engine/core/Signal.h"

namespace zk {

class TrickDetector {
public:
    static constexpr double MIN_AIR_TIME = 0.35;
    static constexpr double CONFIRM_TIME = 0.4;
    static constexpr double FLIP_FRACTION = 0.85;

    // flips >= 1; backward for back flips (counter-clockwise on screen).
    Signal<int, bool> trick_done;

    void reset(double rotation = 0.0);
    // rot: chassis rotation, clockwise on screen; active: the bike is ridden, not crashed.
    void update(double delta, double rot, bool airborne, bool active);

private:
    void _on_landing();

    bool _was_airborne = false;
    double _air_time = 0.0;
    double _accumulated = 0.0;
    double _previous_rotation = 0.0;
    double _confirm_left = 0.0;
    int _pending_flips = 0;
    bool _pending_backward = false;
};

}  // namespace zk
