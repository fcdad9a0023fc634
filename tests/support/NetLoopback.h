// Helpers for tests that talk over real sockets on the loopback interface: a free port, and
// pumping transports until something has arrived.
#pragma once

#include "engine/net/NetTransport.h"

#include <chrono>
#include <functional>
#include <random>
#include <vector>

namespace zk::test {

// Listens on a random high port; 0 when none could be had.
inline int listen_on_free_port(NetTransport& transport, int max_peers) {
    std::random_device rd;
    std::uniform_int_distribution<int> ports(30000, 60000);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int port = ports(rd);
        if (transport.listen(port, max_peers) == NetTransport::OK) return port;
    }
    return 0;
}

// A port that was free a moment ago: listened on, then closed again for a program to take.
template <class Transport>
int free_port() {
    Transport probe;
    return listen_on_free_port(probe, 1);
}

// The events of each transport, kept in arrival order.
struct Inbox {
    NetTransport* transport;
    std::vector<NetEvent> events;
};

// Polls every inbox, waiting a little between rounds, until done() or about `seconds` passed.
inline bool pump_until(std::vector<Inbox*> inboxes, const std::function<bool()>& done, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        for (Inbox* inbox : inboxes) {
            NetEvent event;
            while (inbox->transport->poll(event)) inbox->events.push_back(event);
            inbox->transport->wait(0.001);
        }
    }
    return true;
}

}  // namespace zk::test
