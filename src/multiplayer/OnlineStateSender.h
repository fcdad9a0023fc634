// Sends the local bike's state to the server 20 times a second from the physics step, carrying
// the rest of each interval so the rate holds at any tick rate; the race time, the counter and
// the flags the server reads go with it.
#pragma once

#include "multiplayer/protocol/NetCodec.h"
#include "multiplayer/protocol/NetProtocol.h"

#include <cstdint>

namespace zk {

class Motorcycle;
class NetworkNode;

class OnlineStateSender {
public:
    static constexpr double SEND_INTERVAL = 1.0 / NetProtocol::STATE_SEND_HZ;  // s
    static constexpr std::int64_t COUNTER_SPAN = 65536;                          // the wire keeps 16 bits

    // Both outlive the sender.
    void setup(NetworkNode& net, Motorcycle& moto, std::int64_t start_server_msec);
    // Once per physics tick, through the countdown and after the finish: at most one state a tick.
    void tick(double delta);
    // One state now; nothing without a bike or before setup.
    void send_now();

    // Set at the local finish: the states carry FLAG_FINISHED from then on.
    bool finished_locally = false;

    // The last state built, for tests and the bench.
    const ClientState& last_state() const { return _state; }
    double carried() const { return _carried; }

private:
    NetworkNode* _net = nullptr;
    Motorcycle* _moto = nullptr;
    std::int64_t _start_server_msec = 0;
    std::int64_t _counter = 0;
    double _carried = 0.0;  // s since the last send, less whole intervals
    ClientState _state;
    NetCodec::StateBytes _bytes{};
};

}  // namespace zk
