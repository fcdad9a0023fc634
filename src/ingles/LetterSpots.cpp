#include "ingles/LetterSpots.h"

#include "tracks/TrackProfile.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

struct Stretch {
    double lo = 0.0;
    double hi = 0.0;
};

// From the end of the run-up to well before the finish, over every lap of an unrolled course.
Stretch searched(const TrackData& track, std::span<const Vec2> points) {
    return {track.start_length + LetterSpots::SEARCH_FROM_START,
            points.back().x - track.end_length - LetterSpots::SEARCH_BEFORE_END};
}

// No sample of the window on either side lies higher (smaller y); equal heights do not spoil it.
bool is_top(std::span<const Vec2> points, std::size_t i) {
    const std::size_t w = LetterSpots::PEAK_WINDOW;
    for (std::size_t j = i - w; j <= i + w; ++j) {
        if (points[j].y < points[i].y) return false;
    }
    return true;
}

Vec2 lifted(Vec2 ground) { return {ground.x, ground.y - LetterSpots::LIFT}; }

// Ground points evenly along the stretch (or the whole course when the stretch is empty).
std::vector<Vec2> along_course(const TrackData& track, std::span<const Vec2> points, int n) {
    Stretch s = searched(track, points);
    if (s.hi <= s.lo) s = {track.start_length, points.back().x - track.end_length};
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double x = s.lo + (s.hi - s.lo) * (k + 0.5) / n;
        out.push_back(lifted({x, TrackProfile::height_at(points, x)}));
    }
    return out;
}

}  // namespace

std::vector<Vec2> LetterSpots::peaks(const TrackData& track, std::span<const Vec2> points) {
    std::vector<Vec2> out;
    const std::size_t w = PEAK_WINDOW;
    if (points.size() <= 2 * w) return out;
    const Stretch s = searched(track, points);
    std::size_t i = w;
    while (i < points.size() - w) {
        const Vec2 p = points[i];
        if (p.x < s.lo || p.x > s.hi || !is_top(points, i)) {
            ++i;
        } else if (out.empty() || p.x > out.back().x + MIN_PEAK_GAP) {
            out.push_back(lifted(p));
            i += w;
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<Vec2> LetterSpots::place(const TrackData& track, std::span<const Vec2> points, std::span<const Vec2> coins,
                                     int letters) {
    if (letters <= 0 || points.empty()) return {};
    const std::vector<Vec2> tops = peaks(track, points);
    if (std::ssize(tops) >= letters) return spread(tops, letters);
    if (std::ssize(coins) >= letters + COIN_SPARE) return spread(coins, letters);
    // Too few hills and coin spots: without this the word could never be completed there.
    return along_course(track, points, letters);
}

std::vector<Vec2> LetterSpots::spread(std::span<const Vec2> spots, int n) {
    std::vector<Vec2> out;
    if (n <= 0 || spots.empty()) return out;
    out.reserve(static_cast<std::size_t>(n));
    const double step = static_cast<double>(spots.size()) / n;
    for (int k = 0; k < n; ++k) {
        const auto at = static_cast<std::size_t>(std::floor(step * (k + 0.5)));
        out.push_back(spots[std::min(at, spots.size() - 1)]);
    }
    return out;
}

}  // namespace zk
