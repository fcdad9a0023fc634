// One ground type; a track's surface zones name terrains by id.
#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace zk {

struct TerrainData {
    static constexpr std::string_view CLASS_NAME = "TerrainData";

    std::string id = "dirt";
    std::string display_name = "Dirt";
    double grip = 0.9;
    double rolling_resistance = 0.1;
    double drive_efficiency = 1.0;
    double roughness = 0.0;
    double bounce = 0.0;

    // Visual
    Color color_top{0.78, 0.35, 0.2};
    Color color_fill{0.55, 0.22, 0.14};
    Color dust_color{0.85, 0.55, 0.38, 0.6};

    // Spray
    double spray_amount = 1.0;
    double spray_size = 1.0;
    double spray_weight = 0.0;  // px/s² of extra downward pull on the dust
    double spray_lift = 1.0;

    bool operator==(const TerrainData&) const = default;

    // Refuses grips, resistances and spray values the riding and the dust cannot work with.
    bool check(std::string& why) const;

    template <class V>
    void visit_fields(V& v) {
        v.field("id", id);
        v.field("display_name", display_name);
        v.field("grip", grip);
        v.field("rolling_resistance", rolling_resistance);
        v.field("drive_efficiency", drive_efficiency);
        v.field("roughness", roughness);
        v.field("bounce", bounce);
        v.field("color_top", color_top);
        v.field("color_fill", color_fill);
        v.field("dust_color", dust_color);
        v.field("spray_amount", spray_amount);
        v.field("spray_size", spray_size);
        v.field("spray_weight", spray_weight);
        v.field("spray_lift", spray_lift);
    }
};

}  // namespace zk
