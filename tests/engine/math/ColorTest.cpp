// Colours from hue, saturation and value: the six hue sectors, grey without saturation, hues
// outside one turn folded back in.
#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(Color, FromHsvWalksTheHueCircle) {
    struct Case {
        double h, s, v;
        Color rgb;
    };
    const Case cases[] = {{0.0, 1.0, 1.0, {1.0, 0.0, 0.0}},       {1.0 / 6.0, 1.0, 1.0, {1.0, 1.0, 0.0}},
                          {2.0 / 6.0, 1.0, 1.0, {0.0, 1.0, 0.0}}, {0.5, 1.0, 1.0, {0.0, 1.0, 1.0}},
                          {4.0 / 6.0, 1.0, 0.5, {0.0, 0.0, 0.5}}, {5.0 / 6.0, 1.0, 1.0, {1.0, 0.0, 1.0}},
                          {0.25, 0.0, 0.7, {0.7, 0.7, 0.7}},      {1.5, 0.5, 1.0, {0.5, 1.0, 1.0}},
                          {-0.5, 0.5, 1.0, {0.5, 1.0, 1.0}},      {0.02, 0.6, 1.0, {1.0, 0.472, 0.4}}};
    for (const Case& c : cases) {
        const Color got = Color::from_hsv(c.h, c.s, c.v, 0.3);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-9) << c.h;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-9) << c.h;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-9) << c.h;
        EXPECT_DOUBLE_EQ(got.a, 0.3);
    }
}

}  // namespace
}  // namespace zk
