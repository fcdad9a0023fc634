// The bounds a track's course keeps, shared by the track record and its segments and zones: far
// above every built-in track, low enough that a course's points, chunks and pickups stay few
// enough to build in moments.
#pragma once

namespace zk {

struct CourseLimits {
    static constexpr int MAX_LEVEL = 4;                   // the highest level gate
    static constexpr double MAX_LENGTH = 1'000'000.0;     // px of a whole course, laps unrolled
    static constexpr double MAX_SEGMENT_LENGTH = 20'000.0;
    static constexpr double MAX_RUN = 20'000.0;           // px of the run-in or the run-out
    static constexpr double MAX_HEIGHT = 10'000.0;        // px of a shape, a drop or a pickup's lift
    static constexpr double MAX_DECK_LENGTH = 20'000.0;   // px of a shortcut deck or a bridge
    static constexpr int MAX_SHAPE_COUNT = 100;           // waves or bumps in one segment
};

}  // namespace zk
