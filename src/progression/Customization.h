// The free looks of the garage: nine paints for every owned bike and nine suits for its rider,
// stored per bike in the profile. A look changes colours only, never physics.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Color.h"
#include "save/PlayerData.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class Customization {
public:
    struct Swatch {
        std::string_view name;  // shown in the garage
        Color color;
    };
    // Index 0 keeps the bike's own colour; its transparent black is never drawn.
    static constexpr Color ORIGINAL{0.0, 0.0, 0.0, 0.0};
    static constexpr std::array<Swatch, PlayerData::LOOK_INDEX_MAX + 1> PAINTS = {{
        {"ORIGINAL", ORIGINAL},
        {"ORANGE", {1.0, 0.43, 0.09}},
        {"RED", {0.85, 0.15, 0.15}},
        {"BLUE", {0.14, 0.4, 0.9}},
        {"GREEN", {0.16, 0.65, 0.3}},
        {"YELLOW", {0.97, 0.8, 0.12}},
        {"WHITE", {0.93, 0.93, 0.95}},
        {"BLACK", {0.14, 0.14, 0.17}},
        {"PURPLE", {0.5, 0.25, 0.8}},
    }};
    static constexpr std::array<Swatch, PlayerData::LOOK_INDEX_MAX + 1> SUITS = {{
        {"ORIGINAL", ORIGINAL},
        {"ORANGE", {0.98, 0.5, 0.1}},
        {"RED", {0.8, 0.14, 0.16}},
        {"BLUE", {0.16, 0.42, 0.88}},
        {"GREEN", {0.2, 0.62, 0.32}},
        {"YELLOW", {0.95, 0.82, 0.18}},
        {"WHITE", {0.9, 0.9, 0.93}},
        {"BLACK", {0.16, 0.16, 0.19}},
        {"PURPLE", {0.52, 0.28, 0.8}},
    }};

    // The secondary colour must stand apart from the paint: one brighter than TOO_BRIGHT, or
    // closer to the paint's luma than MIN_LUMA_GAP, becomes a dark trim on a paint brighter than
    // DARK_TRIM_ABOVE and a light trim on a darker one.
    static constexpr double TOO_BRIGHT = 0.8;
    static constexpr double MIN_LUMA_GAP = 0.12;
    static constexpr double DARK_TRIM_ABOVE = 0.35;
    static constexpr Color DARK_TRIM{0.1, 0.1, 0.12};
    static constexpr Color LIGHT_TRIM{0.85, 0.85, 0.88};

    // The stored choice for a bike, each index clamped to the tables (0 when none is stored).
    static PlayerData::Look choice(const PlayerData& p, const std::string& vehicle_id);
    // Stores both indices, clamped; the caller saves.
    static void set_choice(PlayerData& p, const std::string& vehicle_id, int paint, int suit);
    // The bike in the player's look for it; null for no bike.
    static std::shared_ptr<const VehicleData> apply(const PlayerData& p, const std::shared_ptr<const VehicleData>& v);
    // The bike recoloured: the same record when both indices are 0, else a copy (the catalogue's
    // record is never changed); null for no bike.
    static std::shared_ptr<const VehicleData> with_indices(const std::shared_ptr<const VehicleData>& v, int paint, int suit);
    // Rec. 709 luma of the stored components, without gamma conversion.
    static double luma(const Color& c);
};

}  // namespace zk
