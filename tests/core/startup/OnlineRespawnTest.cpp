// A crash respawn online, judged by the server's own referee: the checkpoint was taken on a deck
// high above the ground, where an offline respawn would stand, while the referee expects the
// ground point below it. The online race puts the bike where the referee looks.
#include "race/scenes/OnlineRaceFixture.h"

#include "multiplayer/server/ServerRace.h"
#include "tracks/UpperRoute.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

constexpr double DECK_DROP = -400.0;  // px: the deck's top above the ground at its lip
constexpr double DECK_CHECKPOINT_X = 2500.0;
constexpr int DECK_CHECKPOINT = 1;

class OnlineRespawn : public test::OnlineRaceFixture {
protected:
    static std::shared_ptr<TrackData> decked() {
        std::shared_ptr<TrackData> t = sprint();
        t->shortcuts = {960.0F, 1400.0F, static_cast<float>(DECK_DROP), 0.0F};  // a deck from 1410 to 2810
        return t;
    }
    // The referee of this track, with the local racer in slot 0 ridden along the ground past
    // the deck's checkpoint, which it confirms.
    void ride_the_referee_past_the_deck() {
        geo = std::make_shared<const TrackGeometry>(TrackGeometry::build(scene->track_data, GameData::terrains()));
        referee.setup(scene->track_data, geo, {{7, "Bel", "rookie"}}, 0);
        referee.tick(0);
        for (std::int64_t at = 50; at <= 3000; at += 50) {
            t = at;
            const double x = TrackGeometry::SPAWN_X + 0.8 * static_cast<double>(t);
            ASSERT_TRUE(referee.submit_state(0, state_at({x, geo->ground_y_at(x) - 40.0}), t + 20).ok) << t;
        }
        ASSERT_EQ(referee.racer(0)->checkpoint, DECK_CHECKPOINT);
    }
    std::vector<std::uint8_t> state_at(Vec2 pos) {
        ClientState s;
        s.t = t;
        s.seq = ++seq;
        s.pose.pos = pos;
        NetCodec::StateBytes bytes{};
        EXPECT_TRUE(NetCodec::encode_client_state(s, bytes));
        return {bytes.begin(), bytes.end()};
    }

    ServerRace referee;
    std::shared_ptr<const TrackGeometry> geo;
    std::int64_t t = 0;
    std::int64_t seq = 0;
};

TEST_F(OnlineRespawn, ACheckpointTakenOnADeckRespawnsWhereTheRefereeExpects) {
    start(decked());
    const UpperRoute* deck = track().shortcuts().at(0);
    // Over the checkpoint on the deck, as the rider who took the high line.
    const TrackGeometry* geometry = track().geometry();
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->checkpoint_xs().at(DECK_CHECKPOINT), DECK_CHECKPOINT_X);
    for (const double x : {1450.0, 1540.0, DECK_CHECKPOINT_X - 100.0, DECK_CHECKPOINT_X + 40.0}) {
        bike().teleport(Transform2D::from(0.0, {x, deck->top_y - bike().ride_height()}));
        tick(2);
    }
    ASSERT_EQ(track().deck_of_checkpoint(DECK_CHECKPOINT), deck) << "the fixture must take the checkpoint on the deck";
    const Vec2 on_deck = track().respawn_transform(DECK_CHECKPOINT, bike().ride_height()).origin;

    ride_the_referee_past_the_deck();
    event("checkpoint", {{"index", DECK_CHECKPOINT}});
    bike()._crash("rider");
    run(RaceScene::CRASH_RESPAWN_DELAY + 0.1);
    const std::vector<test::Call> sent = requests();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].args, Json::array({DECK_CHECKPOINT})) << "the respawn is reported";
    ASSERT_TRUE(referee.report_respawn(0, DECK_CHECKPOINT, t + 30));

    // The next states, 50 ms on: the deck's point would be refused as the wrong place, the
    // bike's is taken as the respawn.
    t += 50;
    EXPECT_EQ(referee.submit_state(0, state_at(on_deck), t + 20).reason, "respawn_wait");
    const ServerRace::Verdict verdict = referee.submit_state(0, state_at(bike().chassis()->global_position()), t + 25);
    EXPECT_TRUE(verdict.ok) << verdict.reason;
    EXPECT_FALSE(referee.racer(0)->respawn_pending);
    EXPECT_EQ(referee.racer(0)->rejected_count, 0) << "an honest respawn is no violation";
}

}  // namespace
}  // namespace zk
