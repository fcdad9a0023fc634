// One row of the standings that the race scenes, the HUD and the results screen show.
#pragma once

#include <string>

namespace zk {

// The defaults are what a reader assumes for a field a peer left out.
struct StandingsEntry {
    std::string name = "Player";
    int position = 1;
    double time = 0.0;  // s; infinite for an offline player who did not finish
    bool finished = true;
    bool is_local = false;
};

}  // namespace zk
