// Lays a track's segments end to end along x, places its surface zones and gathers its packed
// features (nitro, bridges, shortcuts, props, tunnels) as it goes. The built-in tracks are
// written with it; positions are those of one lap.
#pragma once

#include "data/SurfaceZone.h"
#include "data/TrackData.h"
#include "data/TrackSegment.h"

#include <string>
#include <vector>

namespace zk {

class TrackBuilder {
public:
    using Kind = TrackSegment::Kind;

    using Prop = TrackData::PropKind;

    // Coin groups from `first` every `stride` px while below the finish minus `margin`.
    struct CoinPattern {
        double first;
        double stride;
        double margin;
    };

    // A take-off with its nitro on the run-up, a valley to clear (none when gap is 0) and the
    // landing drop; lengths and heights in px.
    struct Jump {
        double ramp;
        double height;
        double gap = 0.0;
        double depth = 0.0;
        double landing;
        double fall;
    };

    // How far in front of a segment its nitro lies: far enough before a take-off to be fired
    // on the run-up, closer before a climb or a coaster run.
    static constexpr double TAKEOFF_NITRO_LEAD = 260.0;
    static constexpr double CLIMB_NITRO_LEAD = 120.0;

    explicit TrackBuilder(double start_x) : _x(start_x) {}

    // Appends a segment at x and moves x to its end.
    void add(Kind kind, double length, double amount = 0.0, int count = 1, int min_level = 0);
    // The first zone starts at 0 so that it covers the run-in too; later ones start at x.
    void zone(const std::string& terrain_id);

    // Features recorded at x, the start of the next segment.
    void nitro_before_takeoff();                           // in front of a RAMP, WOOD, WALL or a bridged VALLEY
    void nitro_before_climb();                             // in front of a long SLOPE, a COASTER or the FLAT into one
    void shortcut(double length, double drop, int level);  // right after a WOOD ramp, at its lip
    void prop(Prop kind, double x, double up, double scale, int level, double patrol = 0.0);
    // The jump's segments, all built from `level` on.
    void jump(const Jump& j, int level = 0);
    // A VALLEY with a bridge over it of its own span and level.
    void add_bridged_valley(double length, double depth, int level);

    // The shared underground courses; each records its own tunnel.
    void tunnel_run(int level);  // 11,800 px at `level`, back at the height it began
    void cave_course();          // 31,170 px in one level-0 tunnel, with a bridge and four nitros

    // Stores the segments, zones and features in `track` and lays its coin groups.
    void store_in(TrackData& track, CoinPattern coins) const;

    double x() const { return _x; }
    const std::vector<TrackSegment>& segments() const { return _segments; }
    const std::vector<SurfaceZone>& zones() const { return _zones; }

private:
    void _add_tunnel(double x0, int level);

    double _x;
    std::vector<TrackSegment> _segments;
    std::vector<SurfaceZone> _zones;
    std::vector<float> _nitro_xs;
    std::vector<float> _tunnels;
    std::vector<float> _bridges;
    std::vector<float> _shortcuts;
    std::vector<float> _props;
};

}  // namespace zk
