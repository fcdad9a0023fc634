#include "data/TerrainData.h"

#include "data/RecordCheck.h"

namespace zk {
namespace {

constexpr RecordCheck::Range GRIP{0.0, 10.0};
constexpr RecordCheck::Range RESISTANCE{0.0, 10.0};
constexpr RecordCheck::Range EFFICIENCY{0.0, 2.0};
constexpr RecordCheck::Range ROUGHNESS{0.0, 50.0};       // times ROUGH_SCALE px of bumps
constexpr RecordCheck::Range SPRAY{0.0, 10.0};           // amount, size and lift factors
constexpr RecordCheck::Range SPRAY_WEIGHT{-5000.0, 5000.0};  // px/s²

}  // namespace

bool TerrainData::check(std::string& why) const {
    // A bounce above 1 would give the bike more energy back than it landed with.
    return RecordCheck(why)
        .within("grip", grip, GRIP)
        .within("rolling_resistance", rolling_resistance, RESISTANCE)
        .within("drive_efficiency", drive_efficiency, EFFICIENCY)
        .within("roughness", roughness, ROUGHNESS)
        .within("bounce", bounce, RecordCheck::SHARE)
        .colour("color_top", color_top)
        .colour("color_fill", color_fill)
        .colour("dust_color", dust_color)
        .within("spray_amount", spray_amount, SPRAY)
        .within("spray_size", spray_size, SPRAY)
        .within("spray_weight", spray_weight, SPRAY_WEIGHT)
        .within("spray_lift", spray_lift, SPRAY)
        .ok();
}

}  // namespace zk
