#include "race/BotField.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zk {

double BotField::class_time(const TrackData& track, int cc, int laps) {
    return track.par_time * laps * std::pow(125.0 / std::max(cc, 50), 0.3);
}

std::vector<BotEntry> BotField::build(const TrackData& track, int cc, int laps) {
    // The floor of 50 cc holds for the jitter too, so a smaller bike meets the 50 cc field.
    const double seed = static_cast<double>(StableHash::of_text(track.id) % 997U) + std::max(cc, 50);
    return build_seeded(class_time(track, cc, laps), seed);
}

std::vector<BotEntry> BotField::build_seeded(double base, double seed) {
    std::vector<BotEntry> bots;
    bots.reserve(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        const double jitter = frac(std::sin(seed * 12.9898 + i * 78.233) * 43758.5453);
        bots.push_back({NAMES[static_cast<std::size_t>(i)], base * (0.86 + 0.05 * i + 0.03 * jitter)});
    }
    return bots;
}

int BotField::position_for(const std::vector<BotEntry>& bots, double time) {
    return 1 + static_cast<int>(std::count_if(bots.begin(), bots.end(), [time](const BotEntry& b) { return b.time < time; }));
}

std::vector<StandingsEntry> BotField::standings(const std::vector<BotEntry>& bots, const std::string& player_name,
                                                double time, bool player_finished) {
    std::vector<StandingsEntry> rows;
    rows.reserve(bots.size() + 1);
    const double player_time = player_finished ? time : std::numeric_limits<double>::infinity();
    rows.push_back({player_name, 1, player_time, player_finished, true});
    for (const BotEntry& b : bots) rows.push_back({b.name, 1, b.time, true, false});
    // The player's row goes first and the sort is stable, so a tie goes to the player here as
    // in position_for.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StandingsEntry& a, const StandingsEntry& b) { return a.time < b.time; });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].position = static_cast<int>(i) + 1;
    return rows;
}

}  // namespace zk
