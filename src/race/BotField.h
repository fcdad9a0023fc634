// The seven virtual opponents of an offline race: names with finish times worked out from the
// track, the bike's displacement and the laps. They never ride; they decide the place.
#pragma once

#include "data/TrackData.h"
#include "race/StandingsEntry.h"

#include <array>
#include <string>
#include <vector>

namespace zk {

struct BotEntry {
    std::string name;
    double time = 0.0;  // s
};

class BotField {
public:
    static constexpr int COUNT = 7;
    static constexpr std::array<const char*, COUNT> NAMES = {"Max", "Lena", "Rafa", "Kira", "Tomas", "Nina", "Diego"};

    BotField() = delete;

    static double class_time(const TrackData& track, int cc, int laps = 1);
    // Fastest first.
    static std::vector<BotEntry> build(const TrackData& track, int cc, int laps = 1);
    // The field for a given jitter seed; build() seeds it from the track id and cc.
    static std::vector<BotEntry> build_seeded(double base, double seed);
    // 1 + the opponents strictly faster; a tie goes to the player.
    static int position_for(const std::vector<BotEntry>& bots, double time);
    static std::vector<StandingsEntry> standings(const std::vector<BotEntry>& bots, const std::string& player_name,
                                                 double time, bool player_finished = true);
};

}  // namespace zk
