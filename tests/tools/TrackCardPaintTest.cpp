// The track cards in assets/art/mapas are the painter's: every track that names a card has it,
// and painted again it comes out the same.
#include "tools/paint_track_cards/TrackCardPainter.h"

#include "data/TrackData.h"
#include "engine/os/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zk {
namespace {

TEST(TrackCardPainter, EveryCardATrackNamesIsCommittedAsThePainterPaintsIt) {
    int cards = 0;
    for (const auto& track : GameData::track_list()) {
        if (track->card_image.empty()) continue;
        ++cards;
        SCOPED_TRACE(track->id);
        const std::string path = Files::join(ZK_SOURCE_DIR, track->card_image);
        const std::optional<Image> committed = Image::load_png(path);
        ASSERT_TRUE(committed) << path << " is missing: run tools/paint_track_cards and commit it";
        const Image painted = TrackCardPainter::paint(*track, GameData::terrains());
        ASSERT_EQ(committed->width(), painted.width());
        ASSERT_EQ(committed->height(), painted.height());
        int worst = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const Color a = painted.pixel(x, y);
                const Color b = committed->pixel(x, y);
                const double d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                worst = std::max(worst, static_cast<int>(std::lround(d * 255.0)));
            }
        }
        // A step of rounding is allowed for a maths library that differs in its last bits.
        EXPECT_LE(worst, 1) << path << " is stale: run tools/paint_track_cards and commit it";
    }
    EXPECT_GT(cards, 0) << "the catalogue names no card";
}

}  // namespace
}  // namespace zk
