/*
 * Samples a SimplexNoise field at many points and checks the numbers that come back: how far they
 * spread, whether a seed repeats them, how little close points differ and whether a tileable field
 * joins at its period. Parameters left out of the braces keep their defaults, so a test names just
 * those it depends on.
 */
#include "engine/math/SimplexNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

TEST(SimplexNoise, StaysInRangeAndUsesIt) {
    const SimplexNoise noise({.frequency = 0.045, .octaves = 4, .seed = 7});
    // The extremes start at the wrong ends, so the first sample in range replaces both.
    double lo = 1.0, hi = -1.0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const double v = noise.fractal(x, y);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    EXPECT_GE(lo, -1.0);
    EXPECT_LE(hi, 1.0);
    EXPECT_LT(lo, -0.4);
    EXPECT_GT(hi, 0.4);
}

TEST(SimplexNoise, SeedDecidesTheFieldAndRepeats) {
    const SimplexNoise a({.seed = 7}), b({.seed = 7}), c({.seed = 8});
    int differ = 0;
    for (int i = 0; i < 50; ++i) {
        const double x = i * 13.7, y = i * 5.3;
        EXPECT_EQ(a.fractal(x, y), b.fractal(x, y));
        if (a.fractal(x, y) != c.fractal(x, y)) ++differ;
    }
    // At least 41 of the 50 points must differ, which leaves room for nine chance matches.
    EXPECT_GT(differ, 40);
}

TEST(SimplexNoise, IsSmoothBetweenNeighbours) {
    const SimplexNoise noise({.frequency = 0.035, .octaves = 3});
    for (int x = 0; x < 500; ++x) {
        EXPECT_LT(std::abs(noise.fractal(x, 10.0) - noise.fractal(x + 0.1, 10.0)), 0.05) << x;
    }
}

TEST(SimplexNoise, TileableFieldWrapsWithoutASeam) {
    const SimplexNoise noise({.frequency = 0.035, .octaves = 3});
    for (int i = 0; i < 256; i += 7) {
        EXPECT_NEAR(noise.fractal_tileable(i, 0, 256, 256), noise.fractal_tileable(i, 256, 256, 256), 1e-9);
        EXPECT_NEAR(noise.fractal_tileable(0, i, 256, 256), noise.fractal_tileable(256, i, 256, 256), 1e-9);
        // Neighbours across the wrap differ as neighbours inside do.
        EXPECT_LT(std::abs(noise.fractal_tileable(255.9, i, 256, 256) - noise.fractal_tileable(0, i, 256, 256)), 0.05);
    }
}

}  // namespace
}  // namespace zk
