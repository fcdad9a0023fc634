// How a race ended, with the one race-time format every screen uses.
#pragma once

#include <string>

namespace zk {

struct RaceResult {
    std::string track_id;
    std::string vehicle_id;
    bool finished = false;
    double time = 0.0;  // seconds
    int position = 1;   // 1 = first
    int players = 1;
    int checkpoints_reached = 0;
    int crashes = 0;
    int coins_collected = 0;
    int reward_coins = 0;
    bool new_record = false;
    bool lost = false;
    double previous_record = 0.0;  // 0 when there was none

    // "%02d:%02d.%02d" of minutes, seconds and hundredths; "--:--.--" for a time that is not finite.
    static std::string format_time(double t);
};

}  // namespace zk
