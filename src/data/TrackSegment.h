// One piece of a track's course.
#pragma once

#include <string>

namespace zk {

struct TrackSegment {
    // Stored by number in content files: keep the order.
    enum class Kind { FLAT, SLOPE, HILL, BUMPS, ROLLERS, RAMP, DROP, VALLEY, PUDDLE, WOOD, WALL, COASTER };

    Kind kind = Kind::FLAT;
    double length = 400.0;  // px
    double amount = 0.0;    // px of rise, hill height or dip depth; negative for a drop
    int count = 1;          // repetitions inside the piece
    int min_level = 0;      // lowest level gate at which the piece is built in full

    static TrackSegment make(Kind kind, double length, double amount = 0.0, int count = 1, int min_level = 0) {
        return {kind, length, amount, count, min_level};
    }

    bool operator==(const TrackSegment&) const = default;

    // Content files are refused a piece that runs backwards (it would fold the ground over
    // itself) or whose size would take the course out of its bounds.
    bool check(std::string& why) const;

    template <class V>
    void visit_fields(V& v) {
        v.field("kind", kind);
        v.field("length", length);
        v.field("amount", amount);
        v.field("count", count);
        v.field("min_level", min_level);
    }
};

}  // namespace zk
