/*
 * Checks how a paint index and a suit index turn a bike's record into a recoloured one, and how
 * such a pair is kept in the player's data. with_indices clamps both indices, recolours a copy and
 * tests the secondary colour against the new paint. set_choice stores a pair under a bike id,
 * choice reads it back, and apply looks it up for a given record. Index 0 means the bike's own
 * look.
 */
#include "progression/Customization.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

std::shared_ptr<const VehicleData> bike_with_secondary(const Color& secondary) {
    auto v = std::make_shared<VehicleData>();
    v->color_secondary = secondary;
    return v;
}

TEST(Customization, PaintLumasAreTheTablesOwn) {
    // One value per paint, in table order: the loop runs to PAINTS.size(), so a paint added there
    // needs its entry here. The values are rounded to three decimals, hence a tolerance just above
    // 0.0005.
    const double expected[] = {0.0, 0.527, 0.299, 0.381, 0.521, 0.787, 0.931, 0.142, 0.343};
    for (std::size_t i = 0; i < Customization::PAINTS.size(); ++i) {
        EXPECT_NEAR(Customization::luma(Customization::PAINTS[i].color), expected[i], 0.0006) << Customization::PAINTS[i].name;
    }
    EXPECT_EQ(Customization::PAINTS[8].name, "PURPLE");
    EXPECT_EQ(Customization::SUITS[0].color.a, 0.0) << "ORIGINAL is never drawn";
}

TEST(Customization, TheSecondaryColourIsFixedWhenItWouldNotStandApartFromThePaint) {
    const Color dark{0.1, 0.1, 0.12}, white{0.95, 0.95, 0.95}, mid{0.5, 0.5, 0.5};
    struct Case {
        Color secondary;
        int paint;
        Color expected;
    };
    // The dark trim's luma is about 0.10: against paint 7 (0.142) the gap is 0.04 and it is
    // replaced, against red (0.299) it is 0.2 and it stays. The paint's luma picks the
    // replacement, light on a dark paint and dark on a bright one; the rows put that split between
    // 0.343 and 0.381.
    const Case cases[] = {
        {dark, 7, Customization::LIGHT_TRIM},  // black on a dark trim: too close, dark paint
        {dark, 2, dark},                       // red is far enough from it
        {white, 5, Customization::DARK_TRIM},  // a white trim is too bright for any paint
        {white, 3, Customization::DARK_TRIM},  // blue (luma 0.381) counts as bright
        {white, 8, Customization::LIGHT_TRIM}, // purple (0.343) counts as dark
        {mid, 1, Customization::DARK_TRIM},    // orange 0.527 against 0.5: too close
        {mid, 2, mid},                         // red 0.299 against 0.5: far enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Customization::PAINTS[static_cast<std::size_t>(c.paint)].name);
        const auto base = bike_with_secondary(c.secondary);
        const auto painted = Customization::with_indices(base, c.paint, 0);
        EXPECT_EQ(painted->color_primary, Customization::PAINTS[static_cast<std::size_t>(c.paint)].color);
        EXPECT_EQ(painted->color_secondary, c.expected);
        EXPECT_EQ(painted->color_rider, base->color_rider);
        EXPECT_EQ(base->color_secondary, c.secondary) << "the catalogue's record is never changed";
    }
}

TEST(Customization, IndicesClampAndZeroKeepsTheRecordItself) {
    const auto base = std::make_shared<const VehicleData>();
    // Comparing shared_ptrs compares addresses, so this asks for the same object back, not an
    // equal copy.
    EXPECT_EQ(Customization::with_indices(base, 0, 0), base);
    EXPECT_EQ(Customization::with_indices(base, -3, -1), base);
    EXPECT_EQ(Customization::with_indices(nullptr, 3, 3), nullptr);

    const auto suit_only = Customization::with_indices(base, 0, 4);
    EXPECT_EQ(suit_only->color_primary, base->color_primary);
    EXPECT_EQ(suit_only->color_secondary, base->color_secondary);
    EXPECT_EQ(suit_only->color_rider, Customization::SUITS[4].color);

    const auto clamped = Customization::with_indices(base, 12, -3);
    EXPECT_EQ(clamped->color_primary, Customization::PAINTS[8].color);
    EXPECT_EQ(clamped->color_rider, base->color_rider);
}

TEST(Customization, ChoicesAreStoredPerBikeAndApplied) {
    PlayerData p;
    EXPECT_EQ(Customization::choice(p, "rookie"), (PlayerData::Look{0, 0}));
    Customization::set_choice(p, "rookie", -3, 12);
    EXPECT_EQ(p.customization["rookie"], (PlayerData::Look{0, 8}));
    // Written past set_choice, which would have clamped it, so choice has to clamp on reading too.
    p.customization["falcon"] = {40, -2};  // only an in-memory mistake can hold this
    EXPECT_EQ(Customization::choice(p, "falcon"), (PlayerData::Look{8, 0}));

    Customization::set_choice(p, "rookie", 3, 6);
    // Keeps its default id, which has to be "rookie" for apply to find the choice stored above.
    const auto base = std::make_shared<const VehicleData>();
    const auto dressed = Customization::apply(p, base);
    EXPECT_EQ(dressed->color_primary, Customization::PAINTS[3].color);
    EXPECT_EQ(dressed->color_rider, Customization::SUITS[6].color);
    auto other = std::make_shared<VehicleData>();
    other->id = "hornet";
    EXPECT_EQ(Customization::apply(p, other), other) << "a bike without a choice keeps its look";
    EXPECT_EQ(Customization::apply(p, nullptr), nullptr);
}

}  // namespace
}  // namespace zk
