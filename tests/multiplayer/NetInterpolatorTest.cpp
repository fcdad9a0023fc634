// Remote racers drawn from snapshots: a scripted stream of a bike on a known path arriving with
// jitter, loss and reordering, and the buffer's rules one by one.
#include "multiplayer/NetInterpolator.h"

#include "engine/os/Rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

using Sample = NetInterpolator::Sample;

SnapshotEntry entry(int slot, Vec2 pos, Vec2 vel = {}, int flags = 0, int rank = 1) {
    SnapshotEntry e;
    e.slot = slot;
    e.flags = flags;
    e.rank = rank;
    e.pose.pos = pos;
    e.pose.vel = vel;
    return e;
}

std::vector<std::uint8_t> packet(std::int64_t t, std::vector<SnapshotEntry> entries) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(NetCodec::encode_snapshot(t, entries, out));
    return out;
}

// The scripted racer: over rolling hills, speeding up and slowing down between 600 and 1000 px/s
// as a bike would.
Vec2 path_at(double s) { return {300.0 + 800.0 * s + 200.0 / 1.3 * std::sin(1.3 * s), -80.0 * std::sin(1.7 * s)}; }
Vec2 path_velocity(double s) { return {800.0 + 200.0 * std::cos(1.3 * s), -80.0 * 1.7 * std::cos(1.7 * s)}; }

struct Arrival {
    double at;  // s on the client's clock
    std::int64_t t;
    std::vector<std::uint8_t> bytes;
};

// The server's 15 snapshots a second over `seconds`, each arriving 40 ms plus up to `jitter_ms`
// later, a share `loss` never arriving, in arrival order (so some overtake others).
std::vector<Arrival> scripted_stream(double seconds, double jitter_ms, double loss, std::uint64_t seed) {
    Rng rng(seed);
    const auto uniform = [&rng] { return static_cast<double>(rng.next_u32()) / 4294967296.0; };
    std::vector<Arrival> out;
    for (std::int64_t t = 0; static_cast<double>(t) <= seconds * 1000.0; t += 66) {
        const double s = static_cast<double>(t) / 1000.0;
        const double delay = (40.0 + jitter_ms * uniform()) / 1000.0;
        if (uniform() < loss) continue;
        out.push_back({s + delay, t, packet(t, {entry(3, path_at(s), path_velocity(s))})});
    }
    std::stable_sort(out.begin(), out.end(), [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
    return out;
}

struct StreamCase {
    const char* name;
    double jitter_ms;
    double loss;
    double max_error;  // px from the true path, after the stream has started
};
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class ScriptedStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ScriptedStream, TheRemoteBikeFollowsItsPathSmoothly120msBehind) {
    const StreamCase c = GetParam();
    const std::vector<Arrival> stream = scripted_stream(12.0, c.jitter_ms, c.loss, 77);
    int overtaken = 0;
    for (std::size_t i = 1; i < stream.size(); ++i) overtaken += stream[i].t < stream[i - 1].t ? 1 : 0;
    if (c.jitter_ms > 66.0) {
        ASSERT_GT(overtaken, 5) << "the stream must reorder to test reordering";
    }

    NetInterpolator interp;
    std::size_t next = 0;
    double worst = 0.0;
    double worst_step = 0.0;
    std::optional<Vec2> before;
    // The client's physics ticks; its estimate of the server clock is exact here.
    for (double now = 0.0; now < 12.0; now += 1.0 / 120.0) {
        while (next < stream.size() && stream[next].at <= now) EXPECT_TRUE(interp.add_packet(stream[next++].bytes));
        const auto render_t = static_cast<std::int64_t>(now * 1000.0) - NetInterpolator::INTERP_DELAY_MS;
        const std::optional<Sample> s = interp.sample(3, render_t);
        if (!s || render_t < 300) continue;
        const Vec2 at = s->entry.pose.pos;
        worst = std::max(worst, at.distance_to(path_at(static_cast<double>(render_t) / 1000.0)));
        if (before) {
            EXPECT_GE(at.x, before->x - 0.01) << "never backward, at " << now << " s";
            worst_step = std::max(worst_step, at.distance_to(*before));
        }
        before = at;
    }
    EXPECT_LT(worst, c.max_error) << "px from the true path";
    // At most about 1010 px/s over one tick of 1/120 s (8.4 px), with a little room for the carry-on.
    EXPECT_LT(worst_step, 12.0) << "px in one tick: a jump";
}

INSTANTIATE_TEST_SUITE_P(
    Networks, ScriptedStream,
    ::testing::Values(StreamCase{"steady", 0.0, 0.0, 0.5}, StreamCase{"jitter", 60.0, 0.0, 1.0},
                      StreamCase{"loss", 20.0, 0.15, 6.0}, StreamCase{"reordering", 150.0, 0.05, 10.0}),
    [](const ::testing::TestParamInfo<StreamCase>& p) { return std::string(p.param.name); });

TEST(NetInterpolator, CarriesOnAtTheLastVelocityFor250msThenStands) {
    NetInterpolator interp;
    ASSERT_TRUE(interp.add_packet(packet(1000, {entry(0, {100.0, 50.0}, {400.0, -100.0})})));
    EXPECT_EQ(interp.sample(0, 1000)->entry.pose.pos, Vec2(100.0, 50.0)) << "exactly at the newest: unchanged";
    EXPECT_EQ(interp.sample(0, 900)->entry.pose.pos, Vec2(100.0, 50.0)) << "no carrying backward";
    EXPECT_NEAR(interp.sample(0, 1100)->entry.pose.pos.x, 140.0, 1e-9);
    const Vec2 far = interp.sample(0, 1400)->entry.pose.pos;
    EXPECT_NEAR(far.x, 200.0, 1e-9) << "400 ms past the newest moves 0.25 s, not 0.4 s";
    EXPECT_NEAR(far.y, 25.0, 1e-9);

    ASSERT_TRUE(interp.add_packet(packet(1066, {entry(0, {126.0, 50.0}, {400.0, 0.0}, NetCodec::FLAG_DISCONNECTED)})));
    EXPECT_EQ(interp.sample(0, 1300)->entry.pose.pos, Vec2(126.0, 50.0)) << "a racer out of the race stays put";
    EXPECT_FALSE(interp.sample(5, 1000)) << "a slot without samples";
}

TEST(NetInterpolator, DuplicatesAndLatePacketsChangeNothingButOtherSlotsStillCount) {
    NetInterpolator interp;
    const std::vector<std::uint8_t> first = packet(500, {entry(0, {10.0, 0.0}, {}, 0, 2), entry(1, {20.0, 0.0}, {}, 0, 1)});
    ASSERT_TRUE(interp.add_packet(first));
    ASSERT_TRUE(interp.add_packet(first)) << "a duplicate is no error";
    ASSERT_TRUE(interp.add_packet(packet(600, {entry(0, {30.0, 0.0}, {}, 0, 1)})));
    // Late for slot 0, the first news of slot 4.
    ASSERT_TRUE(interp.add_packet(packet(550, {entry(0, {999.0, 0.0}, {}, 0, 9), entry(4, {40.0, 0.0}, {}, 0, 3)})));
    EXPECT_EQ(interp.latest_ranks(), (std::map<int, int>{{0, 1}, {1, 1}, {4, 3}})) << "the late rank is not taken";
    EXPECT_EQ(interp.sample(0, 600)->entry.pose.pos.x, 30.0);
    EXPECT_NEAR(interp.sample(0, 550)->entry.pose.pos.x, 20.0, 1e-9) << "still the blend of 500 and 600";
    EXPECT_EQ(interp.sample(4, 550)->entry.pose.pos.x, 40.0);

    EXPECT_FALSE(interp.add_packet(std::vector<std::uint8_t>{1, 2, 3})) << "not a snapshot";
    EXPECT_EQ(interp.latest_ranks().size(), 3U);
}

TEST(NetInterpolator, BlendsOnTheHermiteCurveAndTheShorterArc) {
    NetInterpolator interp;
    SnapshotEntry a = entry(2, {0.0, 0.0}, {1000.0, 0.0}, NetCodec::FLAG_AIRBORNE);
    a.pose.rot = 6.2;
    a.pose.rear_comp = 0.2;
    SnapshotEntry b = entry(2, {100.0, 0.0}, {1000.0, 0.0}, NetCodec::FLAG_CRASHED);
    b.pose.rot = 0.1;
    b.pose.rear_comp = 0.6;
    SnapshotEntry c = entry(2, {200.0, 0.0}, {1000.0, 0.0});
    ASSERT_TRUE(interp.add_packet(packet(0, {a})));
    ASSERT_TRUE(interp.add_packet(packet(100, {b})));
    ASSERT_TRUE(interp.add_packet(packet(200, {c})));

    const Sample half = *interp.sample(2, 50);
    EXPECT_NEAR(half.entry.pose.pos.x, 50.0, 1e-9) << "tangents that agree with the line keep it straight";
    EXPECT_NEAR(half.entry.pose.rot, 6.2 + 0.5 * (0.1 + 2.0 * M_PI - 6.2), 1e-6) << "just past a turn, not 3.15";
    EXPECT_NEAR(half.entry.pose.rear_comp, 0.4, 0.01);
    EXPECT_EQ(half.t, 100) << "the rest is b's";
    EXPECT_EQ(half.entry.flags, NetCodec::FLAG_AIRBORNE) << "a's flags up to the middle";
    EXPECT_EQ(interp.sample(2, 51)->entry.flags, NetCodec::FLAG_CRASHED);
    EXPECT_NEAR(interp.sample(2, 100)->entry.pose.pos.x, 100.0, 1e-9) << "at an inner sample: the first pair's end";

    // With both tangents at rest the curve eases in and out: a quarter of the way in time is
    // under a quarter of the way in space.
    const Sample curve = NetInterpolator::blend({0, entry(0, {0.0, 0.0})}, {1000, entry(0, {100.0, 0.0})}, 0.25);
    EXPECT_NEAR(curve.entry.pose.pos.x, 100.0 * (-2.0 * 0.015625 + 3.0 * 0.0625), 1e-9);
}

TEST(NetInterpolator, KeepsOneAndAHalfSecondsButAlwaysTheTwoNewest) {
    NetInterpolator interp;
    for (std::int64_t t = 0; t <= 3000; t += 100) ASSERT_TRUE(interp.add_packet(packet(t, {entry(0, {static_cast<double>(t), 0.0})})));
    EXPECT_EQ(interp.sample(0, 0)->t, 1500) << "the oldest kept lies 1500 ms behind the newest";
    ASSERT_TRUE(interp.add_packet(packet(10000, {entry(0, {10000.0, 0.0})})));
    EXPECT_EQ(interp.sample(0, 0)->t, 3000) << "after a long gap the two newest remain";
    EXPECT_NEAR(interp.sample(0, 6500)->entry.pose.pos.x, 6500.0, 1e-6);
}

}  // namespace
}  // namespace zk
