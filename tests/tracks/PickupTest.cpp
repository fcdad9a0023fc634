/*
 * Checks what happens when a bike takes a coin or a nitro bottle: the pickup reports its index,
 * hides, stops detecting and leaves short-lived effects on the track. Moving the chassis onto a
 * pickup is enough to take it, while changes to its detection show only after a step. A reset
 * makes it available again. The coin's spin and its shared image strip are checked without a
 * scene.
 */
#include "engine/render/Texture.h"
#include "engine/scene/Particles2D.h"
#include "TrackObjectsFixture.h"
#include "tracks/CoinPickup.h"
#include "tracks/NitroPickup.h"
#include "tracks/PickupPopup.h"

#include <cmath>
#include <vector>

namespace zk::test {
namespace {

class PickupTest : public TrackObjectsTest {
protected:
    template <class T>
    T* pickup(int index) {
        auto* p = add<T>("Pickup");
        p->build(index, {400, -40});
        // Indices are logged in the order of collection, so a pickup taken twice appears twice.
        p->collected.connect([this](int i) { log.push_back(i); });
        return p;
    }
    template <class T>
    int count_children() const {
        int n = 0;
        // The effects are looked for among the track's children, beside the pickup and not under
        // it, so hiding the pickup does not hide them.
        for (const auto& child : track->children()) n += dynamic_cast<T*>(child.get()) != nullptr ? 1 : 0;
        return n;
    }

    std::vector<int> log;
};

TEST_F(PickupTest, ATakenPickupHidesStopsDetectingAndComesBackOnReset) {
    NitroPickup* nitro = pickup<NitroPickup>(100003);
    move(*chassis, {400, -40});
    EXPECT_EQ(log, std::vector<int>{100003}) << "a bonus pickup reports its own index";
    EXPECT_FALSE(nitro->is_visible());
    // Hiding is immediate, but monitoring is switched at the next step, both here and after the
    // reset. The chassis stays in place throughout, so the step after monitoring returns takes the
    // pickup again.
    step();
    EXPECT_FALSE(nitro->is_monitoring());
    nitro->reset();
    EXPECT_TRUE(nitro->is_visible());
    step();
    EXPECT_TRUE(nitro->is_monitoring());
    step();
    EXPECT_EQ(log, (std::vector<int>{100003, 100003})) << "still on it: taken again once detection is back";
}

TEST_F(PickupTest, TakingLeavesSparksAndARisingTextThatFreeThemselves) {
    CoinPickup* coin = pickup<CoinPickup>(100002);
    move(*chassis, {400, -40});
    EXPECT_EQ(log, std::vector<int>{100002});
    ASSERT_EQ(count_children<Particles2D>(), 1);
    ASSERT_EQ(count_children<PickupPopup>(), 1);
    for (const auto& child : track->children()) {
        if (auto* sparks = dynamic_cast<Particles2D*>(child.get())) {
            EXPECT_EQ(sparks->global_position(), coin->global_position());
            EXPECT_EQ(sparks->alive_count(), 14) << "the whole burst at once";
            EXPECT_EQ(sparks->z_index(), Pickup::SPARKS_Z_INDEX);
        }
    }
    // At 120 steps a second this is 0.5 s, just short of the sparks' 0.55 s; the 120 steps below
    // bring it to 1.5 s, when the text has gone too.
    step(60);
    EXPECT_EQ(count_children<Particles2D>(), 1) << "sparks live 0.55 s";
    step(120);
    EXPECT_EQ(count_children<Particles2D>(), 0);
    EXPECT_EQ(count_children<PickupPopup>(), 0);
}

TEST_F(PickupTest, AHeadlessRunReportsWithoutEffects) {
    // Headless mode must be on before the pickup is taken, since the effects are made at that
    // moment.
    OS::set_headless(true);
    pickup<CoinPickup>(0);
    move(*chassis, {400, -40});
    EXPECT_EQ(log, std::vector<int>{0});
    EXPECT_EQ(count_children<Particles2D>() + count_children<PickupPopup>(), 0);
}

TEST_F(PickupTest, NeighbouringPickupsStartOutOfStep) {
    // The phase grows with the index, by 0.7 for a coin and 1.3 for a nitro, so index 3 gives 2.1
    // and 3.9.
    EXPECT_DOUBLE_EQ(pickup<CoinPickup>(3)->phase(), 3 * 0.7);
    EXPECT_DOUBLE_EQ(pickup<NitroPickup>(3)->phase(), 3 * 1.3);
}

TEST(CoinPickupFrames, OneSpinPlaysTheTwelveFramesForwardThenBack) {
    std::vector<int> frames;
    // Each sample falls in the middle of one of 24 equal parts of a turn, away from the frame
    // boundaries. The added 4π is two whole turns, which must not change the frame. Frames 11 and
    // 0 each hold for two parts in a row, where the spin changes direction.
    for (int k = 0; k < 24; ++k) frames.push_back(CoinPickup::frame_at((k + 0.5) * 2.0 * M_PI / 24.0 + 4.0 * M_PI));
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(frames, expected);
    // A negative angle wraps to the end of the turn, whose last part shows frame 0.
    EXPECT_EQ(CoinPickup::frame_at(-0.01), 0) << "just before a turn ends";
}

TEST(CoinPickupAtlas, IsOneSharedStripOfTwelveCells) {
    const auto& strip = CoinPickup::atlas();
    // A second call must return the same strip, not an equal copy.
    ASSERT_EQ(strip, CoinPickup::atlas());
    EXPECT_EQ(strip->width(), 12 * CoinPickup::CELL);
    EXPECT_EQ(strip->height(), CoinPickup::CELL);
    const Image& image = strip->image();
    // All three pixels lie in the strip's first cell: opaque on the face, clear in the corner, and
    // partly covered at least near the top edge.
    EXPECT_EQ(image.pixel(22, 22).a, 1.0) << "the coin's face";
    EXPECT_EQ(image.pixel(0, 0).a, 0.0) << "the cell's corner";
    EXPECT_GT(image.pixel(22, 2).a, 0.0) << "the glow just outside the rim";
}

}  // namespace
}  // namespace zk::test
