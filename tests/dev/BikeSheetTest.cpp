// The bike sheet's layout: the bikes side by side when they fit, otherwise in rows, never
// overlapping and never above the scale asked for.
#include "dev/BikeSheet.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

struct LayoutCase {
    const char* name;
    Vec2 area;
    int count;
    double scale;
    BikeSheet::Layout expected;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class BikeSheetLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BikeSheetLayout, ShowsEveryBikeAsLargeAsFitsWithoutOverlap) {
    const LayoutCase& c = GetParam();
    const BikeSheet::Layout got = BikeSheet::layout(c.area, c.count, c.scale);
    EXPECT_EQ(got.rows, c.expected.rows);
    EXPECT_EQ(got.columns, c.expected.columns);
    EXPECT_NEAR(got.scale, c.expected.scale, 1e-9);
    EXPECT_GE(got.rows * got.columns, c.count) << "a cell for every bike";
    EXPECT_LE(got.scale * BikeSheet::BIKE_SPAN, c.area.x / got.columns + 1e-9) << "neighbours overlap";
    EXPECT_LE(got.scale * BikeSheet::BIKE_TALL, c.area.y / got.rows + 1e-9) << "rows overlap";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BikeSheetLayout,
    ::testing::Values(
        // Wide enough for one row: the cells are the width shared out, at the scale asked for.
        LayoutCase{"CatalogueOnAWideWindow", {3000.0, 720.0}, 10, BikeSheet::SCALE_ALL, {1, 10, BikeSheet::SCALE_ALL}},
        LayoutCase{"TwoChosenBikes", {1280.0, 720.0}, 2, BikeSheet::SCALE_CHOSEN, {1, 2, BikeSheet::SCALE_CHOSEN}},
        // Ten bikes in 1280 px would be 128 px apart: two rows of five, a little smaller.
        LayoutCase{"CatalogueOn720p", {1280.0, 720.0}, 10, BikeSheet::SCALE_ALL, {2, 5, 1280.0 / 5.0 / BikeSheet::BIKE_SPAN}},
        LayoutCase{"ChosenBikesOnASmallWindow", {640.0, 360.0}, 3, BikeSheet::SCALE_CHOSEN, {1, 3, 640.0 / 3.0 / BikeSheet::BIKE_SPAN}},
        LayoutCase{"NoBike", {1280.0, 720.0}, 0, BikeSheet::SCALE_CHOSEN, {1, 1, BikeSheet::SCALE_CHOSEN}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zk
