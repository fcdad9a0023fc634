/*
 * Checks the generated effect images: how a variant and a tint select a shared texture, and what
 * the pixels look like. Equality between textures compares pointers, so EXPECT_EQ means that one
 * cached image is reused, not that two images look alike. The pixel tests read alpha and colour at
 * chosen points, and recorded hashes pin whole images.
 */
#include "vehicles/FXTextures.h"

#include "core/StableHash.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Texture.h"
#include "vehicles/VehicleEffects.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace zk {
namespace {

std::uint32_t pixel_hash(const Image& image) {
    // Four bytes per pixel; the sizes are widened before they are multiplied.
    const auto bytes = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
    return StableHash::of_text(std::string_view(reinterpret_cast<const char*>(image.data()), bytes));
}

TEST(FXTextures, AVariantIsTakenModuloItsCountNegativeOnesToo) {
    struct Case {
        int variant;
        int same_as;
    };
    // The paired numbers differ by a multiple of 4. The % operator keeps the sign of a negative
    // left side, so -1 % 4 is -1 and has to be shifted up to 3. The last entry is the lowest int,
    // written as a subtraction because its positive counterpart does not fit an int.
    for (const Case c : {Case{5, 1}, Case{4, 0}, Case{-1, 3}, Case{-3, 1}, Case{-4, 0}, Case{-2147483647 - 1, 0}}) {
        EXPECT_EQ(FXTextures::splat("mud", c.variant), FXTextures::splat("mud", c.same_as)) << "splat " << c.variant;
        EXPECT_EQ(FXTextures::clod(c.variant, {0.4, 0.3, 0.2}), FXTextures::clod(c.same_as, {0.4, 0.3, 0.2}))
            << "clod " << c.variant;
    }
    EXPECT_EQ(FXTextures::rock(-7), FXTextures::rock(5));
    EXPECT_EQ(FXTextures::rock(13), FXTextures::rock(1));
    EXPECT_NE(FXTextures::splat("mud", 0), FXTextures::splat("mud", 1)) << "variants differ";
    EXPECT_NE(FXTextures::splat("mud", 0), FXTextures::splat("blood", 0)) << "kinds differ";
}

TEST(FXTextures, TintsThatWriteTheSameHexShareOneImage) {
    // Channels are scaled by 255 and rounded: 127.5 gives 128 (80), 117.3 gives 117 (75) and 112.2
    // gives 112 (70).
    EXPECT_EQ(FXTextures::tint_hex({0.5, 0.46, 0.44}), "807570");
    EXPECT_EQ(FXTextures::tint_hex({1.2, -0.1, 0.999}), "ff00ff") << "channels are clamped first";
    // 0.5004 scales to 127.6 and still rounds to 128, so the key stays the same; 0.52 on the next
    // line gives 133 and a new key.
    EXPECT_EQ(FXTextures::rock(2, {0.5, 0.46, 0.44}), FXTextures::rock(2, {0.5004, 0.4598, 0.4402}));
    EXPECT_NE(FXTextures::rock(2, {0.5, 0.46, 0.44}), FXTextures::rock(2, {0.52, 0.46, 0.44}));
    EXPECT_EQ(FXTextures::rock(2), FXTextures::rock(2, {0.5, 0.46, 0.44, 0.3})) << "alpha is not part of the key";
}

TEST(FXTextures, RocksKeepAnEmptyTopRowAndFadeTheirBottomRows) {
    for (int variant = 0; variant < FXTextures::ROCK_VARIANTS; ++variant) {
        const Image& rock = FXTextures::rock(variant)->image();
        ASSERT_EQ(rock.width(), 72);
        ASSERT_EQ(rock.height(), 56);
        double row_max[56] = {};
        for (int y = 0; y < 56; ++y) {
            for (int x = 0; x < 72; ++x) row_max[y] = std::max(row_max[y], rock.pixel(x, y).a);
        }
        EXPECT_EQ(row_max[0], 0.0) << "variant " << variant;
        for (int y = 50; y < 56; ++y) {
            // The edges run downwards, so the limit is 1 up to y / 56 = 0.9 and falls to 0 at 1.
            // In row 55, t = (0.982 - 1) / -0.1 = 0.179, which gives about 0.084. The extra 1/255
            // allows for 8-bit alpha.
            EXPECT_LE(row_max[y], smoothstep(1.0, 0.9, y / 56.0) + 1.0 / 255.0) << "variant " << variant << " row " << y;
        }
        EXPECT_GT(row_max[49], 0.9) << "above the fade the rock is solid";
    }
}

TEST(FXTextures, TheSameKeyGivesTheSamePixelsOnEveryRun) {
    // Recorded once; a change means the images are no longer seeded by their keys alone.
    EXPECT_EQ(pixel_hash(FXTextures::splat("blood", 2)->image()), 3563163363U);
    EXPECT_EQ(pixel_hash(FXTextures::rock(3)->image()), 3922164688U);
    EXPECT_EQ(pixel_hash(FXTextures::clod(1, {0.45, 0.32, 0.2})->image()), 3023694424U);
    EXPECT_EQ(FXTextures::splat("blood", 2)->width(), 56);
    EXPECT_EQ(FXTextures::clod(1, {0.45, 0.32, 0.2})->width(), 24);
}

TEST(VehicleEffectsImages, PuffFadesLinearlyToItsRimAndSmokeIsSoftAndShared) {
    const auto& puff = VehicleEffects::puff_texture();
    ASSERT_EQ(puff, VehicleEffects::puff_texture());
    ASSERT_EQ(puff->width(), 32);
    // The centre lies on the corner between pixels, so this pixel is 0.71 px away from it and its
    // alpha is about 0.956, not 1.
    EXPECT_NEAR(puff->image().pixel(16, 16).a, 1.0, 0.05);
    EXPECT_NEAR(puff->image().pixel(24, 16).a, 0.5 - 0.5 / 16.0, 0.01) << "8.5 px out of 16";
    // The corner is about 21.9 px from the centre, outside the radius of 16.
    EXPECT_EQ(puff->image().pixel(0, 0).a, 0.0);
    EXPECT_EQ(puff->image().pixel(16, 16).r, 1.0);

    const auto& smoke = VehicleEffects::smoke_texture();
    ASSERT_EQ(smoke, VehicleEffects::smoke_texture());
    ASSERT_EQ(smoke->width(), 96);
    EXPECT_EQ(smoke->image().pixel(0, 0).a, 0.0);
    EXPECT_GT(smoke->image().pixel(48, 48).a, 0.2);
    EXPECT_EQ(smoke->image().pixel(48, 48).g, 1.0);
}

}  // namespace
}  // namespace zk
