/*
 * Checks that images survive a trip through a PNG file, that failed loads and saves are reported,
 * and that a radial gradient fades as computed by hand. Files go to a temporary directory.
 */
#include "engine/render/DrawList.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <cmath>

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(Image, SavesAndLoadsPngPixelForPixel) {
    test::TempDir dir;
    Image image(3, 2, Color{0, 0, 0, 0});
    image.set_pixel(0, 0, Color{1, 0, 0, 1});
    image.set_pixel(2, 1, Color{0.2, 0.4, 0.6, 0.5});
    image.set_pixel(5, 5, Color{1, 1, 1, 1});  // outside: ignored
    const std::string path = dir.path() + "/tiny.png";
    ASSERT_TRUE(image.save_png(path));
    const std::optional<Image> back = Image::load_png(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, image);
    // Alpha 0.5 would be 127.5 of 255, so it cannot survive exactly. The expected colour is
    // therefore packed and unpacked too.
    EXPECT_EQ(back->pixel(2, 1), unpack_rgba8(pack_rgba8(Color{0.2, 0.4, 0.6, 0.5})));

    std::string error;
    EXPECT_FALSE(Image::load_png(dir.path() + "/missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    EXPECT_FALSE(Texture::load_png(dir.path() + "/missing.png"));
    EXPECT_FALSE(Image().save_png(dir.path() + "/empty.png"));
    EXPECT_TRUE(Image(-4, 4).empty());
}

TEST(Image, RadialGradientFadesWithDistanceFromTheCentre) {
    // The soft particle puff: white at the centre to transparent 16 px out.
    const Gradient fade{{0.0, Color{1, 1, 1, 1}}, {1.0, Color{1, 1, 1, 0}}};
    const Image puff = Image::radial_gradient(32, 32, fade, {16, 16}, 16);
    // Pixels are sampled at their centres: {15.5, 15.5} lies √0.5 ≈ 0.71 px from the middle,
    // giving alpha ≈ 0.956.
    EXPECT_NEAR(puff.pixel(15, 15).a, 1.0 - std::sqrt(0.5) / 16.0, 1.0 / 255);
    EXPECT_NEAR(puff.pixel(23, 15).a, 1.0 - Vec2(7.5, 0.5).length() / 16.0, 1.0 / 255);
    // This corner is about 21.9 px out, beyond the radius of 16, and takes the last stop's colour.
    EXPECT_EQ(puff.pixel(0, 0).a, 0.0);
    EXPECT_EQ(puff.pixel(16, 16).r, 1.0);
}

}  // namespace
}  // namespace zk
