/*
 * Checks the packed form of a racer's state and of a snapshot, first byte by byte, then through
 * round trips, then with input that must be refused. Small helpers turn a pose into the 32 bytes
 * of a state, and the layout test reads those bytes without the decoder, so an error made alike in
 * packing and unpacking can't hide. Position, rotation and velocity travel as 32-bit floats, while
 * wheel angles, compressions and lean get one byte each. The tests therefore expect the first
 * group back exactly and the second within a step.
 */
#include "multiplayer/protocol/NetCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace zk {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The position, rotation and velocity are sums of a few powers of two, which a 32-bit float holds
// exactly, so a round trip can be compared with plain equality. The rotation lies beyond a full
// turn to show that it is sent unwrapped, unlike the wheel angles.
RacerPose sample_pose() {
    RacerPose p;
    p.pos = {1234.5, -321.25};
    p.rot = -7.75;
    p.vel = {812.125, -40.5};
    p.rear_angle = 1.0;
    p.front_angle = 2.0;
    p.rear_comp = 0.25;
    p.front_comp = 0.75;
    p.lean = -0.5;
    return p;
}

NetCodec::StateBytes encode(const ClientState& s) {
    NetCodec::StateBytes out{};
    EXPECT_TRUE(NetCodec::encode_client_state(s, out));
    return out;
}

ClientState with_pose(RacerPose pose) {
    ClientState s;
    s.pose = pose;
    return s;
}

// Joins the bytes by shifting, lowest first, so the result doesn't depend on the byte order of the
// machine. The floats start at odd offsets such as 7, which is why they are copied out and not
// read through a float pointer.
float f32_at(const NetCodec::StateBytes& b, std::size_t offset) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(b[offset + static_cast<std::size_t>(i)]) << (8 * i);
    float f = 0.0F;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(NetCodec, StateLayoutPutsEveryFieldAtItsOffsetLittleEndian) {
    ClientState s = with_pose(sample_pose());
    // Every byte of the time and the counter differs, so a swapped pair would show: 0x01020304
    // must lie as 4, 3, 2, 1 and 0x0506 as 6, 5.
    s.t = 0x01020304;
    s.seq = 0x0506;
    s.flags = NetCodec::FLAG_CRASHED | NetCodec::FLAG_AIRBORNE;
    const NetCodec::StateBytes b = encode(s);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3], b[4], b[5], b[6]}), (std::vector<int>{4, 3, 2, 1, 6, 5, 3}));
    EXPECT_EQ(f32_at(b, 7), 1234.5F);
    EXPECT_EQ(f32_at(b, 11), -321.25F);
    EXPECT_EQ(f32_at(b, 15), -7.75F);
    EXPECT_EQ(f32_at(b, 19), 812.125F);
    EXPECT_EQ(f32_at(b, 23), -40.5F);
    EXPECT_EQ(b[29], 63);  // 0.25 × 255 cut
    EXPECT_EQ(b[30], 191);
    // Lean is rounded where the compressions are cut: -0.5 × 127 is -63.5 and becomes -64.
    EXPECT_EQ(static_cast<std::int8_t>(b[31]), -64);
}

TEST(NetCodec, QuantisationsGiveTheDocumentedBytes) {
    struct Case {
        double angle;
        int byte;
    };
    // The angle is brought into one turn, scaled to 255 and cut. Pi gives 127.5 and so 127; -pi/2
    // counts as three quarters of a turn, 191.25, and so 191; 7.0 is 0.717 past a full turn,
    // 29.09, and so 29.
    for (const Case& c : {Case{0.0, 0}, Case{PI, 127}, Case{-PI / 2, 191}, Case{7.0, 29}}) {
        RacerPose p;
        p.rear_angle = c.angle;
        EXPECT_EQ(encode(with_pose(p))[27], c.byte) << "angle " << c.angle;
    }
    struct Unit {
        double value;
        int byte;
    };
    // Compressions are limited to 0 to 1 before scaling, so 1.2 gives 255 and doesn't overflow the
    // byte.
    for (const Unit& u : {Unit{0.5, 127}, Unit{1.2, 255}, Unit{-0.3, 0}}) {
        RacerPose p;
        p.front_comp = u.value;
        EXPECT_EQ(encode(with_pose(p))[30], u.byte) << "unit " << u.value;
    }
    // Lean is limited to -1 to 1 and scaled by 127 on both sides, so full lean either way has the
    // same size.
    for (const Unit& l : {Unit{0.5, 64}, Unit{1.3, 127}, Unit{-1.0, -127}}) {
        RacerPose p;
        p.lean = l.value;
        EXPECT_EQ(static_cast<std::int8_t>(encode(with_pose(p))[31]), l.byte) << "lean " << l.value;
    }
    // A turn has 255 steps: an angle a hair below 2 pi is the last step, the direction of 0.
    RacerPose p;
    // Adding a full turn to so small a negative angle gives exactly 2 pi in a double, so the
    // scaled value reaches 255 itself.
    p.rear_angle = -1e-17;
    EXPECT_EQ(encode(with_pose(p))[27], 255);
    EXPECT_DOUBLE_EQ(NetCodec::dq_angle(255), 2 * PI);
    EXPECT_NEAR(NetCodec::dq_angle(127), 3.1293, 1e-4);
}

TEST(NetCodec, StateRoundTripKeepsFloatsAndQuantisesTheRest) {
    ClientState s = with_pose(sample_pose());
    // Each of these is too large for its field and keeps only its low bits: 32 of the time, 16 of
    // the counter, 8 of the flags. None of them makes the encoder refuse the state.
    s.t = (std::int64_t{1} << 32) + 5;
    s.seq = 1 << 16;
    s.flags = 0x1FF;
    ClientState back;
    ASSERT_TRUE(NetCodec::decode_client_state(encode(s), back));
    EXPECT_EQ(back.t, 5);
    EXPECT_EQ(back.seq, 0);
    EXPECT_EQ(back.flags, 0xFF);
    EXPECT_EQ(back.pose.pos, s.pose.pos);
    EXPECT_EQ(back.pose.rot, s.pose.rot);
    EXPECT_EQ(back.pose.vel, s.pose.vel);
    const double step = 2 * PI / 255;
    // Cutting means the decoded value is at most the one sent and less than a step below it: 1.0
    // scales to 40.58, is sent as 40 and returns as 0.986.
    EXPECT_LE(back.pose.rear_angle, 1.0);
    EXPECT_GT(back.pose.rear_angle, 1.0 - step);
    EXPECT_LE(back.pose.front_comp, 0.75);
    EXPECT_GT(back.pose.front_comp, 0.75 - 1.0 / 255);
    // Rounding leaves at most half a step of 1/127, and -0.5 is the extreme case: it returns as
    // -64/127, about -0.5039.
    EXPECT_NEAR(back.pose.lean, -0.5, 1.0 / 254);
}

TEST(NetCodec, StateOfAnyOtherLengthOrWithNonFiniteFloatsDoesNotDecode) {
    const NetCodec::StateBytes good = encode(with_pose(sample_pose()));
    ClientState out;
    for (std::size_t size : {std::size_t{0}, std::size_t{31}, std::size_t{33}}) {
        std::vector<std::uint8_t> bytes(good.begin(), good.end());
        bytes.resize(size);
        EXPECT_FALSE(NetCodec::decode_client_state(bytes, out)) << size << " bytes decoded";
    }
    // A quiet NaN and an infinity written straight into each float field.
    for (std::size_t offset : {7U, 11U, 15U, 19U, 23U}) {
        for (std::uint32_t bits : {0x7FC00000U, 0x7F800000U}) {
            NetCodec::StateBytes bad = good;
            for (int i = 0; i < 4; ++i) bad[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
            EXPECT_FALSE(NetCodec::decode_client_state(bad, out)) << "non-finite float at " << offset << " decoded";
        }
    }
}

TEST(NetCodec, NonFiniteValuesAreNeverPacked) {
    // Converting NaN to a byte is undefined; such a state is not sent at all.
    const auto refused = [](auto set) {
        RacerPose p = sample_pose();
        set(p);
        NetCodec::StateBytes out{};
        std::vector<std::uint8_t> snapshot;
        SnapshotEntry e;
        e.pose = p;
        // Only one field of a good pose was changed, so a refusal can come from nothing else. Both
        // encoders must refuse it, and the snapshot's output must stay empty so that no
        // half-written packet is left.
        return !NetCodec::encode_client_state(with_pose(p), out) && !NetCodec::encode_snapshot(0, {&e, 1}, snapshot) &&
               snapshot.empty();
    };
    EXPECT_TRUE(refused([](RacerPose& p) { p.rear_angle = NaN; }));
    EXPECT_TRUE(refused([](RacerPose& p) { p.front_angle = INF; }));
    EXPECT_TRUE(refused([](RacerPose& p) { p.rear_comp = NaN; }));
    EXPECT_TRUE(refused([](RacerPose& p) { p.front_comp = -INF; }));
    EXPECT_TRUE(refused([](RacerPose& p) { p.lean = NaN; }));
    EXPECT_TRUE(refused([](RacerPose& p) { p.pos.x = INF; }));
    EXPECT_TRUE(refused([](RacerPose& p) { p.vel.y = 1e300; }));  // finite, but not as a float
}

TEST(NetCodec, SnapshotLayoutAndRoundTrip) {
    SnapshotEntry a;
    a.slot = 3;
    a.flags = NetCodec::FLAG_FINISHED | NetCodec::FLAG_DISCONNECTED;
    a.rank = 1;
    a.cp = 200;
    a.pose = sample_pose();
    SnapshotEntry b;
    // Fields too large for a byte are treated differently. The slot keeps its low byte, so 0x105
    // becomes 5, while cp is limited to -1 to 126, so 200 becomes 126 and -3 becomes -1.
    b.slot = 0x105;
    b.rank = 2;
    b.cp = -3;
    const std::vector<SnapshotEntry> entries{a, b};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(NetCodec::encode_snapshot(-2500, entries, bytes));
    ASSERT_EQ(bytes.size(), 5U + 2 * 32);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ((std::vector<int>{bytes[5], bytes[6], bytes[7], static_cast<std::int8_t>(bytes[8])}),
              (std::vector<int>{3, 12, 1, 126}));
    EXPECT_EQ((std::vector<int>{bytes[34], bytes[35], bytes[36]}), (std::vector<int>{0, 0, 0}));  // reserved
    // The header takes 5 bytes and an entry 32, so the second entry begins at 37 and its cp lies
    // three bytes on, at 40.
    EXPECT_EQ(bytes[37], 5);
    EXPECT_EQ(static_cast<std::int8_t>(bytes[40]), -1);

    Snapshot back;
    ASSERT_TRUE(NetCodec::decode_snapshot(bytes, back));
    EXPECT_EQ(back.t, -2500);
    ASSERT_EQ(back.entries.size(), 2U);
    EXPECT_EQ(back.entries[0].pose.pos, a.pose.pos);
    EXPECT_EQ(back.entries[0].cp, 126);
    EXPECT_EQ(back.entries[1].slot, 5);
    EXPECT_EQ(back.entries[1].cp, -1);
}

TEST(NetCodec, SnapshotLengthMustAgreeWithItsCount) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(NetCodec::encode_snapshot(40, {}, bytes));
    EXPECT_EQ(bytes.size(), 5U);
    Snapshot out;
    EXPECT_TRUE(NetCodec::decode_snapshot(bytes, out));
    EXPECT_TRUE(out.entries.empty());

    const SnapshotEntry two[2];
    // A count of two over one racer's bytes.
    std::vector<std::uint8_t> miscounted;
    ASSERT_TRUE(NetCodec::encode_snapshot(40, {two, 2}, miscounted));
    // The count byte still says two, but only 37 bytes remain, which is the right length for one
    // entry.
    miscounted.resize(NetCodec::SNAPSHOT_HEADER_SIZE + NetCodec::ENTRY_SIZE);
    ASSERT_TRUE(NetCodec::encode_snapshot(40, {two, 1}, bytes));
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    // The three cases are 38 bytes with a count of one, 37 with a count of two, and 4, which end
    // before the count byte.
    for (const auto& bad : {longer, miscounted, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)}) {
        EXPECT_FALSE(NetCodec::decode_snapshot(bad, out)) << bad.size() << " bytes decoded";
    }
}

}  // namespace
}  // namespace zk
