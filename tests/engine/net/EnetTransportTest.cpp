/*
 * Runs real transports against each other over the loopback address and checks ids, delivery,
 * disconnects, limits and waiting. A fixture opens the server, and each test adds its own clients
 * through join, which returns once both ends have reported the connection. Events travel from a
 * transport into its Inbox while pump_until runs, and the tests then search that inbox. Nothing
 * arrives in an inbox that isn't pumped, so a wait must name every side that has work to do.
 */
#include "engine/net/EnetTransport.h"

#include "support/NetLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace zk {
namespace {

using T = NetEvent::Type;
using test::Inbox;
using test::pump_until;

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Returns the first match in order of arrival, so an older event of the same type hides a newer
// one. A negative channel matches any. The pointer leads into inbox.events and goes stale once
// that vector grows or is cleared.
const NetEvent* find(const Inbox& inbox, T type, int channel = -1) {
    for (const NetEvent& e : inbox.events) {
        if (e.type == type && (channel < 0 || e.channel == channel)) return &e;
    }
    return nullptr;
}

// The event that pump_until has already waited for; an empty one, with a failure, if it is not
// there after all.
const NetEvent& found(const Inbox& inbox, T type, int channel = -1) {
    // Static, because the function returns a reference that must stay valid after it has ended.
    static const NetEvent none{};
    const NetEvent* e = find(inbox, type, channel);
    if (e == nullptr) ADD_FAILURE() << "no such event";
    return e != nullptr ? *e : none;
}

// Gives each test a fresh listening server. The inbox holds the server's address, so the server is
// declared first and destroyed last.
struct Loopback : ::testing::Test {
    EnetTransport server;
    int port = 0;
    Inbox server_in{&server, {}};

    void SetUp() override {
        port = test::listen_on_free_port(server, 8);
        ASSERT_NE(port, 0);
    }
    // Connects a client and pumps until both ends know of the connection; the client's id.
    int join(EnetTransport& client, Inbox& in) {
        EXPECT_EQ(client.connect("127.0.0.1", port), NetTransport::OK);
        // Remembers how many events the server had already. Without this mark, the PEER_CONNECTED
        // of an earlier client would end the wait for a later one.
        const std::size_t seen = server_in.events.size();
        EXPECT_TRUE(pump_until({&server_in, &in}, [&] {
            // The start is computed from an index on every call, since pumping may grow the vector
            // and invalidate a stored iterator.
            return client.is_connected() && std::any_of(server_in.events.begin() + static_cast<std::ptrdiff_t>(seen),
                                                        server_in.events.end(),
                                                        [](const NetEvent& e) { return e.type == T::PEER_CONNECTED; });
        }));
        return client.unique_id();
    }
};

TEST_F(Loopback, ClientsGetIdsNeverUsedAgainAndMessagesFlowOnBothChannels) {
    EnetTransport a;
    Inbox a_in{&a, {}};
    const int a_id = join(a, a_in);
    EXPECT_GT(a_id, NetTransport::SERVER_PEER);
    ASSERT_NE(find(a_in, T::CONNECTED_TO_SERVER), nullptr);
    EXPECT_EQ(found(server_in, T::PEER_CONNECTED).peer, a_id);

    EXPECT_TRUE(a.send(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL, bytes("hello")));
    EXPECT_TRUE(a.send(NetTransport::SERVER_PEER, NetTransport::UNRELIABLE_CHANNEL, bytes("state")));
    // Waits for both messages, as the two channels have no order between them and either may
    // arrive first.
    ASSERT_TRUE(pump_until({&server_in, &a_in}, [&] {
        return find(server_in, T::RECEIVED, 0) != nullptr && find(server_in, T::RECEIVED, 1) != nullptr;
    }));
    EXPECT_EQ(found(server_in, T::RECEIVED, 0).data, bytes("hello"));
    EXPECT_EQ(found(server_in, T::RECEIVED, 0).peer, a_id);
    EXPECT_EQ(found(server_in, T::RECEIVED, 1).data, bytes("state"));

    EXPECT_TRUE(server.send(a_id, NetTransport::RELIABLE_CHANNEL, bytes("welcome")));
    ASSERT_TRUE(pump_until({&server_in, &a_in}, [&] { return find(a_in, T::RECEIVED) != nullptr; }));
    EXPECT_EQ(found(a_in, T::RECEIVED).peer, NetTransport::SERVER_PEER);
    EXPECT_EQ(found(a_in, T::RECEIVED).data, bytes("welcome"));
    // No peer has this id, and send reports that by returning false.
    EXPECT_FALSE(server.send(a_id + 100, NetTransport::RELIABLE_CHANNEL, bytes("nobody")));

    a.close();
    // Only the server is pumped here, because the client has already closed its side.
    ASSERT_TRUE(pump_until({&server_in}, [&] { return find(server_in, T::PEER_DISCONNECTED) != nullptr; }));
    EXPECT_EQ(found(server_in, T::PEER_DISCONNECTED).peer, a_id);
    // Asking about a peer that has left is allowed and yields 0.
    EXPECT_EQ(server.round_trip_ms(a_id), 0);

    EnetTransport b;
    Inbox b_in{&b, {}};
    const int b_id = join(b, b_in);
    EXPECT_GT(b_id, a_id) << "an id is never given twice";

    // Not by a server opened anew in the same run either.
    b.close();
    server.close();
    // Drops the events of the first run, so that what join finds next belongs to the reopened
    // server.
    server_in.events.clear();
    ASSERT_EQ(server.listen(port, 8), NetTransport::OK);
    EnetTransport c;
    Inbox c_in{&c, {}};
    EXPECT_GT(join(c, c_in), b_id);
}

TEST_F(Loopback, ADisconnectLaterDeliversTheLastReliableMessageFirst) {
    EnetTransport a;
    Inbox a_in{&a, {}};
    const int a_id = join(a, a_in);
    // The message must be queued before the disconnect is requested; the test then checks that the
    // client sees them in that order.
    server.send(a_id, NetTransport::RELIABLE_CHANNEL, bytes("server_full"));
    server.disconnect_later(a_id);
    ASSERT_TRUE(pump_until({&server_in, &a_in}, [&] { return find(a_in, T::SERVER_DISCONNECTED) != nullptr; }));
    const auto message = std::find_if(a_in.events.begin(), a_in.events.end(), [](const NetEvent& e) { return e.type == T::RECEIVED; });
    const auto gone = std::find_if(a_in.events.begin(), a_in.events.end(), [](const NetEvent& e) { return e.type == T::SERVER_DISCONNECTED; });
    ASSERT_NE(message, a_in.events.end());
    // Both iterators point into the same vector, so the smaller one is the event that arrived
    // earlier.
    EXPECT_LT(message, gone);
    EXPECT_FALSE(a.is_connected());
}

TEST_F(Loopback, LimitsOfPortsPeersAndPacketSizes) {
    EnetTransport other;
    EXPECT_EQ(other.listen(port, 8), NetTransport::ERR_CANT_CREATE) << "the port is taken";
    EXPECT_EQ(other.listen(70000, 8), NetTransport::ERR_ARGUMENT);
    EXPECT_EQ(other.listen(0, 8), NetTransport::ERR_ARGUMENT);
    EXPECT_EQ(other.listen(port + 1, EnetTransport::MAX_PEERS + 1), NetTransport::ERR_ARGUMENT);
    EXPECT_FALSE(other.is_listening());

    EnetTransport a;
    Inbox a_in{&a, {}};
    join(a, a_in);
    // One byte above the limit is refused, while the send below with exactly MAX_PACKET_BYTES goes
    // through and arrives whole.
    const std::vector<std::uint8_t> big(EnetTransport::MAX_PACKET_BYTES + 1, 1);
    EXPECT_FALSE(a.send(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL, big));
    EXPECT_FALSE(a.send(NetTransport::SERVER_PEER, 2, bytes("no such channel")));
    EXPECT_TRUE(a.send(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL,
                       std::vector<std::uint8_t>(EnetTransport::MAX_PACKET_BYTES, 2)));
    ASSERT_TRUE(pump_until({&server_in, &a_in}, [&] { return find(server_in, T::RECEIVED) != nullptr; }));
    const NetEvent* got = find(server_in, T::RECEIVED);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->data.size(), EnetTransport::MAX_PACKET_BYTES);
}

TEST_F(Loopback, WaitSleepsInTheSocketAndKeepsWhatArrivesForPoll) {
    EnetTransport a;
    Inbox a_in{&a, {}};
    const int a_id = join(a, a_in);
    const auto start = std::chrono::steady_clock::now();
    server.wait(0.05);
    // Allows 5 ms less than the 50 ms asked for, so a slightly coarse timer doesn't fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));

    a.send(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL, bytes("while asleep"));
    // The client isn't pumped again, so the flush is what puts the queued packet on the wire.
    a.flush();
    server.wait(0.2);
    NetEvent event;
    // A single poll must yield the message: wait may take it from the socket but has to keep it.
    ASSERT_TRUE(server.poll(event));
    EXPECT_EQ(event.type, T::RECEIVED);
    EXPECT_EQ(event.peer, a_id);
    EXPECT_EQ(event.data, bytes("while asleep"));
}

}  // namespace
}  // namespace zk
