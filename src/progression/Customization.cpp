/*
 * Turns the paint and suit indices stored for a bike into a recoloured record. Indices are clamped
 * both when stored and when read, so neither a caller's stray number nor an edited save can reach
 * past the swatch tables. The path runs from choice through apply to with_indices, which returns
 * the shared record itself unless an index is above 0.
 */
#include "progression/Customization.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

int clamp_index(int index) { return std::clamp(index, 0, PlayerData::LOOK_INDEX_MAX); }

}  // namespace

PlayerData::Look Customization::choice(const PlayerData& p, const std::string& vehicle_id) {
    const auto it = p.customization.find(vehicle_id);
    if (it == p.customization.end()) return {};
    return {clamp_index(it->second.paint), clamp_index(it->second.suit)};
}

void Customization::set_choice(PlayerData& p, const std::string& vehicle_id, int paint, int suit) {
    p.customization[vehicle_id] = {clamp_index(paint), clamp_index(suit)};
}

std::shared_ptr<const VehicleData> Customization::apply(const PlayerData& p, const std::shared_ptr<const VehicleData>& v) {
    if (!v) return nullptr;
    const PlayerData::Look look = choice(p, v->id);
    return with_indices(v, look.paint, look.suit);
}

std::shared_ptr<const VehicleData> Customization::with_indices(const std::shared_ptr<const VehicleData>& v, int paint,
                                                               int suit) {
    if (!v) return nullptr;
    paint = clamp_index(paint);
    suit = clamp_index(suit);
    if (paint == 0 && suit == 0) return v;
    auto copy = std::make_shared<VehicleData>(*v);
    if (paint > 0) {
        const Color& color = PAINTS[static_cast<std::size_t>(paint)].color;
        copy->color_primary = color;
        // BLACK paint has a luma of about 0.142, so a secondary colour of luma 0.2 lies within the
        // gap of 0.12 and, 0.142 not being above 0.35, becomes LIGHT_TRIM.
        const double trim = luma(copy->color_secondary), body = luma(color);
        if (trim > TOO_BRIGHT || std::fabs(trim - body) < MIN_LUMA_GAP) {
            copy->color_secondary = body > DARK_TRIM_ABOVE ? DARK_TRIM : LIGHT_TRIM;
        }
    }
    if (suit > 0) copy->color_rider = SUITS[static_cast<std::size_t>(suit)].color;
    return copy;
}

double Customization::luma(const Color& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

}  // namespace zk
