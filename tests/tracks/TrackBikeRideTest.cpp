// The simulated bike on a real track: its wheels meet the ground only through the track's ride
// surface, and the track's gates see its chassis.
#include "tracks/TrackManager.h"

#include "support/BuiltinContent.h"
#include "support/TestBike.h"
#include "tracks/Checkpoint.h"
#include "vehicles/BikeGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

TEST(TrackBikeRide, ThrottleOnPracticaReachesTheFirstCheckpointOnceThroughTheRideSurface) {
    const test::TestGround unused = test::TestGround::flat();
    test::TestBike bike(unused, 120, VehicleData{}, test::builtin_terrains());
    auto* track = bike.tree.root()->make_child<TrackManager>();
    track->build(test::builtin_track("practica"), test::builtin_terrains(), false);
    bike.rig.surface_query = [track](double x, double from_y) { return track->surface_at(x, from_y); };
    bike.physics->water_query = [track](Vec2 pos, double radius) {
        return track->geometry()->water_submerge(pos, radius);
    };
    std::vector<int> reports;
    track->checkpoint_reached.connect([&](int index, Chassis* chassis) {
        reports.push_back(index);
        EXPECT_EQ(chassis, bike.chassis);
    });
    ASSERT_FALSE(track->checkpoints().empty());
    const double first = track->geometry()->checkpoint_xs()[0];

    bike.place(track->spawn_transform(BikeGeometry::ride_height(bike.stats)));
    // Throttle, easing off and leaning forward while the nose is high.
    const auto drive = [](test::TestBike& b) {
        const bool nose_high = b.chassis->rotation() < -0.35;
        b.intent.throttle = nose_high ? 0.3 : 1.0;
        b.intent.lean = nose_high ? 1.0 : 0.0;
    };
    const long max_ticks = 90L * 120;
    double worst_gap = 0.0;  // of a grounded wheel's bottom from the track's ground
    int grounded = 0;
    for (long i = 0; i < max_ticks && bike.position().x <= first + 400.0 && bike.crash_reason.empty(); ++i) {
        drive(bike);
        bike.tick();
        for (const Wheel* w : {bike.rear, bike.front}) {
            if (!w->grounded) continue;
            const Vec2 c = w->position();
            worst_gap = std::max(worst_gap, std::abs(c.y + w->radius - track->surface_at(c.x, c.y).ground_y));
            ++grounded;
        }
    }
    EXPECT_GT(grounded, 1000);
    EXPECT_LT(worst_gap, 4.0) << "the wheels ride the track's ground";
    EXPECT_TRUE(bike.crash_reason.empty()) << bike.crash_reason << " at x " << bike.position().x;
    ASSERT_GT(bike.position().x, first + 400.0) << "stuck after " << bike.time << " s";
    EXPECT_EQ(reports, (std::vector<int>{0}));
    EXPECT_TRUE(track->checkpoints()[0]->reached());
    // Riding on does not report it again.
    bike.run(2.0, drive);
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace zk
