/*
 * Sums the bike's rotation tick by tick while it is airborne, turns the sum into whole flips on
 * landing, and emits them once CONFIRM_TIME has run out without a crash.
 */
#include "ingles/TrickDetector.h"

#include "engine/math/MathUtil.h"

#include <cmath>

namespace zk {

void TrickDetector::reset(double rotation) {
    _was_airborne = false;
    _air_time = 0.0;
    _accumulated = 0.0;
    _previous_rotation = rotation;
    _confirm_left = 0.0;
    _pending_flips = 0;
}

void TrickDetector::update(double delta, double rot, bool airborne, bool active) {
    const bool air = airborne && active;
    if (air) {
        if (!_was_airborne) {
            _accumulated = 0.0;
            _air_time = 0.0;
        }
        // Adding up the small turns of each tick lets the total pass a full turn, which a single
        // angle could not show.
        _accumulated += angle_difference(_previous_rotation, rot);
        _air_time += delta;
    } else if (_was_airborne && active && _air_time >= MIN_AIR_TIME) {
        _on_landing();
    }
    _was_airborne = air;
    // Also while grounded or crashed, so a respawn's jump of rotation is never counted.
    _previous_rotation = rot;

    if (_confirm_left <= 0.0) return;
    // A crash during the countdown drops the pending flips unpaid.
    if (!active) {
        _confirm_left = 0.0;
        return;
    }
    _confirm_left -= delta;
    if (_confirm_left <= 0.0) trick_done.emit(_pending_flips, _pending_backward);
}

void TrickDetector::_on_landing() {
    // A flip counts from 85 % of its turn: 0.85 turns (306 degrees) give 1, 1.84 still 1, and 1.85
    // give 2. The sign of the sum tells the direction only.
    const int flips = static_cast<int>(
        std::floor((std::abs(_accumulated) + TAU * (1.0 - FLIP_FRACTION)) / TAU));
    if (flips <= 0) return;
    _pending_flips = flips;
    _pending_backward = _accumulated < 0.0;
    _confirm_left = CONFIRM_TIME;
}

}  // namespace zk
