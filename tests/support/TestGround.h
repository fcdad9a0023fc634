// Ground for the bike before tracks exist: a piecewise-linear profile (y down) with terrain
// zones and water pools, answering the rig's surface query and the physics' water query.
// Header-only so that the benches can use it too.
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vec2.h"
#include "vehicles/SurfaceHit.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zk::test {

class TestGround {
public:
    struct Zone {
        double x0 = 0.0;
        double x1 = 0.0;
        std::string terrain;
    };
    struct Pool {
        double x0 = 0.0;
        double x1 = 0.0;
        double surface_y = 0.0;
    };

    // Landmarks of course(), x in px; y = 0 is the start's level.
    static constexpr double START_X = 0.0;
    static constexpr double KICKER_X = 2500.0;      // up 120 px over 300 to the lip
    static constexpr double KICKER_LIP_X = 2800.0;  // then a 45-degree pit 150 px deep
    static constexpr double LANDING_X = 3230.0;     // top of the landing, 100 px up
    static constexpr double LANDING_END_X = 3900.0;  // back at y = 0
    static constexpr double INCLINE_X = 5000.0;     // up 200 px over 800
    static constexpr double DECLINE_X = 6400.0;     // down 200 px over 800
    static constexpr double BUMPS_X = 8000.0;       // 30 px bumps every 200 px
    static constexpr double BUMPS_END_X = 9200.0;
    static constexpr double DROP_X = 9500.0;  // a cliff: the ground steps down to LOW_Y
    static constexpr double LOW_Y = 500.0;
    static constexpr double MUD_X = 10500.0;
    static constexpr double ICE_X = 11500.0;
    static constexpr double ICE_END_X = 12500.0;
    static constexpr double POOL_X = 13000.0;  // 50 px deep with 30 px of water
    static constexpr double POOL_END_X = 13600.0;
    static constexpr double END_X = 16000.0;

    // Points must have growing x; two points at the same x make a step with no face, which
    // only a bike going forward over it may meet. The ground carries on level beyond both ends.
    explicit TestGround(std::vector<Vec2> points, std::string base_terrain = "dirt")
        : _points(std::move(points)), _base(std::move(base_terrain)) {}

    static TestGround flat(std::string terrain = "dirt", double y = 0.0) {
        return TestGround({{-1.0e6, y}, {1.0e6, y}}, std::move(terrain));
    }

    // Flat start, a kicker with a gap and a landing, incline and decline, bumps, a high drop,
    // mud and ice strips and a water pool, in that order.
    static TestGround course() {
        std::vector<Vec2> p = {{-2000.0, 0.0},
                               {KICKER_X, 0.0},
                               {KICKER_LIP_X, -120.0},
                               {KICKER_LIP_X + 150.0, 30.0},
                               {LANDING_X - 130.0, 30.0},
                               {LANDING_X, -100.0},
                               {LANDING_END_X, 0.0},
                               {INCLINE_X, 0.0},
                               {INCLINE_X + 800.0, -200.0},
                               {DECLINE_X, -200.0},
                               {DECLINE_X + 800.0, 0.0}};
        for (double x = BUMPS_X; x < BUMPS_END_X; x += 200.0) {
            p.push_back({x, 0.0});
            p.push_back({x + 100.0, -30.0});
        }
        p.push_back({BUMPS_END_X, 0.0});
        p.push_back({DROP_X, 0.0});
        p.push_back({DROP_X, LOW_Y});
        p.push_back({POOL_X, LOW_Y});
        p.push_back({POOL_X + 50.0, LOW_Y + 50.0});
        p.push_back({POOL_END_X - 50.0, LOW_Y + 50.0});
        p.push_back({POOL_END_X, LOW_Y});
        p.push_back({END_X, LOW_Y});
        TestGround ground(std::move(p));
        ground.add_zone(MUD_X, ICE_X, "mud");
        ground.add_zone(ICE_X, ICE_END_X, "ice");
        ground.add_pool(POOL_X, POOL_END_X, LOW_Y + 20.0);
        return ground;
    }

    void add_zone(double x0, double x1, std::string terrain) { _zones.push_back({x0, x1, std::move(terrain)}); }
    void add_pool(double x0, double x1, double surface_y) { _pools.push_back({x0, x1, surface_y}); }

    SurfaceHit surface_at(double x, double /*from_y*/) const {
        const auto [a, b] = _segment(x);
        const Vec2 d = (b - a).normalized();
        SurfaceHit hit;
        hit.ground_y = height_at(x);
        hit.normal = {d.y, -d.x};
        hit.terrain_id = terrain_at(x);
        return hit;
    }

    double height_at(double x) const {
        const auto [a, b] = _segment(x);
        return lerp(a.y, b.y, clampd((x - a.x) / (b.x - a.x), 0.0, 1.0));
    }

    const std::string& terrain_at(double x) const {
        for (const Zone& zone : _zones) {
            if (x >= zone.x0 && x < zone.x1) {
                return zone.terrain;
            }
        }
        return _base;
    }

    // How deep a circle at pos dips into water, px.
    double water_depth(Vec2 pos, double radius) const {
        for (const Pool& pool : _pools) {
            if (pos.x >= pool.x0 && pos.x <= pool.x1) {
                return clampd(pos.y + radius - pool.surface_y, 0.0, 2.0 * radius);
            }
        }
        return 0.0;
    }

    // The ground must outlive what it is handed to.
    SurfaceQuery surface_query() const {
        return [this](double x, double from_y) { return surface_at(x, from_y); };
    }

private:
    std::pair<Vec2, Vec2> _segment(double x) const {
        const auto it = std::upper_bound(_points.begin(), _points.end(), x,
                                         [](double value, Vec2 p) { return value < p.x; });
        if (it == _points.begin()) {
            return {_points.front() - Vec2{1.0, 0.0}, _points.front()};
        }
        if (it == _points.end()) {
            return {_points.back(), _points.back() + Vec2{1.0, 0.0}};
        }
        return {*(it - 1), *it};
    }

    std::vector<Vec2> _points;
    std::string _base;
    std::vector<Zone> _zones;
    std::vector<Pool> _pools;
};

}  // namespace zk::test
