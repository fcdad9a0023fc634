/*
 * Holds four kinds of track object to one contract: a table row builds the object and counts its
 * signal, then the parameterised test drives a wheel and the chassis into it. Only the chassis may
 * cause a report, and only once until reset() clears the claim. The signals carry different
 * arguments, so each row's lambda drops them and bumps the shared counter.
 */
#include "TrackObjectsFixture.h"
#include "tracks/Checkpoint.h"
#include "tracks/CoinPickup.h"
#include "tracks/FinishLine.h"
#include "tracks/NitroPickup.h"

#include <functional>
#include <string>

namespace zk::test {
namespace {

// One kind of track object, built at x = 400 on ground y = 0, counting its reports.
struct Kind {
    const char* name;
    // The connection keeps a reference to reports, so the counter must outlive the object's last
    // emission.
    std::function<TrackTrigger*(Node2D& track, int& reports)> build;
    Vec2 inside;  // a chassis position it detects
};

const Kind KINDS[] = {
    {"Checkpoint",
     [](Node2D& track, int& reports) {
         auto* gate = track.make_child<Checkpoint>("Checkpoint0");
         gate->build(0, {400, 0});
         gate->activated.connect([&reports](int, Chassis*) { ++reports; });
         return gate;
     },
     {400, -40}},
    {"FinishLine",
     [](Node2D& track, int& reports) {
         auto* gate = track.make_child<FinishLine>("FinishLine");
         gate->build({400, 0});
         gate->crossed.connect([&reports](Chassis*) { ++reports; });
         return gate;
     },
     {400, -40}},
    {"Coin",
     [](Node2D& track, int& reports) {
         auto* coin = track.make_child<CoinPickup>("Coin0");
         coin->build(0, {400, -40});
         coin->collected.connect([&reports](int) { ++reports; });
         return coin;
     },
     {400, -20}},
    {"Nitro",
     [](Node2D& track, int& reports) {
         auto* nitro = track.make_child<NitroPickup>("Nitro0");
         nitro->build(0, {400, -40});
         nitro->collected.connect([&reports](int) { ++reports; });
         return nitro;
     },
     {400, -20}},
};

class EachTrackObject : public TrackObjectsTest, public ::testing::WithParamInterface<Kind> {};

// Nothing is on screen here: detection must not depend on it.
TEST_P(EachTrackObject, FiresOncePerRaceForTheChassisOnlyUntilReset) {
    int reports = 0;
    TrackTrigger* object = GetParam().build(*track, reports);
    const Vec2 inside = GetParam().inside;

    move(*wheel, inside);
    EXPECT_EQ(reports, 0) << "a wheel takes nothing";
    move(*chassis, inside);
    EXPECT_EQ(reports, 1) << "the chassis counts while the wheel is still there";
    EXPECT_TRUE(object->is_claimed());

    // Leaving and entering again makes a real second pass; the extra steps give a late report time
    // to show.
    move(*chassis, AWAY);
    move(*chassis, inside);
    step(3);
    EXPECT_EQ(reports, 1) << "a second pass before reset";

    // The chassis leaves before the reset, so the second report can only come from a new entry.
    move(*chassis, AWAY);
    object->reset();
    EXPECT_FALSE(object->is_claimed());
    step();
    move(*chassis, inside);
    EXPECT_EQ(reports, 2) << "after reset it counts again";
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(TrackObjects, EachTrackObject, ::testing::ValuesIn(KINDS),
                         [](const auto& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace zk::test
