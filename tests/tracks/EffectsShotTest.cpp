// The bike's effects on a real track through the GL ES backend, captured to be looked at: dust
// behind a fast bike, spray and a pool's surface as the bike crosses it, and the stains that
// crashes leave. Set ZK_KEEP_TRACK_SHOTS to a folder to keep the images.
#include "TrackRide.h"

#include "engine/scene/Particles2D.h"
#include "support/BuiltinContent.h"
#include "support/TempDir.h"
#include "tracks/WaterPool.h"
#include "vehicles/StainLayer.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zk {
namespace {

// The PNG is written to a temporary folder first, so saving is tested even when no images are
// kept. A failed ASSERT here leaves only this helper: the calling test is marked failed but runs
// on.
void keep(test::TrackView& view, const std::string& name) {
    const std::optional<Image> shot = view.capture();
    ASSERT_TRUE(shot) << name;
    test::TempDir dir;
    const std::string png = dir.file(name + ".png");
    ASSERT_TRUE(shot->save_png(png)) << png;
    if (const char* keep_dir = std::getenv("ZK_KEEP_TRACK_SHOTS")) {
        std::filesystem::create_directories(keep_dir);
        std::filesystem::copy_file(png, std::filesystem::path(keep_dir) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

class EffectsShot : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, so no test meets the null ride. The track is
    // built before the ride, which is set up on the view that holds it.
    void SetUp() override {
        if (!view.ok()) GTEST_SKIP() << "no GL ES display on this machine";
        view.build(test::builtin_track("valle_rojo"), terrains);
        ride = std::make_unique<test::TrackRide>(view, terrains, 1200.0);
    }

    test::TrackView view;
    const TrackProfile::Terrains terrains = test::builtin_terrains();
    // Declared last and so destroyed first, while the view and terrains it was made from still
    // exist.
    std::unique_ptr<test::TrackRide> ride;
};

TEST_F(EffectsShot, DustRisesBehindAFastBike) {
    ride->moto->intent().throttle = 1.0;
    ride->ride(2.4, {120.0, -80.0});
    EXPECT_GT(ride->moto->speed(), 400.0);
    keep(view, "effects_dust");
    EXPECT_GT(ride->effects->dust(0)->alive_count(), 0);
    EXPECT_GT(ride->effects->smoke()->alive_count(), 0);
}

TEST_F(EffectsShot, ThePoolHeavesAndSpraysAsTheBikeCrossesIt) {
    const TrackGeometry* geometry = view.track->geometry();
    ASSERT_TRUE(geometry != nullptr && !geometry->pools().empty());
    const TrackGeometry::Pool pool = geometry->pools()[0];
    // A run-up of 1100 px ahead of the pool's left edge.
    ride->place(pool.x0 - 1100.0);
    ride->moto->intent().throttle = 1.0;
    Motorcycle& moto = *ride->moto;
    // Frames run until both wheels are in the water at once, or for 8 s of 60 frames each if that
    // never happens; the assertion below tells a timeout with a dry rear wheel from an arrival.
    for (double t = 0.0; t < 8.0 && !(moto.rear_wheel()->in_water && moto.front_wheel()->in_water); t += 1.0 / 60.0) {
        ride->frame({80.0, -60.0});
    }
    ASSERT_TRUE(moto.rear_wheel()->in_water) << "the bike never reached the pool at " << pool.x0;
    ride->ride(0.15, {80.0, -60.0});
    keep(view, "effects_pool");
    // The pool's node is found by its name, which ends in the left edge cut to a whole number: an
    // edge at 6500 gives Pool6500.
    const auto* water = dynamic_cast<const WaterPool*>(view.track->find_child("Pool" + std::to_string(static_cast<int>(pool.x0))));
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE(water->ripples().empty()) << "the entry left no ring";
    // The two emitters are summed, so particles from either one are enough.
    EXPECT_GT(ride->effects->dust(0)->alive_count() + ride->effects->dust(1)->alive_count(), 0);
    EXPECT_TRUE(ride->effects->bubbles()->is_emitting());
}

TEST_F(EffectsShot, CrashesLeaveAFieldOfStains) {
    Motorcycle& moto = *ride->moto;
    const double field = 3000.0;
    for (int k = 0; k < 6; ++k) {
        // The six runs start 200 px apart, from x = 2000 to x = 3000, which spreads the crashes
        // along the ground.
        ride->place(field - 1000.0 + 200.0 * k);
        moto.intent().throttle = 1.0;
        ride->ride(0.9, {0.0, -60.0});
        // The crash is called directly, so the test does not depend on the terrain to throw the
        // rider.
        moto._crash("rider");
        moto.intent().throttle = 0.0;
        ride->ride(1.6, {0.0, -60.0});
    }
    const std::vector<StainLayer::Stain>& stains = ride->effects->stains()->stains();
    // Fewer stains than the six crashes are accepted, so a crash or two may leave none.
    EXPECT_GE(stains.size(), 4u);
    for (const StainLayer::Stain& s : stains) {
        EXPECT_NEAR(s.pos.y, view.track->ground_y_at(s.pos.x), 12.0) << "a stain off the ground at x = " << s.pos.x;
    }
    view.look_at({field - 250.0, view.track->ground_y_at(field - 250.0) - 100.0}, 1.0);
    // One frame must be drawn after the camera moves, or the capture would still show the last
    // view of the ride.
    view.frame();
    keep(view, "effects_stains");
}

}  // namespace
}  // namespace zk
