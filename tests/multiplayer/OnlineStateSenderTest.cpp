// The local bike's states to the server: the rate at every physics rate, the counter, the race
// time and the flags, and the pose as the bike has it.
#include "multiplayer/OnlineStateSender.h"

#include "multiplayer/NetClock.h"
#include "support/RecordedClient.h"
#include "support/TempUserDir.h"
#include "support/TestMotorcycle.h"
#include "vehicles/Wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

// The members are built in this order because each needs the one before: the bike stands on the
// ground, and the client joins the bike's tree. The sender is set up with a race start 3000 ms
// ahead on the server's clock, so its states are sent before the start. A test that needs a
// running race sets up a sender of its own.
struct Sender_ : ::testing::Test {
    test::TempUserDir user;
    test::TestGround ground = test::TestGround::flat();
    test::TestMotorcycle moto{ground};
    test::RecordedClient client{moto.tree, *moto.tree.root()};
    OnlineStateSender sender;

    void SetUp() override {
        client.connect();
        sender.setup(*client.net, *moto.bike, client.net->server_now_msec() + 3000);
    }
    // The states sent since the last call, decoded.
    std::vector<ClientState> states() {
        std::vector<ClientState> out;
        for (const test::Call& c : client.sent()) {
            if (c.name != "srv_state") continue;
            EXPECT_EQ(c.channel, NetTransport::UNRELIABLE_CHANNEL);
            ClientState s;
            EXPECT_TRUE(NetCodec::decode_client_state(c.args[0].get_binary(), s));
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(Sender_, TwentyStatesASecondAtAnyRateFromTwentyTicksUp) {
    client.transport().keep_sent = false;
    // Rates that don't divide evenly show why the rest of an interval must be carried. At 45 ticks
    // a second a tick is 22.2 ms, so starting from zero after each send would give one state every
    // third tick, 450 in 30 s instead of 600. At 13 a tick lasts 77 ms, longer than the interval,
    // so one state per tick is the ceiling: 390.
    for (const int rate : {240, 120, 60, 45, 30, 20, 13}) {
        SCOPED_TRACE(rate);
        OnlineStateSender s;
        s.setup(*client.net, *moto.bike, 0);
        const std::size_t before = client.transport().sent_count;
        constexpr double SECONDS = 30.0;
        for (int i = 0; i < static_cast<int>(SECONDS * rate); ++i) s.tick(1.0 / rate);
        const double sent = static_cast<double>(client.transport().sent_count - before);
        const double expected = rate >= NetProtocol::STATE_SEND_HZ ? SECONDS / OnlineStateSender::SEND_INTERVAL : SECONDS * rate;
        EXPECT_NEAR(sent, expected, 1.0) << "states in " << SECONDS << " s";
    }
}

TEST_F(Sender_, ALongTickSendsOnceAndCarriesTheRest) {
    // Two whole intervals of 0.05 s fit into 0.12 s, yet one state goes out. Only the remainder of
    // 0.02 s is kept, so a stall is not followed by a burst of states.
    sender.tick(0.12);
    EXPECT_EQ(states().size(), 1U);
    EXPECT_NEAR(sender.carried(), 0.02, 1e-9);
    sender.tick(0.029);
    EXPECT_TRUE(states().empty());
    sender.tick(0.002);
    EXPECT_EQ(states().size(), 1U) << "0.02 carried + 0.031 reached the interval";
}

TEST_F(Sender_, TheCounterStartsAtOneAndWrapsAtSixteenBits) {
    sender.send_now();
    sender.send_now();
    const std::vector<ClientState> first = states();
    ASSERT_EQ(first.size(), 2U);
    EXPECT_EQ(first[0].seq, 1);
    EXPECT_EQ(first[1].seq, 2);
    client.transport().keep_sent = false;
    // The loop sends the 3rd to the 65535th state, so the last one carries the highest number
    // sixteen bits can hold. Zero then appears only through the wrap, as the first state had
    // number 1.
    for (int i = 3; i < OnlineStateSender::COUNTER_SPAN; ++i) sender.send_now();
    EXPECT_EQ(sender.last_state().seq, OnlineStateSender::COUNTER_SPAN - 1);
    // Recording must be on again before the next send, or states() would not find it.
    client.transport().keep_sent = true;
    sender.send_now();
    ASSERT_EQ(states().size(), 1U);
    EXPECT_EQ(sender.last_state().seq, 0) << "the 65536th state";
}

TEST_F(Sender_, TheStateCarriesTheRaceTimeTheFlagsAndThePose) {
    sender.send_now();
    ClientState s = states().at(0);
    EXPECT_EQ(s.t, 0) << "before the start, not a negative time";
    EXPECT_EQ(s.flags, 0);
    const Chassis& chassis = *moto.bike->chassis();
    EXPECT_NEAR(s.pose.pos.x, chassis.global_position().x, 0.01);
    EXPECT_NEAR(s.pose.pos.y, chassis.global_position().y, 0.01);
    // A wheel angle travels in one byte, in steps of 2 pi / 255, about 0.025, and is cut rather
    // than rounded. The tolerance of 0.03 therefore covers one full step.
    EXPECT_NEAR(s.pose.rear_angle, std::remainder(moto.bike->rear_wheel()->global_rotation(), 2.0 * M_PI), 0.03);
    EXPECT_NEAR(s.pose.rear_comp, moto.bike->rear_susp().compression, 0.01);

    OnlineStateSender racing;
    const std::int64_t start = client.net->server_now_msec() - 5000;
    racing.setup(*client.net, *moto.bike, start);
    // The finish flag comes from this switch on the sender, while the crash and the airborne flag
    // come from the bike itself.
    racing.finished_locally = true;
    moto.bike->intent().lean = 0.5;
    moto.place_on_ground(500.0, 200.0);
    moto.tick();
    moto.bike->_crash("test");
    racing.send_now();
    s = states().at(0);
    EXPECT_NEAR(static_cast<double>(s.t), static_cast<double>(client.net->server_now_msec() - start), 20.0);
    EXPECT_EQ(s.flags, NetCodec::FLAG_CRASHED | NetCodec::FLAG_AIRBORNE | NetCodec::FLAG_FINISHED);
    // Lean is sent in 127ths: 0.5 becomes 64, which reads back as about 0.504.
    EXPECT_NEAR(s.pose.lean, 0.5, 0.01);

    client.lose_server();
    racing.send_now();
    EXPECT_TRUE(states().empty()) << "no state without a live connection";
    OnlineStateSender unset;
    unset.send_now();  // before setup: nothing, and no crash
}

}  // namespace
}  // namespace zk
