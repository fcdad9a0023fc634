// The hazard lines: which a track gets and in what order, the fuel bar's blink and caption, the
// headwind's arrows, all read from a real bike kept outside the tree.
#include "ui/HazardHUD.h"

#include "engine/core/SceneTree.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "support/TestBike.h"
#include "ui/UITheme.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

TEST(HazardHUDRules, ATrackHasHazardsWithFuelDrainWindOrLightGravity) {
    TrackData t;
    EXPECT_FALSE(HazardHUD::has_hazards(t));
    t.gravity_scale = 0.95;
    // Slightly light gravity does not count: 0.95 is still normal, while 0.94 is a hazard.
    EXPECT_FALSE(HazardHUD::has_hazards(t));
    t.gravity_scale = 0.94;
    EXPECT_TRUE(HazardHUD::has_hazards(t));
    // The record goes back to its defaults so that each hazard is tested alone.
    t = {};
    // A negative wind counts as well; the stacking test below uses a positive one.
    t.wind = -30;
    EXPECT_TRUE(HazardHUD::has_hazards(t));
    t = {};
    t.fuel_drain = 0.01;
    EXPECT_TRUE(HazardHUD::has_hazards(t));
}

TEST(HazardHUDRules, LowFuelBlinksRedAndOrangeAndAnEmptyTankSaysWhereToRefill) {
    // The limit itself is not low: the blink starts only below a quarter of a tank.
    EXPECT_EQ(HazardHUD::fuel_tint(0.25, 0.1), Color::WHITE);
    EXPECT_EQ(HazardHUD::fuel_tint(0.2499, 0.1), HazardHUD::BLINK_RED);
    // The colour has changed between 0.1 and 0.3 s, and 0.6 s is red again, being 0.1 s into the
    // second half-second cycle.
    EXPECT_EQ(HazardHUD::fuel_tint(0.2499, 0.3), HazardHUD::BLINK_ORANGE);
    EXPECT_EQ(HazardHUD::fuel_tint(0.1, 0.6), HazardHUD::BLINK_RED);  // twice a second
    EXPECT_EQ(HazardHUD::fuel_caption(0.0), "FUEL  -  EMPTY! reach the next checkpoint");
    // Any fuel left, even 0.01, keeps the ordinary caption.
    EXPECT_EQ(HazardHUD::fuel_caption(0.01), "FUEL  (checkpoints refill)");
}

TEST(HazardHUDRules, TheHeadwindShowsOneToThreeArrowsEachSecond) {
    // The times fall in successive thirds of a second, one arrow more in each; 1.05 is 0.05 into
    // the next second and starts over.
    EXPECT_EQ(HazardHUD::wind_text(0.0), "HEADWIND  <");
    EXPECT_EQ(HazardHUD::wind_text(0.4), "HEADWIND  <<");
    EXPECT_EQ(HazardHUD::wind_text(0.7), "HEADWIND  <<<");
    EXPECT_EQ(HazardHUD::wind_text(1.05), "HEADWIND  <");
}

class HazardHUDTest : public ::testing::Test {
protected:
    HazardHUDTest() {
        Viewport::set_size({1280, 720});
        UITheme::install();
        const auto data = std::make_shared<const VehicleData>();
        // The bike never joins the tree, so process_step() does not run it and the fuel a test
        // sets stays as set.
        moto->build(data, VehicleStats::from_data(*data), test::test_terrains(), {}, false, false);
    }
    HazardHUD* add(const TrackData& t) {
        auto hud = std::make_unique<HazardHUD>();
        // The bike and track are set before adopt(), because the tests look for the labels right
        // after it, with no frame in between. The tree then owns the panel, and the caller gets a
        // plain pointer.
        hud->moto = moto.get();
        // The panel gets its own copy of the record, so later changes to the test's t do not reach
        // it.
        hud->track = std::make_shared<TrackData>(t);
        return tree.root()->adopt(std::move(hud));
    }

    SceneTree tree;
    std::unique_ptr<Motorcycle> moto = std::make_unique<Motorcycle>();
};

TEST_F(HazardHUDTest, WindAndLowGravityWithoutFuelStackDirectlyAndLeaveNoGap) {
    TrackData t;
    t.wind = 40;
    t.gravity_scale = 0.8;
    HazardHUD* hud = add(t);
    EXPECT_EQ(hud->layer(), HazardHUD::LAYER);
    // A hazard the track lacks gets no control at all, so its getter gives null rather than a
    // hidden label.
    EXPECT_EQ(hud->fuel_label(), nullptr);
    EXPECT_EQ(hud->fuel_bar(), nullptr);
    ASSERT_NE(hud->wind_label(), nullptr);
    ASSERT_NE(hud->gravity_label(), nullptr);
    EXPECT_EQ(hud->gravity_label()->text(), "LOW GRAVITY");
    const Rect2 wind = hud->wind_label()->screen_rect();
    const Rect2 gravity = hud->gravity_label()->screen_rect();
    // Without a fuel line the wind label moves up to the first place.
    EXPECT_EQ(wind.position, (Vec2{HazardHUD::LEFT, HazardHUD::TOP}));
    EXPECT_NEAR(gravity.position.y, wind.end().y + HazardHUD::LINE_GAP, 1e-9);
}

TEST_F(HazardHUDTest, TheFuelBarFollowsTheBikeAndBlinksWhenLow) {
    TrackData t;
    t.fuel_drain = 0.05;
    HazardHUD* hud = add(t);
    ASSERT_NE(hud->fuel_bar(), nullptr);
    EXPECT_EQ(hud->fuel_bar()->size(), (Vec2{300, 14}));
    EXPECT_EQ(hud->wind_label(), nullptr);
    moto->physics()->fuel = 0.6;
    // The bar takes the bike's fuel during a frame, so each change needs a step before it is
    // checked. These steps also move the blink's clock, now at 0.1 s.
    tree.process_step(0.1);
    EXPECT_DOUBLE_EQ(hud->fuel_bar()->value(), 0.6);
    EXPECT_EQ(hud->fuel_bar()->self_modulate(), Color::WHITE);
    moto->physics()->fuel = 0.0;
    tree.process_step(0.1);  // t = 0.2: the red half of the blink
    EXPECT_EQ(hud->fuel_bar()->self_modulate(), HazardHUD::BLINK_RED);
    EXPECT_EQ(hud->fuel_label()->text(), "FUEL  -  EMPTY! reach the next checkpoint");
    tree.process_step(0.1);
    // The clock is at 0.3 s, past the quarter second where red gives way to orange.
    EXPECT_EQ(hud->fuel_bar()->self_modulate(), HazardHUD::BLINK_ORANGE);
}

}  // namespace
}  // namespace zk
