// Which ground lies from `start_x` on, up to the next zone.
#pragma once

#include <string>
#include <utility>

namespace zk {

struct SurfaceZone {
    double start_x = 0.0;  // px
    std::string terrain_id = "dirt";

    static SurfaceZone make(double start_x, std::string terrain_id) { return {start_x, std::move(terrain_id)}; }

    bool operator==(const SurfaceZone&) const = default;

    bool check(std::string& why) const;  // a start on the course

    template <class V>
    void visit_fields(V& v) {
        v.field("start_x", start_x);
        v.field("terrain_id", terrain_id);
    }
};

}  // namespace zk
