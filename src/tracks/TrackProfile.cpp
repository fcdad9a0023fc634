#include "tracks/TrackProfile.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zk {
namespace {

using Kind = TrackSegment::Kind;

// Eased ends of a slope and a ramp: at most this many px, at most this share of the length.
constexpr double SLOPE_EASE = 80.0;
constexpr double SLOPE_EASE_SHARE = 0.25;
constexpr double RAMP_EASE = 60.0;
constexpr double RAMP_EASE_SHARE = 0.4;
constexpr double WALL_FLAT_FROM = 0.93;  // share of a quarter pipe's length before its flat top
constexpr double ROLLER_EDGE = 0.12;     // share of the length over which rollers fade in and out

// Softening above the level gate: waves keep their count at a lower height; long climbs and
// drops become a gentle hill so the rest of the course keeps its heights.
constexpr double SOFT_WAVE_SHARE = 0.6;
constexpr double SOFT_HILL_MIN_LENGTH = 900.0;
constexpr double SOFT_HILL_MIN_AMOUNT = 60.0;
constexpr double SOFT_HILL_SHARE = 0.3;
constexpr double SOFT_HILL_MAX = 260.0;

constexpr std::uint32_t MOUNTAIN_SEED_MODULUS = 997;

const double WALL_DIVISOR = 1.0 - std::sqrt(1.0 - WALL_FLAT_FROM * WALL_FLAT_FROM);

double smootherstep(double t) {
    t = clampd(t, 0.0, 1.0);
    return t * t * t * (t * (6.0 * t - 15.0) + 10.0);
}

double hump(double t) { return 0.5 * (1.0 - std::cos(TAU * t)); }

// Both eased shapes are written in shares of the length, so a zero-length piece still has one.
// Slope: parabolic ends round a straight middle; reaches `amount` at t = 1.
double eased_slope(double length, double amount, double t) {
    const double f = length * SLOPE_EASE_SHARE > SLOPE_EASE ? SLOPE_EASE / length : SLOPE_EASE_SHARE;
    const double k = 2.0 * f * (1.0 - f);
    if (t <= f) return amount * t * t / k;
    if (t >= 1.0 - f) return amount - amount * (1.0 - t) * (1.0 - t) / k;
    return amount * (t - 0.5 * f) / (1.0 - f);
}

// Kicker: eased in only, so it ends at full steepness in a lip.
double kicker(double length, double amount, double t) {
    const double f = length * RAMP_EASE_SHARE > RAMP_EASE ? RAMP_EASE / length : RAMP_EASE_SHARE;
    const double rest = 1.0 - 0.5 * f;
    if (t <= f) return amount * t * t / (2.0 * f * rest);
    return amount * (t - 0.5 * f) / rest;
}

// At least `minimum` samples, about one per STEP.
std::size_t sample_count(double length, std::size_t minimum) {
    const double n = std::round(length / TrackProfile::STEP);
    return n > static_cast<double>(minimum) ? static_cast<std::size_t>(n) : minimum;
}

// Appends the ground left to right from the running x and height.
struct Sampler {
    std::vector<Vec2> points;
    double x = -TrackProfile::RUN_IN;
    double y = 0.0;  // screen y of the ground where the next piece starts

    void flat(double length) {
        const std::size_t n = sample_count(length, 1);
        const double dx = length / static_cast<double>(n);
        for (std::size_t i = 1; i <= n; ++i) points.emplace_back(x + static_cast<double>(i) * dx, y);
        x += length;
    }

    // Returns the height of its last sample.
    double shape(const TrackSegment& s) {
        const std::size_t n = sample_count(s.length, 2);
        const double dx = s.length / static_cast<double>(n);
        double last = y;
        for (std::size_t i = 1; i <= n; ++i) {
            last = y - TrackProfile::offset_at(s, static_cast<double>(i) / static_cast<double>(n));
            points.emplace_back(x + static_cast<double>(i) * dx, last);
        }
        x += s.length;
        return last;
    }

    // The ground after a softened piece goes on at the height it had before it.
    void softened(const TrackSegment& s) {
        switch (s.kind) {
            case Kind::ROLLERS:
            case Kind::BUMPS: {
                TrackSegment lower = s;
                lower.amount *= SOFT_WAVE_SHARE;
                shape(lower);
                return;
            }
            case Kind::SLOPE:
            case Kind::DROP:
            case Kind::HILL:
                if (s.length >= SOFT_HILL_MIN_LENGTH && std::fabs(s.amount) >= SOFT_HILL_MIN_AMOUNT) {
                    const double height =
                        clampd(std::fabs(s.amount) * SOFT_HILL_SHARE, SOFT_HILL_MIN_AMOUNT, SOFT_HILL_MAX);
                    shape(TrackSegment::make(Kind::HILL, s.length, height));
                    return;
                }
                break;
            default:
                break;
        }
        flat(s.length);
    }
};

// Index of the zone at x: the last in list order starting at or before x, else the first.
std::size_t zone_index(const std::vector<SurfaceZone>& zones, double x) {
    for (std::size_t i = zones.size(); i-- > 0;) {
        if (zones[i].start_x <= x) return i;
    }
    return 0;
}

std::vector<double> zone_roughness(const TrackData& track, const TrackProfile::Terrains& terrains) {
    std::vector<double> out;
    out.reserve(track.zones.size());
    for (const SurfaceZone& z : track.zones) {
        const auto it = terrains.find(z.terrain_id);
        out.push_back(it != terrains.end() && it->second ? it->second->roughness : 0.0);
    }
    return out;
}

// The amplitude runs from the left zone's value ROUGH_BLEND before a border, through the mean of
// both at the border, to the right zone's value ROUGH_BLEND after it.
double blended_roughness(const std::vector<SurfaceZone>& zones, const std::vector<double>& roughness, double x) {
    if (zones.empty()) return 0.0;
    const std::size_t i = zone_index(zones, x);
    const double r = roughness[i];
    const double d = x - zones[i].start_x;
    if (i > 0 && d < TrackProfile::ROUGH_BLEND) {
        return lerp(0.5 * (r + roughness[i - 1]), r, smootherstep(d / TrackProfile::ROUGH_BLEND));
    }
    if (i + 1 < zones.size()) {
        const double d2 = zones[i + 1].start_x - x;
        if (d2 < TrackProfile::ROUGH_BLEND) {
            return lerp(0.5 * (r + roughness[i + 1]), r, smootherstep(d2 / TrackProfile::ROUGH_BLEND));
        }
    }
    return r;
}

void apply_roughness(const TrackData& track, const TrackProfile::Terrains& terrains, std::vector<Vec2>& points) {
    if (track.zones.empty() || terrains.empty()) return;
    const std::vector<double> roughness = zone_roughness(track, terrains);
    for (Vec2& p : points) {
        const double amp = blended_roughness(track.zones, roughness, p.x);
        if (amp > 0.0) p.y += TrackProfile::rough_noise(p.x) * amp * TrackProfile::ROUGH_SCALE;
    }
}

struct Range {
    double a;
    double b;
};

// Packed entries read whole, as doubles; a trailing partial entry is ignored.
template <class Each>
void for_each_entry(const std::vector<float>& packed, std::size_t stride, Each each) {
    for (std::size_t i = 0; i + stride <= packed.size(); i += stride) {
        each([&](std::size_t field) { return static_cast<double>(packed[i + field]); });
    }
}

// Where mountains fade out, so jumps, the start, the finish, lap gates and built features keep
// their designed shape. Softened segments still guard: there is no level test.
std::vector<Range> guard_ranges(const TrackData& track) {
    std::vector<Range> out{{-TrackProfile::RUN_IN, track.start_length + 1400.0}};
    double x = track.start_length;
    const TrackSegment* prev = nullptr;
    for (const TrackSegment& s : track.segments) {
        switch (s.kind) {
            case Kind::RAMP:
            case Kind::WOOD:
            case Kind::WALL:
            case Kind::COASTER:
                out.push_back({x - 1500.0, x + s.length + 900.0});
                break;
            case Kind::VALLEY:
            case Kind::PUDDLE:
                out.push_back({x - 1800.0, x + s.length + 1400.0});
                break;
            case Kind::DROP:
                if (prev && (prev->kind == Kind::RAMP || prev->kind == Kind::VALLEY || prev->kind == Kind::WOOD ||
                             prev->kind == Kind::WALL)) {
                    out.push_back({x - 200.0, x + s.length + 500.0});
                }
                break;
            default:
                break;
        }
        x += s.length;
        prev = &s;
    }
    out.push_back({x - 1800.0, x + track.end_length + 2000.0});
    for (const float mark : track.lap_marks) {
        const double m = mark;
        out.push_back({m - 1800.0, m + 1800.0});
    }
    for_each_entry(track.tunnels, TrackData::TUNNEL_STRIDE, [&](auto e) {
        out.push_back({e(0) - 700.0, e(1) + 700.0});
    });
    for_each_entry(track.bridges, TrackData::BRIDGE_STRIDE, [&](auto e) {
        out.push_back({e(0) - 1800.0, e(0) + e(1) + 1400.0});
    });
    for_each_entry(track.shortcuts, TrackData::SHORTCUT_STRIDE, [&](auto e) {
        out.push_back({e(0) - 500.0, e(0) + track.shortcut_gap + e(1) + 1200.0});
    });
    return out;
}

struct MountainWave {
    double wavelength;
    double amp;
    double phase;
    bool ridge;
};

void apply_mountains(const TrackData& track, std::vector<Vec2>& points) {
    if (!(track.mountain > 0.0) || points.size() < 2) return;
    const double h = static_cast<double>(StableHash::of_text(track.id) % MOUNTAIN_SEED_MODULUS);
    // A broad ridge with two smaller sine waves over it; each wave at most 4% of its wavelength high.
    const double lengths[3] = {7600.0 * (1.0 + 0.3 * std::sin(h)), 3900.0 * (1.0 + 0.25 * std::sin(1.7 * h)),
                               2000.0 * (1.0 + 0.2 * std::sin(2.3 * h))};
    const double weights[3] = {1.0, 0.5, 0.2};
    MountainWave waves[3];
    for (int k = 0; k < 3; ++k) {
        waves[k] = {lengths[k], std::min(track.mountain * weights[k], 0.04 * lengths[k]), 0.37 * h * (k + 1), k == 0};
    }
    const std::vector<Range> guards = guard_ranges(track);
    const bool laps = track.lap_length > 0.0;
    for (Vec2& p : points) {
        // Every lap carries the same mountains.
        const double x = laps && p.x > track.start_length
                             ? track.start_length + posmod(p.x - track.start_length, track.lap_length)
                             : p.x;
        double free = 1.0;
        for (const Range& g : guards) {
            const double d = x >= g.a && x <= g.b ? 0.0 : std::min(std::fabs(x - g.a), std::fabs(x - g.b));
            free = std::min(free, smoothstep(0.0, TrackProfile::MOUNTAIN_FADE, d));
            if (free <= 0.0) break;
        }
        if (free <= 0.0) continue;
        double w = 0.0;
        for (const MountainWave& wave : waves) {
            const double theta = TAU * x / wave.wavelength + wave.phase;
            w += wave.amp * (wave.ridge ? 2.0 * (1.0 - std::fabs(std::sin(0.5 * theta))) - 1.0 : std::sin(theta));
        }
        p.y -= w * free;
    }
}

// The last point at or left of x, for points whose first one is. Written without a branch on the
// comparison: the bike's queries jump about the track, and a mispredicted step costs more than
// the step itself.
std::size_t last_at_or_before(std::span<const Vec2> points, double x) {
    const Vec2* first = points.data();
    std::size_t len = points.size();
    while (len > 1) {
        const std::size_t half = len / 2;
        first = first[half].x <= x ? first + half : first;
        len -= half;
    }
    return static_cast<std::size_t>(first - points.data());
}

// For front.x < x < back.x: the lo with x(lo) <= x < x(lo + 1), also over repeated x values.
// Profile samples lie nearly evenly, so the pair is looked for first among a few points around
// where x would fall on an even spacing; any other points are searched whole.
std::size_t pair_index(std::span<const Vec2> points, double x) {
    constexpr std::size_t WINDOW = 16;
    const std::size_t last = points.size() - 1;
    const double share = (x - points.front().x) / (points.back().x - points.front().x);
    const auto guess = static_cast<std::size_t>(share * static_cast<double>(last));
    const std::size_t lo = guess > WINDOW ? guess - WINDOW : 0;
    const std::size_t hi = std::min(guess + WINDOW, last);
    if (points[lo].x <= x && x < points[hi].x) return lo + last_at_or_before(points.subspan(lo, hi - lo + 1), x);
    return last_at_or_before(points, x);
}

}  // namespace

std::vector<Vec2> TrackProfile::build(const TrackData& track, const Terrains& terrains) {
    Sampler s;
    s.points.reserve(sample_count(RUN_IN + track.total_length(), 1) + 2 * track.segments.size() + 2);
    s.points.emplace_back(-RUN_IN, 0.0);
    s.flat(RUN_IN + track.start_length);
    const int level = TrackData::active_level();
    for (const TrackSegment& seg : track.segments) {
        if (seg.min_level > level) {
            s.softened(seg);
        } else {
            s.y = s.shape(seg);
        }
    }
    s.flat(track.end_length);
    apply_roughness(track, terrains, s.points);
    apply_mountains(track, s.points);
    return std::move(s.points);
}

double TrackProfile::offset_at(const TrackSegment& segment, double t) {
    t = clampd(t, 0.0, 1.0);
    const double a = segment.amount;
    const double c = segment.count;
    switch (segment.kind) {
        case Kind::FLAT:
            return 0.0;
        case Kind::SLOPE:
            return eased_slope(segment.length, a, t);
        case Kind::RAMP:
        case Kind::WOOD:
            return kicker(segment.length, a, t);
        case Kind::HILL:
            return a * hump(t);
        case Kind::WALL: {
            const double u = std::min(t, WALL_FLAT_FROM);
            return a * (1.0 - std::sqrt(1.0 - u * u)) / WALL_DIVISOR;
        }
        case Kind::COASTER: {
            const double u = hump(c * t);
            return a * (0.65 * u + 0.35 * std::pow(u, 2.2));
        }
        case Kind::VALLEY:
        case Kind::PUDDLE:
            return -a * hump(t);
        case Kind::DROP:
            return a * smootherstep(t);
        case Kind::BUMPS:
            return t >= 1.0 ? 0.0 : a * hump(frac(t * c));
        case Kind::ROLLERS: {
            const double env = smootherstep(t / ROLLER_EDGE) * smootherstep((1.0 - t) / ROLLER_EDGE);
            return a * std::sin(TAU * c * t) * env;
        }
    }
    return 0.0;
}

double TrackProfile::rough_noise(double x) {
    return 0.5 * std::sin(0.085 * x) + 0.3 * std::sin(0.21 * x + 1.3) + 0.2 * std::sin(0.043 * x + 0.5);
}

double TrackProfile::roughness_at(const TrackData& track, const Terrains& terrains, double x) {
    return blended_roughness(track.zones, zone_roughness(track, terrains), x);
}

std::string_view TrackProfile::terrain_id_at(const TrackData& track, double x) {
    std::string_view id = DEFAULT_TERRAIN;
    for (const SurfaceZone& z : track.zones) {
        if (z.start_x <= x) id = z.terrain_id;
    }
    return id;
}

double TrackProfile::height_at(std::span<const Vec2> points, double x) {
    if (points.empty()) return 0.0;
    if (!(x > points.front().x)) return points.front().y;
    if (x >= points.back().x) return points.back().y;
    const std::size_t lo = pair_index(points, x);
    const Vec2 a = points[lo], b = points[lo + 1];
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

TrackProfile::Smooth TrackProfile::smooth_at(std::span<const Vec2> points, double x) {
    constexpr double MIN_SPAN = 0.0001;
    if (points.size() < 2) return {};
    if (!(x > points.front().x)) return {points.front().y, 0.0};
    if (x >= points.back().x) return {points.back().y, 0.0};
    const std::size_t n = points.size();
    const std::size_t lo = pair_index(points, x);
    const Vec2 p0 = points[lo > 0 ? lo - 1 : 0];
    const Vec2 p1 = points[lo];
    const Vec2 p2 = points[lo + 1];
    const Vec2 p3 = points[std::min(lo + 2, n - 1)];
    const double h = p2.x - p1.x;
    if (h < MIN_SPAN) return {p1.y, 0.0};
    // Catmull-Rom tangents into a cubic Hermite piece, in powers of t:
    // y = p1.y + t·(h·m1 + t·(c2 + t·c3)).
    const double m1 = (p2.y - p0.y) / std::max(p2.x - p0.x, MIN_SPAN);
    const double m2 = (p3.y - p1.y) / std::max(p3.x - p1.x, MIN_SPAN);
    const double t = (x - p1.x) / h;
    const double c1 = h * m1;
    const double c2 = 3.0 * (p2.y - p1.y) - 2.0 * c1 - h * m2;
    const double c3 = 2.0 * (p1.y - p2.y) + c1 + h * m2;
    return {p1.y + t * (c1 + t * (c2 + t * c3)), m1 + t * (2.0 * c2 + 3.0 * t * c3) / h};
}

double TrackProfile::slope_angle_at(std::span<const Vec2> points, double x, double span) {
    return std::atan2(height_at(points, x + span) - height_at(points, x - span), 2.0 * span);
}

std::span<const Vec2> TrackProfile::covering(std::span<const Vec2> points, double x0, double x1) {
    if (points.empty()) return {};
    const std::size_t first = last_at_or_before(points, x0);
    std::size_t last = std::max(first, last_at_or_before(points, x1));
    if (points[last].x < x1 && last + 1 < points.size()) ++last;
    return points.subspan(first, last - first + 1);
}

std::vector<Vec2> TrackProfile::coin_positions(const TrackData& track, std::span<const Vec2> points) {
    std::vector<Vec2> out;
    if (track.coins_per_group <= 0) return out;
    const auto per_group = static_cast<std::size_t>(track.coins_per_group);
    out.reserve(track.coin_groups.size() * per_group);
    const double centre = 0.5 * (track.coins_per_group - 1);
    for (const float group : track.coin_groups) {
        const double g = group;
        for (std::size_t i = 0; i < per_group; ++i) {
            const double x = g + (static_cast<double>(i) - centre) * track.coin_spacing;
            out.emplace_back(x, height_at(points, x) - track.coin_height);
        }
    }
    return out;
}

std::vector<Vec2> TrackProfile::nitro_positions(const TrackData& track, std::span<const Vec2> points) {
    std::vector<Vec2> out;
    out.reserve(track.nitro_xs.size());
    for (const float nitro_x : track.nitro_xs) {
        const double x = nitro_x;
        out.emplace_back(x, height_at(points, x) - track.nitro_height);
    }
    return out;
}

}  // namespace zk
