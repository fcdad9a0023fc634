/*
 * Drives a race from PREPARING through COUNTDOWN and RACING to FINISHED, and counts what happens
 * on the way. physics_process advances it on one of two clocks: summed tick deltas after begin(),
 * or the server's time after begin_at(). Both end in _start(), and reports of checkpoints,
 * crashes, coins and the finish count only while RACING.
 */
#include "race/RaceManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zk {
namespace {

// A sum of 1/120 steps misses 3.0 by a rounding error; without this slack the numbers would
// change and the race would start one tick late.
constexpr double TICK_SLACK = 1e-9;

}  // namespace

void RaceManager::setup(int checkpoints) {
    checkpoint_total = checkpoints;
    reset();
}

void RaceManager::reset() {
    // Dropping the clock returns physics_process to the local countdown, so begin_at() has to
    // follow reset(), not precede it.
    _server_clock = nullptr;
    elapsed = 0.0;
    last_checkpoint = -1;
    crashes = 0;
    coins_collected = 0;
    lap = 1;
    _announced = -1;
    _set_state(State::PREPARING);
}

void RaceManager::begin(bool skip_countdown) {
    if (skip_countdown) {
        _start();
        return;
    }
    _countdown_left = COUNTDOWN_SECONDS;
    _announced = -1;
    _set_state(State::COUNTDOWN);
}

void RaceManager::begin_at(std::int64_t start_server_msec, ServerClock server_clock) {
    _server_clock = std::move(server_clock);
    _online_start_msec = start_server_msec;
    _announced = -1;
    _set_state(State::COUNTDOWN);
}

void RaceManager::physics_process(double delta) {
    if (_server_clock) {
        _online_step();
        return;
    }
    if (state == State::COUNTDOWN) {
        _countdown_left -= delta;
        // The first tick of 1/120 s leaves 2.99, which rounds up to 3; a new number is announced
        // when a whole second has gone.
        const int value = std::max(0, static_cast<int>(std::ceil(_countdown_left - TICK_SLACK)));
        if (value != _announced) _announce(value);
        if (_countdown_left <= TICK_SLACK) _start();
    } else if (state == State::RACING) {
        elapsed += delta;
    }
}

void RaceManager::_online_step() {
    const std::int64_t rel = _server_clock() - _online_start_msec;
    if (state == State::COUNTDOWN) {
        // Before the start rel is negative: -2001 gives 3000 / 1000 = 3, -2000 gives 2, and -5000
        // gives 5, held at 3.
        if (rel < 0) {
            // ceil(-rel / 1000) in whole milliseconds, so no float rounding decides a second.
            const std::int64_t value = std::clamp<std::int64_t>((-rel + 999) / 1000, 0, COUNTDOWN_SECONDS);
            if (value != _announced) _announce(static_cast<int>(value));
        } else {
            _start();
        }
    }
    // Not an else branch: the tick that starts the race also takes its time from the server, so a
    // client 250 ms late begins at 0.25 s.
    if (state == State::RACING) elapsed = std::max(0.0, static_cast<double>(rel) / 1000.0);
}

void RaceManager::_start() {
    elapsed = 0.0;
    _set_state(State::RACING);
    // The local countdown has already announced 0 by now; a skipped or online one has not.
    if (_announced != 0) _announce(0);
    race_started.emit();
}

void RaceManager::_announce(int value) {
    _announced = value;
    countdown_tick.emit(value);
}

void RaceManager::_set_state(State s) {
    state = s;
    state_changed.emit(s);
}

bool RaceManager::register_checkpoint(int index) {
    if (state != State::RACING || index != last_checkpoint + 1) return false;
    last_checkpoint = index;
    checkpoint_passed.emit(index, elapsed);
    return true;
}

void RaceManager::register_crash() {
    if (state == State::RACING) ++crashes;
}

void RaceManager::register_coin() {
    if (state == State::RACING) ++coins_collected;
}

bool RaceManager::register_finish(const std::string& track_id, const std::string& vehicle_id) {
    // With no checkpoints both sides are -1, so the finish counts at once.
    if (state != State::RACING || last_checkpoint != checkpoint_total - 1) return false;
    // Set before the signal goes out, so a second finish is refused even from inside a listener.
    _set_state(State::FINISHED);
    RaceResult result;
    result.track_id = track_id;
    result.vehicle_id = vehicle_id;
    result.finished = true;
    result.time = elapsed;
    result.checkpoints_reached = last_checkpoint + 1;
    result.crashes = crashes;
    result.coins_collected = coins_collected;
    race_finished.emit(result);
    return true;
}

void RaceManager::announce_lap(int new_lap) {
    lap = new_lap;
    lap_completed.emit(new_lap, elapsed);
}

}  // namespace zk
