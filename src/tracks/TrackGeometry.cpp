#include "tracks/TrackGeometry.h"

#include "core/Log.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zk {
namespace {

constexpr const char* CTX = "TrackGeometry";

constexpr double CHASM_LEAD = 2600.0;  // no checkpoint from this far before a chasm ...
constexpr double CHASM_TAIL = 200.0;   // ... to this far after it
constexpr int CHASM_PASSES = 4;
constexpr double FINISH_CLEARANCE = 0.4;  // spacings kept free of checkpoints before the finish

// A checkpoint planned near a chasm moves back in front of it; moved into the reach of an earlier
// chasm, it moves again.
double cleared_of_chasms(const TrackData& track, double x) {
    for (int pass = 0; pass < CHASM_PASSES; ++pass) {
        bool moved = false;
        double start = track.start_length;
        for (const TrackSegment& s : track.segments) {
            const bool chasm = s.kind == TrackSegment::Kind::VALLEY && s.amount >= TrackGeometry::ABYSS_DEPTH;
            if (chasm && start - CHASM_LEAD < x && x < start + s.length + CHASM_TAIL) {
                x = start - CHASM_LEAD;
                moved = true;
                break;
            }
            start += s.length;
        }
        if (!moved) break;
    }
    return x;
}

std::vector<double> place_checkpoints(const TrackData& track, double finish_x) {
    std::vector<double> out;
    const double spacing = track.checkpoint_spacing;
    if (!(spacing > 0.0)) {
        Log::warn(Log::fmt("Track %s has checkpoint spacing %g: no checkpoints", track.id.c_str(), spacing), CTX);
        return out;
    }
    const double last = finish_x - FINISH_CLEARANCE * spacing;
    for (double x = track.start_length + spacing; x < last;) {
        // Clearing never moves a later checkpoint behind an earlier one, but chasms near the start can
        // pull one back to the start or behind it, where it could never be reached: it is left out.
        const double cleared = cleared_of_chasms(track, x);
        if (cleared > track.start_length) out.push_back(cleared);
        const double next = x + spacing;
        if (!(next > x)) break;  // a spacing too small to move on from x
        x = next;
    }
    return out;
}

std::vector<TrackGeometry::Pool> find_pools(const TrackData& track, std::span<const Vec2> points) {
    std::vector<TrackGeometry::Pool> out;
    double start = track.start_length;
    for (const TrackSegment& s : track.segments) {
        // No level test: a puddle flattened by the level gate still holds water.
        if (s.kind == TrackSegment::Kind::PUDDLE) {
            out.push_back({start, start + s.length, TrackProfile::height_at(points, start)});
        }
        start += s.length;
    }
    return out;
}

}  // namespace

TrackGeometry TrackGeometry::build(std::shared_ptr<const TrackData> track, const TrackProfile::Terrains& terrains) {
    TrackGeometry g;
    if (!track) {
        Log::error("No track to build", CTX);
        return g;
    }
    g._points = TrackProfile::build(*track, terrains);
    g._finish_x = track->finish_x();
    g._checkpoint_xs = place_checkpoints(*track, g._finish_x);
    g._coins = TrackProfile::coin_positions(*track, g._points);
    g._nitros = TrackProfile::nitro_positions(*track, g._points);
    g._pools = find_pools(*track, g._points);
    g._track = std::move(track);
    return g;
}

double TrackGeometry::ground_y_at(double x) const { return TrackProfile::height_at(_points, x); }

Transform2D TrackGeometry::ground_transform_at(double x, double ride_height) const {
    const double angle = TrackProfile::slope_angle_at(_points, x);
    const Vec2 ground{x, ground_y_at(x)};
    const Vec2 up{std::sin(angle), -std::cos(angle)};
    return Transform2D::from(angle, ground + up * (ride_height + RESPAWN_LIFT));
}

Transform2D TrackGeometry::spawn_transform(double ride_height) const {
    return ground_transform_at(SPAWN_X, ride_height);
}

Transform2D TrackGeometry::respawn_transform(int index, double ride_height) const {
    if (index < 0 || index >= checkpoint_count()) return spawn_transform(ride_height);
    return ground_transform_at(_checkpoint_xs[static_cast<std::size_t>(index)] - RESPAWN_BACK, ride_height);
}

double TrackGeometry::water_submerge(Vec2 pos, double radius) const {
    for (const Pool& pool : _pools) {
        if (pool.x0 <= pos.x && pos.x <= pool.x1) return clampd(pos.y + radius - pool.y, 0.0, 2.0 * radius);
    }
    return 0.0;
}

double TrackGeometry::progress_at(double x) const {
    // At least 1 px of course, as in race_progress: a finish at or behind the spawn divides by nothing.
    return clampd((x - SPAWN_X) / std::max(_finish_x - SPAWN_X, 1.0), 0.0, 1.0);
}

double TrackGeometry::race_progress(int last_checkpoint, double x) const {
    const int count = checkpoint_count();
    last_checkpoint = std::clamp(last_checkpoint, -1, count - 1);
    const double lo = last_checkpoint < 0 ? SPAWN_X : _checkpoint_xs[static_cast<std::size_t>(last_checkpoint)];
    const double hi =
        last_checkpoint + 1 >= count ? _finish_x : _checkpoint_xs[static_cast<std::size_t>(last_checkpoint + 1)];
    return last_checkpoint + 1 + clampd((x - lo) / std::max(hi - lo, 1.0), 0.0, 0.999);
}

}  // namespace zk
