/*
 * Plays racers against the server's race referee without any network: states are encoded to wire
 * bytes and submitted with a hand-set server clock. The referee answers each with a verdict,
 * reports events through a signal and moves the race on when ticked. Most tests bring the race to
 * its start, ride honestly for a while to give the referee an accepted position, then send the
 * state under test. Times in a state count from the race start, while submission and tick times
 * are on the server clock, so the two differ by START.
 */
#include "multiplayer/server/ServerRace.h"

#include "tracks/TrackRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr std::int64_t START = 10000;  // server clock of the race start, ms
constexpr double SPEED = 900.0;        // px/s of the honest ride; the default top speed is 1000
constexpr std::int64_t STEP = 50;      // ms between states, 20 a second

// Slot -1 marks an event of the race as a whole, such as "go".
struct Event {
    int slot;
    std::string kind;
    Json data;
};

// A flat track of 4000 px: start at 500, checkpoints at 1500, 2500 and 3500, the finish at 4500,
// one group of five coins around x = 2000.
struct RaceWorld {
    std::shared_ptr<TrackData> track;
    std::shared_ptr<const TrackGeometry> geo;
    ServerRace race;
    std::vector<Event> events;
    bool over = false;
    std::int64_t seq[2] = {0, 0};

    RaceWorld() {
        track = test::plain_track({test::flat(4000.0)});
        track->checkpoint_spacing = 1000.0;
        track->coin_groups = {2000.0F};
        geo = std::make_shared<const TrackGeometry>(TrackGeometry::build(track, test::smooth_terrains()));
        EXPECT_EQ(geo->checkpoint_count(), 3);
        // Slots follow the order of this list, not the number in each entry: Ana is slot 0 and Bel
        // slot 1.
        race.setup(track, geo, {{2, "Ana", "test_bike"}, {3, "Bel", "test_bike"}}, START);
        // The handlers keep a pointer to this object, so a RaceWorld must stay where it was built.
        // The kind is copied into a string because a view need not outlive the call.
        race.event.connect([this](int slot, std::string_view kind, const Json& data) {
            events.push_back({slot, std::string(kind), data});
        });
        race.race_over.connect([this] { over = true; });
    }

    double ground(double x) const { return geo->ground_y_at(x); }
    // A state at race time t and x, riding 40 px above the ground at SPEED.
    ClientState state(std::int64_t t, double x, int slot = 0) {
        ClientState s;
        s.t = t;
        // Counts per slot from 1. Building a state uses up a number even if the state is refused
        // or not sent.
        s.seq = ++seq[slot];
        s.pose.pos = {x, ground(x) - 40.0};
        s.pose.vel = {SPEED, 0.0};
        return s;
    }
    // Passes through the real encoding, so the referee sees what a client's packet would hold.
    // `now` is the server clock at arrival and `ping` is in ms.
    ServerRace::Verdict send(int slot, const ClientState& s, std::int64_t now, int ping = 0) {
        NetCodec::StateBytes bytes{};
        EXPECT_TRUE(NetCodec::encode_client_state(s, bytes));
        return race.submit_state(slot, bytes, now, ping);
    }
    // Countdown at the spawn, the start, then an honest ride from race time `from` to `to` (ms).
    void start() {
        // Both racers send a state in the countdown, so both have a known position when the tick
        // at START begins the race.
        EXPECT_TRUE(send(0, state(0, TrackGeometry::SPAWN_X), START - 1000).ok);
        EXPECT_TRUE(send(1, state(0, TrackGeometry::SPAWN_X, 1), START - 1000).ok);
        race.tick(START);
        ASSERT_EQ(race.phase(), ServerRace::Phase::RACING);
    }
    double honest_x(std::int64_t t) const { return TrackGeometry::SPAWN_X + SPEED * static_cast<double>(t) / 1000.0; }
    // Both ends are included, so `from` should be one STEP after the last state sent or the first
    // is stale. Each state moves 45 px and arrives 20 ms after its race time.
    void ride(int slot, std::int64_t from, std::int64_t to) {
        for (std::int64_t t = from; t <= to; t += STEP) {
            const ServerRace::Verdict v = send(slot, state(t, honest_x(t), slot), START + t + 20);
            // Ends the ride at the first refusal, but not the test that called it.
            ASSERT_TRUE(v.ok) << "honest state at t=" << t << " refused: " << v.reason;
        }
    }
    std::vector<std::string> kinds(int slot) const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            if (e.slot == slot) out.push_back(e.kind);
        }
        return out;
    }
    // The slot must exist, as the pointer is not checked. The reference is a live view that shows
    // later changes.
    const ServerRace::Racer& racer(int slot) { return *race.racer(slot); }
};

// The test framework builds a new fixture for each test, so every test begins with its own race in
// the countdown.
struct Referee : ::testing::Test, RaceWorld {};

TEST_F(Referee, AnHonestLapTakesEveryCheckpointTheCoinsAndFinishes) {
    start();
    // At t = 4700 the racer is at x = 4490 and at 4750 at 4535, on either side of the finish at
    // 4500.
    ride(0, STEP, 4750);  // the finish is crossed between the last two states
    const ServerRace::Racer& r = racer(0);
    EXPECT_EQ(kinds(0), (std::vector<std::string>{"checkpoint", "checkpoint", "checkpoint", "finished"}));
    // The index of the last checkpoint reached, counted from 0; the results below give the number
    // reached, 3.
    EXPECT_EQ(r.checkpoint, 2);
    EXPECT_EQ(r.coins, 5);
    EXPECT_EQ(r.rejected_count, 0);
    ASSERT_TRUE(r.finished);
    // x = 260 + 0.9 t reaches 4500 at t = 4711 ms, between two states.
    EXPECT_NEAR(static_cast<double>(r.finish_ms), 4711.0, 2.0);
    // The first finish starts a 45 s limit for the rest, here about 4711 + 45000 ms after the
    // start.
    EXPECT_EQ(race.finish_deadline_ms(), START + r.finish_ms + 45000);
    EXPECT_NE(r.flags & NetCodec::FLAG_FINISHED, 0);
    EXPECT_FALSE(over) << "the other racer is still out there";
    EXPECT_EQ(race.rank_of(0), 1);

    // The last racer still riding leaves, which ends the race at once without a tick.
    race.player_left(1, "left");
    EXPECT_TRUE(over);
    const Json results = race.build_results();
    EXPECT_EQ(results["count"], 2);
    const Json& first = results["players"][0];
    EXPECT_EQ(first["slot"], 0);
    EXPECT_EQ(first["position"], 1);
    EXPECT_EQ(first["finished"], true);
    EXPECT_EQ(first["coins"], 5);
    EXPECT_EQ(first["checkpoints"], 3);
    EXPECT_EQ(first["dnf_reason"], "");
    EXPECT_EQ(first["reward"]["pickups"], 10);
    EXPECT_GT(first["reward"]["finish"], 0);
    EXPECT_EQ(first["reward"]["position_bonus"], 75) << "first of two: half the track's 150";
    const Json& second = results["players"][1];
    EXPECT_EQ(second["finished"], false);
    // -1 stands for no finishing time.
    EXPECT_EQ(second["time_ms"], -1);
    EXPECT_EQ(second["dnf_reason"], "left");
    EXPECT_EQ(second["reward"]["total"], 0);
}

struct CheatCase {
    const char* what;
    // Builds the dishonest state for race time t in the given world, which supplies the honest
    // position, the ground height and the send counter.
    std::function<ClientState(RaceWorld&, std::int64_t t)> packet;
    const char* reason;
};

TEST_F(Referee, EachCheatIsCaughtByItsOwnRule) {
    const CheatCase cases[] = {
        {"a teleport of 500 px in 50 ms",
         [](RaceWorld& f, std::int64_t t) { return f.state(t, f.honest_x(t) + 500.0); }, "teleport"},
        {"a speed hack",
         [](RaceWorld& f, std::int64_t t) {
             // The position stays honest and just the reported velocity is wrong, so the jump rule
             // has nothing to catch.
             ClientState s = f.state(t, f.honest_x(t));
             s.pose.vel = {2100.0, 0.0};
             return s;
         },
         "speed"},
        {"a clock 301 ms ahead of the server's",
         [](RaceWorld& f, std::int64_t t) { return f.state(t + 20 + 301, f.honest_x(t)); }, "clock_ahead"},
        {"a ride 141 px under the ground",
         [](RaceWorld& f, std::int64_t t) {
             ClientState s = f.state(t, f.honest_x(t));
             // y grows downwards: adding to the ground's height goes below it, subtracting goes
             // above.
             s.pose.pos.y = f.ground(s.pose.pos.x) + 141.0;
             return s;
         },
         "underground"},
        {"a flight 2601 px up",
         [](RaceWorld& f, std::int64_t t) {
             ClientState s = f.state(t, f.honest_x(t));
             s.pose.pos.y = f.ground(s.pose.pos.x) - 2601.0;
             return s;
         },
         "too_high"},
        {"past the end of the track", [](RaceWorld& f, std::int64_t t) { return f.state(t, 4500.0 + 600.0 + 1201.0); },
         "out_of_track"},
    };
    // A new world for each case, so that neither violations nor events carry over and each
    // correction is the first. The order of the rules matters too: the state past the track's end
    // is also a huge jump, yet it must be reported as out_of_track.
    for (const CheatCase& c : cases) {
        RaceWorld f;
        f.start();
        f.ride(0, STEP, 1000);
        // Arrives at race time 1070. The clock case claims 1050 + 20 + 301 = 1371, which is 301 ms
        // ahead of that.
        const ServerRace::Verdict v = f.send(0, c.packet(f, 1050), START + 1050 + 20);
        EXPECT_FALSE(v.ok) << c.what;
        EXPECT_EQ(v.reason, c.reason) << c.what;
        ASSERT_FALSE(f.events.empty());
        EXPECT_EQ(f.events.back().kind, "correction") << "the first violation brings a correction";
        EXPECT_EQ(f.events.back().data["reason"], c.reason);
        // The correction sends the rider back to the last accepted position, near x = 1160 from t
        // = 1000, not to the refused one.
        EXPECT_DOUBLE_EQ(f.events.back().data["x"].get<double>(), f.racer(0).pose.pos.x);
    }
}

TEST_F(Referee, ASteadySpeedAboveTheBikesTopIsCaughtOnAverage) {
    start();
    // 1500 px/s: each move is within the allowance of 1600, the average cap is 1100.
    std::string reason;
    for (std::int64_t t = STEP; t <= 2000 && reason.empty(); t += STEP) {
        // 75 px per state, against 80 allowed for one move and 55 on average. The velocity stays
        // at the honest 900 from state(), so the speed rule keeps quiet and the average has to
        // catch it.
        ClientState s = state(t, TrackGeometry::SPAWN_X + 1.5 * static_cast<double>(t));
        const ServerRace::Verdict v = send(0, s, START + t + 20);
        if (!v.ok) reason = v.reason;
    }
    EXPECT_EQ(reason, "avg_speed");
}

TEST_F(Referee, TheCountdownAllowsOnlyStandingAtTheStart) {
    // The spawn is at 260, so 400 px of drift is accepted and 401 is not.
    EXPECT_TRUE(send(0, state(0, 660.0), START - 2000).ok);
    const ServerRace::Verdict v = send(0, state(0, 661.0), START - 1900);
    EXPECT_EQ(v.reason, "early_move");
    // A packet after the start time but before the tick that starts the race is still judged
    // by the countdown's rules.
    EXPECT_EQ(send(0, state(20, 900.0), START + 10).reason, "early_move");
    EXPECT_EQ(racer(0).last_t, -1) << "countdown states leave the race time alone";
}

TEST_F(Referee, EightViolationsInTenSecondsDisqualifyWithCorrectionsOnTheFirstFourthAndSeventh) {
    start();
    ride(0, STEP, 500);
    for (int i = 0; i < 8; ++i) {
        const std::int64_t t = 550 + 50 * i;
        // The states arrive from 570 to 920 ms after the start, all eight well inside ten seconds,
        // each 800 px ahead of the honest ride.
        send(0, state(t, honest_x(t) + 800.0), START + t + 20);
    }
    std::vector<std::string> got = kinds(0);
    EXPECT_EQ(got, (std::vector<std::string>{"correction", "correction", "correction", "disqualified"}));
    const ServerRace::Racer& r = racer(0);
    EXPECT_TRUE(r.disqualified);
    // The reason joins a fixed prefix to the rule that was broken last.
    EXPECT_EQ(r.dnf_reason, "descalificado:teleport");
    // An honest state no longer helps: a disqualified racer is refused before its ride is judged.
    EXPECT_EQ(send(0, state(1000, honest_x(1000)), START + 1020).reason, "inactive");
    std::vector<std::uint8_t> bytes;
    race.build_snapshot(START + 1100, bytes);
    Snapshot snap;
    ASSERT_TRUE(NetCodec::decode_snapshot(bytes, snap));
    // The disqualified racer keeps its entry and is marked by a flag instead of being left out.
    ASSERT_EQ(snap.entries.size(), 2U);
    for (const SnapshotEntry& e : snap.entries) {
        if (e.slot == 0) {
            EXPECT_NE(e.flags & NetCodec::FLAG_DISCONNECTED, 0) << "others stop showing the cheat";
        }
    }
}

TEST_F(Referee, ViolationsSpreadOverMoreThanTenSecondsDoNotDisqualify) {
    start();
    ride(0, STEP, 100);
    for (int i = 0; i < 12; ++i) {
        // Ten seconds hold at most seven of these, at 0, 1.5 and so on to 9 s, one short of the
        // eight that disqualify.
        const std::int64_t now = START + 200 + 1500 * i;  // one violation every 1.5 s
        ClientState s = state(now - START, TrackGeometry::SPAWN_X);
        s.pose.vel = {5000.0, 0.0};
        EXPECT_EQ(send(0, s, now).reason, "speed");
    }
    EXPECT_FALSE(racer(0).disqualified);
    // The total keeps counting after old violations have left the window. Corrections come on the
    // 1st, 4th, 7th and 10th, hence four.
    EXPECT_EQ(racer(0).rejected_count, 12);
    EXPECT_EQ(kinds(0), (std::vector<std::string>(4, "correction")));
}

TEST_F(Referee, OldOrRepeatedStatesAreRefusedWithoutAViolation) {
    start();
    ride(0, STEP, 200);
    // The send counter is newer here, so the repeated race time alone makes the state stale.
    EXPECT_EQ(send(0, state(200, honest_x(200)), START + 260).reason, "stale") << "the same race time";
    ClientState old = state(250, honest_x(250));
    // The accepted counter stands at 5, one from the countdown and four from the ride; this state
    // carries 7 - 5 = 2.
    old.seq = seq[0] - 5;
    EXPECT_EQ(send(0, old, START + 270).reason, "stale") << "an older send counter";
    // Half the counter's range at most counts as newer, so 65535 is reached in steps.
    std::int64_t t = 200;
    // The counter wraps at 65536. From 5 to 32005 and on to 64005 are steps of 32000, under the
    // half range of 32768, and 0 after 65535 is a step of 1.
    for (std::int64_t next : {32005, 64005, 65535, 0}) {
        t += STEP;
        ClientState s = state(t, honest_x(t));
        s.seq = next;
        ASSERT_TRUE(send(0, s, START + t + 20).ok) << "counter " << next;
    }
    EXPECT_EQ(racer(0).last_seq, 0);
    EXPECT_EQ(racer(0).rejected_count, 0);
}

TEST_F(Referee, ARespawnIsAcceptedOnlyAfterItsReport) {
    start();
    ride(0, STEP, 2400);  // past the first checkpoint at 1500, short of the second
    ASSERT_EQ(racer(0).checkpoint, 0);
    // The place where the game puts a rider back at checkpoint 0, roughly 900 px behind the ride's
    // last position of 2420.
    const Vec2 back = geo->respawn_transform(0, ServerRace::RESPAWN_RIDE_HEIGHT).origin;
    const auto jump_at = [&](std::int64_t t) {
        ClientState s = state(t, back.x);
        s.pose.pos = back;
        return s;
    };
    EXPECT_EQ(send(0, jump_at(2450), START + 2470).reason, "teleport") << "a jump before the report";

    EXPECT_FALSE(race.report_respawn(0, 1, START + 2500)) << "a checkpoint not yet reached";
    // Marks a respawn as pending, which lets the next jump to that checkpoint through.
    EXPECT_TRUE(race.report_respawn(0, 0, START + 3400));
    EXPECT_FALSE(race.report_respawn(0, 0, START + 3800)) << "within 800 ms of the last";
    // Until the rider shows up at the respawn point, states from elsewhere are refused. That is
    // not a violation, since such packets may already have been on their way, and the count below
    // leaves it out.
    EXPECT_EQ(send(0, state(2500, honest_x(2500) + 600.0), START + 3850).reason, "respawn_wait");
    // Arriving at the respawn point ends the wait and becomes the new position to judge from.
    EXPECT_TRUE(send(0, jump_at(2550), START + 3900).ok);
    EXPECT_FALSE(racer(0).respawn_pending);
    EXPECT_EQ(racer(0).checkpoint, 0) << "the checkpoint stays reached";
    EXPECT_EQ(racer(0).rejected_count, 3) << "the teleport and the two bad reports";
}

TEST_F(Referee, AFinishClaimedEarlyGetsTheLowerBoundAndTheDeadlineEndsTheRace) {
    start();
    // The racer's own clock lags 900 ms behind the server's: its crossing time is too early.
    for (std::int64_t t = STEP; t <= 4750; t += STEP) {
        // Arriving 900 ms late is no violation, as a clock behind the server's is accepted; the
        // ping of 80 enters the finish time below.
        ASSERT_TRUE(send(0, state(t, honest_x(t)), START + t + 900, 80).ok) << t;
    }
    const ServerRace::Racer& r = racer(0);
    ASSERT_TRUE(r.finished);
    // Received at 4750 + 900 server ms; the lag allowance is 80 + 120.
    EXPECT_EQ(r.finish_ms, 4750 + 900 - 200);
    // The other racer stands at the start, sending now and then so it never stalls.
    const std::int64_t deadline = START + r.finish_ms + 45000;
    // Sends at 6, 16, 26, 36 and 46 s, gaps of 10 s that stay under the 15 s of silence that would
    // drop the racer. The deadline falls at 50.45 s.
    for (std::int64_t now = START + 6000; now < deadline; now += 10000) {
        ASSERT_TRUE(send(1, state(now - START, TrackGeometry::SPAWN_X, 1), now).ok);
        race.tick(now);
    }
    race.tick(deadline - 1);
    EXPECT_FALSE(over);
    race.tick(deadline);
    EXPECT_TRUE(over);
    // Running out of race time has its own reason, distinct from the "timeout" of a silent racer.
    EXPECT_EQ(racer(1).dnf_reason, "tiempo_agotado");
}

TEST_F(Referee, ARacerWhoNeverSendsHasNoEntryAndTimesOut) {
    // start() is not used here because it would also send a state for slot 1, which has to stay
    // silent.
    EXPECT_TRUE(send(0, state(0, TrackGeometry::SPAWN_X), START - 100).ok);
    race.tick(START);
    std::vector<std::uint8_t> bytes;
    race.build_snapshot(START + 100, bytes);
    Snapshot snap;
    ASSERT_TRUE(NetCodec::decode_snapshot(bytes, snap));
    ASSERT_EQ(snap.entries.size(), 1U);
    EXPECT_EQ(snap.entries[0].slot, 0);
    EXPECT_EQ(snap.entries[0].rank, 1);
    // Race time, not server time: START + 100 becomes 100.
    EXPECT_EQ(snap.t, 100);
    race.tick(START + 15000);
    // Silence of exactly 15000 ms since the start is still allowed; one more millisecond drops the
    // racer.
    EXPECT_FALSE(racer(1).dnf);
    race.tick(START + 15001);
    EXPECT_EQ(racer(1).dnf_reason, "timeout");
    EXPECT_EQ(racer(0).dnf_reason, "timeout");
    // With both racers out there is nobody left to wait for, so the race ends without any
    // finisher.
    EXPECT_TRUE(over);
    EXPECT_EQ(kinds(-1), std::vector<std::string>{"go"});
}

TEST_F(Referee, OnATrackWithoutCheckpointsTheFinishCountsFromTheStart) {
    // The fixture's race was set up with checkpoints, so the geometry is rebuilt and a second race
    // is set up on it.
    track->checkpoint_spacing = 0.0;
    geo = std::make_shared<const TrackGeometry>(TrackGeometry::build(track, test::smooth_terrains()));
    ServerRace bare;
    bare.setup(track, geo, {{2, "Ana", "test_bike"}}, START);
    NetCodec::StateBytes bytes{};
    bare.tick(START);
    for (std::int64_t t = STEP; t <= 4800; t += STEP) {
        ASSERT_TRUE(NetCodec::encode_client_state(state(t, honest_x(t)), bytes));
        // The verdict is not looked at, because the loop runs on to 4800, past the crossing at
        // about 4711.
        bare.submit_state(0, bytes, START + t + 20);
    }
    EXPECT_TRUE(bare.racer(0)->finished);
    // The sole racer's finish closes the race on the state itself, with no further tick.
    EXPECT_EQ(bare.phase(), ServerRace::Phase::DONE);
}

}  // namespace
}  // namespace zk
