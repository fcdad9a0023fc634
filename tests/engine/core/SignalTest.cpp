/*
 * Checks the order in which a Signal calls its receivers and what happens when the list changes
 * while it is being walked. Receivers append letters to a string, so one comparison shows who ran,
 * how often and in which order. Several disconnect, connect, emit again or destroy the signal from
 * inside an emit. Where an effect may last or come late, a second emit follows.
 */
#include "engine/core/Signal.h"

#include "AllocationCounter.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zk {
namespace {

TEST(Signal, ReceiversRunInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> signal;
    std::string calls;
    signal.connect([&](int n, const std::string& s) { calls += "a" + std::to_string(n) + s; });
    signal.connect([&](int n, const std::string& s) { calls += "b" + std::to_string(n) + s; });
    signal.emit(7, "x");
    EXPECT_EQ(calls, "a7xb7x");
}

TEST(Signal, DisconnectDropsOnlyThatReceiverAndIsHarmlessTwice) {
    Signal<> signal;
    std::string calls;
    signal.connect([&] { calls += 'a'; });
    Connection b = signal.connect([&] { calls += 'b'; });
    signal.connect([&] { calls += 'c'; });
    EXPECT_TRUE(b.connected());

    b.disconnect();
    // The handle is still usable after its receiver is gone, and the second call must leave the
    // count of the others at 2.
    b.disconnect();
    signal.emit();
    EXPECT_EQ(calls, "ac");
    EXPECT_FALSE(b.connected());
    EXPECT_EQ(signal.connection_count(), 2u);

    signal.disconnect_all();
    signal.emit();
    EXPECT_EQ(calls, "ac") << "nothing runs after disconnect_all";
    EXPECT_EQ(signal.connection_count(), 0u);
}

TEST(Signal, ReceiverCanDisconnectItselfAndLaterOnesDuringEmit) {
    Signal<> signal;
    std::string calls;
    // Declared before the receivers because the lambda captures both by reference and they are
    // assigned only once connect has returned.
    Connection self;
    Connection later;
    signal.connect([&] { calls += 'a'; });
    self = signal.connect([&] {
        calls += 'b';
        self.disconnect();
        later.disconnect();
    });
    later = signal.connect([&] { calls += 'c'; });
    signal.connect([&] { calls += 'd'; });

    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, "abd" "ad") << "c is skipped in the emit that disconnected it, b is gone after";
    EXPECT_EQ(signal.connection_count(), 2u);
}

TEST(Signal, DisconnectAllDuringEmitStopsTheRemainingReceivers) {
    Signal<> signal;
    std::string calls;
    signal.connect([&] {
        calls += 'a';
        // The emit is already under way, yet b must not get its turn, and the second emit finds no
        // receivers at all.
        signal.disconnect_all();
    });
    signal.connect([&] { calls += 'b'; });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, "a");
}

TEST(Signal, ReceiverConnectedDuringEmitFirstRunsOnTheNextEmit) {
    Signal<> signal;
    std::string calls;
    bool first = true;
    signal.connect([&] {
        calls += 'a';
        // Enough new receivers to grow the list under the running one.
        for (int i = 0; first && i < 16; ++i) {
            signal.connect([&] { calls += 'n'; });
        }
        // Cleared after the loop, so only the first call adds receivers. The second emit then runs
        // a once and the 16 new ones once each.
        first = false;
    });
    signal.emit();
    EXPECT_EQ(calls, "a");
    signal.emit();
    EXPECT_EQ(calls, "aa" + std::string(16, 'n'));
}

TEST(Signal, ReceiverWhoseOwnerIsFreedIsNeverCalled) {
    Signal<> signal;
    std::string calls;
    auto owner = std::make_unique<Node>();
    auto freed_mid_emit = std::make_unique<Node>();
    // Passing a node ties the connection to its life: freeing the node disconnects the receiver
    // without a call to disconnect.
    Connection owned = signal.connect(owner.get(), [&] { calls += 'o'; });
    signal.connect([&] {
        calls += 'k';
        // Runs between the other two receivers, so this node dies after the emit began but before
        // its own receiver's turn.
        freed_mid_emit.reset();
    });
    signal.connect(freed_mid_emit.get(), [&] { calls += 'f'; });

    signal.emit();
    EXPECT_EQ(calls, "ok") << "the receiver whose owner died earlier in the same emit is skipped";
    owner.reset();
    EXPECT_FALSE(owned.connected());
    signal.emit();
    EXPECT_EQ(calls, "okk");
    // Only the receiver connected without an owner is left.
    EXPECT_EQ(signal.connection_count(), 1u);
}

TEST(Signal, NestedEmitSeesDisconnectsMadeInsideIt) {
    Signal<int> signal;
    std::string calls;
    Connection c;
    signal.connect([&](int depth) {
        calls += 'a';
        // Only depth 0 emits again, which stops the recursion after one level.
        if (depth == 0) {
            signal.emit(1);
        }
    });
    signal.connect([&](int depth) {
        calls += 'b';
        if (depth == 1) {
            c.disconnect();
        }
    });
    c = signal.connect([&](int) { calls += 'c'; });

    signal.emit(0);
    EXPECT_EQ(calls, "aabb") << "inner emit: a b (drops c); outer carries on with b and skips c";
    // A depth of 5 meets neither condition, so this is a plain pass over the two remaining
    // receivers and adds "ab".
    signal.emit(5);
    EXPECT_EQ(calls, "aabbab");
}

TEST(Signal, SignalDestroyedByItsOwnReceiverStopsSafely) {
    auto signal = std::make_unique<Signal<>>();
    std::string calls;
    signal->connect([&] {
        calls += 'a';
        // Frees the signal while its emit is still on the stack, so after this receiver returns
        // the emit must not touch the signal's members again.
        signal.reset();
    });
    Connection later = signal->connect([&] { calls += 'b'; });
    signal->emit();
    EXPECT_EQ(calls, "a");
    EXPECT_FALSE(later.connected());
    later.disconnect();  // must not reach into the dead signal
}

TEST(Signal, EmitAllocatesNothingOnceConnected) {
    Signal<int> signal;
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        signal.connect([&total](int n) { total += n; });
    }
    Connection dropped = signal.connect([&total](int n) { total -= n; });
    // This emit adds 1 three times and takes 1 away, leaving 2. With the fourth receiver gone,
    // each of the 100 counted emits adds 3, which gives 302.
    signal.emit(1);
    dropped.disconnect();

    test::AllocationCounter allocations;
    for (int i = 0; i < 100; ++i) {
        signal.emit(1);
    }
    EXPECT_EQ(allocations.count(), 0u) << "emit must not copy the receiver list";
    EXPECT_EQ(total, 2 + 300);
}

}  // namespace
}  // namespace zk
