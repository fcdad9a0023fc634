#include "core/StableHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace zk {
namespace {

TEST(StableHash, TextHashIsFnv1aOverTheUtf8Bytes) {
    struct Case {
        std::string_view text;
        std::uint32_t hash;
    };
    // The first three are the published FNV-1a test values; the track ids pin the mountain seeds.
    const Case cases[] = {
        {"", 0x811c9dc5u},
        {"a", 0xe40c292cu},
        {"foobar", 0xbf9cf968u},
        {"valle_rojo", 0x3a18d874u},
        {"sky_islands", 0x309e4563u},
        {"\xc3\xb1"
         "and\xc3\xba",
         0xb48f3ccbu},
    };
    for (const Case& c : cases) EXPECT_EQ(StableHash::of_text(c.text), c.hash) << c.text;
}

TEST(StableHash, SineHashIsThePositiveFractionOfAScaledSine) {
    struct Case {
        double x, salt, expected;
    };
    // Negative sines included: their fraction is still taken upward from the floor.
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {1.0, 0.0, 0.9216903898159217},
        {1.0, 1.0, 0.740084824198675},
        {-3.5, 2.0, 0.15692212011344964},
        {12345.678, 7.0, 0.33399628137837567},
        {0.25, 0.0, 0.4828317007113583},
    };
    for (const Case& c : cases) EXPECT_NEAR(StableHash::sine(c.x, c.salt), c.expected, 1e-9) << c.x << ", " << c.salt;
}

TEST(StableHash, SineHashStaysBelowOne) {
    for (int i = -5000; i < 5000; ++i) {
        const double h = StableHash::sine(i * 0.731, i % 7);
        ASSERT_GE(h, 0.0) << i;
        ASSERT_LT(h, 1.0) << i;
    }
}

}  // namespace
}  // namespace zk
