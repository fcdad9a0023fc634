#include "race/backdrop/HiddenRows.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// A screen 100 px wide: bands 0..3 (the last one 4 px), hidden from rows 300, 250, nowhere, 400.
TEST(HiddenRows, ASpanIsHiddenFromItsLowestBandAndNotAtAllWhereABandIsOpen) {
    HiddenRows rows;
    rows.reset(100.0);
    ASSERT_EQ(rows.bands(), 4u);
    EXPECT_EQ(rows.highest(), HiddenRows::NOWHERE);
    rows.hide_from(0, 300.0);
    rows.hide_from(1, 250.0);
    rows.hide_from(3, 400.0);
    rows.hide_from(7, 10.0);  // off the screen: ignored
    EXPECT_EQ(rows.highest(), 250.0);
    struct Case {
        double x0, x1, from;
    };
    const Case cases[] = {
        {0.0, 32.0, 300.0},               // one band exactly
        {10.0, 60.0, 300.0},              // two bands: the lower of their rows
        {-50.0, 20.0, 300.0},             // off the left edge counts as hidden
        {96.0, 180.0, 400.0},             // off the right edge too
        {40.0, 70.0, HiddenRows::NOWHERE},  // an open band in the span
        {150.0, 200.0, HiddenRows::NOWHERE},  // wholly off the screen: nothing to say
        {20.0, 20.0, HiddenRows::NOWHERE},  // no width
    };
    for (const Case& c : cases) EXPECT_EQ(rows.from_over(c.x0, c.x1), c.from) << c.x0 << ".." << c.x1;
    rows.reset(64.0);
    EXPECT_EQ(rows.bands(), 2u);
    EXPECT_EQ(rows.from_over(0.0, 64.0), HiddenRows::NOWHERE);
}

}  // namespace
}  // namespace zk
