// Where the letters of a race's word lie: on the tops of the course's hills, spread evenly over
// them, else on the track's coin spots, else evenly along the course, so that every track can
// carry every word. Node-free, so it can be checked on every track without a race.
#pragma once

#include "data/TrackData.h"
#include "engine/math/Vec2.h"

#include <span>
#include <vector>

namespace zk {

class LetterSpots {
public:
    static constexpr double SEARCH_FROM_START = 1500.0;   // px after the flat run-up
    static constexpr double SEARCH_BEFORE_END = 2200.0;   // px before the finish line
    static constexpr int PEAK_WINDOW = 14;                // samples each side that must not lie higher
    static constexpr double MIN_PEAK_GAP = 600.0;         // px an accepted top lies beyond the one before
    static constexpr double LIFT = 70.0;                  // px above the ground
    static constexpr int COIN_SPARE = 2;                  // coin spots beyond the letters the fallback needs

    LetterSpots() = delete;

    // The hill tops of the course, each LIFT px above its ground point, in track order.
    static std::vector<Vec2> peaks(const TrackData& track, std::span<const Vec2> points);
    // One spot per letter, in track order: the middles of n equal shares of the peaks when there
    // are enough of them, else of the coin spots (when they hold COIN_SPARE more than n), else
    // points evenly along the searched stretch of the course.
    static std::vector<Vec2> place(const TrackData& track, std::span<const Vec2> points, std::span<const Vec2> coins,
                                   int letters);
    // The spot at the middle of each of n equal shares of the list.
    static std::vector<Vec2> spread(std::span<const Vec2> spots, int n);
};

}  // namespace zk
