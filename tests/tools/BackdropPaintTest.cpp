// The backdrop images in assets/art/fondos are the painter's: painted again they come out the
// same, each joins seamlessly at its left and right edges, and each is clear above its crests so
// the sky shows through.
#include "tools/paint_backdrops/BackdropPainter.h"

#include "engine/os/Files.h"
#include "race/backdrop/TexturedBackdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <vector>

namespace zk {
namespace {

const std::string COMMITTED = Files::join(ZK_SOURCE_DIR, std::string(TexturedBackdrop::ART_DIR));

// The largest difference of any channel between two pixels, in 8-bit steps.
int difference(const Color& a, const Color& b) {
    const double d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
    return static_cast<int>(std::lround(d * 255.0));
}

TEST(BackdropPainter, TheCommittedImagesAreWhatThePainterPaintsTileSidewaysAndLetTheSkyThrough) {
    std::vector<std::future<Image>> painted;
    for (const std::string_view name : BackdropPainter::names()) {
        painted.push_back(std::async(std::launch::async, [name] { return BackdropPainter::paint(name); }));
    }
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const std::string name(BackdropPainter::names()[i]);
        const Image image = painted[i].get();
        ASSERT_EQ(image.width(), BackdropPainter::WIDTH) << name;
        const std::string path = Files::join(COMMITTED, name + ".png");
        const std::optional<Image> committed = Image::load_png(path);
        ASSERT_TRUE(committed) << path << " is missing: run tools/paint_backdrops and commit it";
        int worst = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) worst = std::max(worst, difference(image.pixel(x, y), committed->pixel(x, y)));
        }
        // A step of rounding is allowed for a maths library that differs in its last bits.
        EXPECT_LE(worst, 1) << path << " is stale: run tools/paint_backdrops and commit it";

        // Across the join the columns differ no more than neighbouring columns do elsewhere.
        const int w = image.width();
        long seam = 0, left = 0, right = 0;
        for (int y = 0; y < image.height(); ++y) {
            seam += difference(image.pixel(0, y), image.pixel(w - 1, y));
            left += difference(image.pixel(0, y), image.pixel(1, y));
            right += difference(image.pixel(w - 2, y), image.pixel(w - 1, y));
        }
        EXPECT_LE(seam, 2 * std::max(left, right) + 50) << name << ": its edges do not meet";
        for (int x = 0; x < image.width(); x += 10) EXPECT_EQ(image.pixel(x, 0).a, 0.0) << name << " at x " << x;
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 1).a, 1.0) << name << ": no ground at the foot";
    }
}

TEST(BackdropPainter, AnUnknownNameGivesNoImage) { EXPECT_TRUE(BackdropPainter::paint("marte_far").empty()); }

}  // namespace
}  // namespace zk
