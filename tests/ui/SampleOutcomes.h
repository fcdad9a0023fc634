// The race outcomes the overlay tests show: a win with a first finish and a race lost by a
// missing letter, against the field of the rules' worked example (par 105 s, two laps, 250 cc,
// seed 500).
#pragma once

#include "core/RaceResult.h"
#include "race/BotField.h"

#include <vector>

namespace zk::test {

inline std::vector<BotEntry> sample_bots() { return BotField::build_seeded(170.573, 500.0); }

inline RaceResult sample_win() {
    RaceResult r;
    r.finished = true;
    r.time = 140.25;
    r.new_record = true;
    return r;
}

inline RaceResult sample_defeat() {
    RaceResult r;
    r.lost = true;
    r.time = 171.5;
    r.position = 8;
    r.players = 8;
    r.previous_record = 130.0;
    return r;
}

}  // namespace zk::test
