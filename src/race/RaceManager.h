// The referee of one race on the client: state machine, race clock, countdown, checkpoint
// order, crash and coin counts and laps. The scene and track objects report to it; everyone
// else listens to its signals.
#pragma once

#include "core/RaceResult.h"
#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

class RaceManager : public Node {
public:
    enum class State { PREPARING, COUNTDOWN, RACING, FINISHED };

    static constexpr int COUNTDOWN_SECONDS = 3;

    // Server time in milliseconds.
    using ServerClock = std::function<std::int64_t()>;

    RaceManager() : Node("RaceManager") {}

    State state = State::PREPARING;
    double elapsed = 0.0;
    int checkpoint_total = 0;
    int last_checkpoint = -1;
    int crashes = 0;
    int coins_collected = 0;
    int laps_total = 1;
    int lap = 1;

    Signal<State> state_changed;
    Signal<int> countdown_tick;
    Signal<> race_started;
    Signal<int, double> checkpoint_passed;
    Signal<const RaceResult&> race_finished;
    Signal<int, double> lap_completed;

    void setup(int checkpoints);
    void reset();
    void begin(bool skip_countdown = false);
    void begin_at(std::int64_t start_server_msec, ServerClock server_clock);
    bool is_racing() const { return state == State::RACING; }

    bool register_checkpoint(int index);
    void register_crash();
    void register_coin();
    bool register_finish(const std::string& track_id, const std::string& vehicle_id);

    // The race scene counts the lap marks and announces each new lap through here.
    void announce_lap(int new_lap);

protected:
    void physics_process(double delta) override;

private:
    void _set_state(State s);
    void _announce(int value);
    void _online_step();
    void _start();

    double _countdown_left = 0.0;
    int _announced = -1;
    ServerClock _server_clock;
    std::int64_t _online_start_msec = 0;
};

}  // namespace zk
