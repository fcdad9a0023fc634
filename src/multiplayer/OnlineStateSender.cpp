#include "multiplayer/OnlineStateSender.h"

#include "engine/math/MathUtil.h"
#include "multiplayer/NetworkNode.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace zk {

void OnlineStateSender::setup(NetworkNode& net, Motorcycle& moto, std::int64_t start_server_msec) {
    _net = &net;
    _moto = &moto;
    _start_server_msec = start_server_msec;
}

void OnlineStateSender::tick(double delta) {
    _carried += delta;
    if (_carried < SEND_INTERVAL) return;
    // The excess goes to the next interval, so the average stays 20 a second; a tick longer than
    // an interval still sends only once.
    _carried = std::fmod(_carried, SEND_INTERVAL);
    send_now();
}

void OnlineStateSender::send_now() {
    if (_net == nullptr || _moto == nullptr || _moto->chassis() == nullptr || !_moto->is_built()) return;
    const Chassis& chassis = *_moto->chassis();
    ClientState& s = _state;
    // 0 throughout the countdown: the server knows no negative race time from a client.
    s.t = std::max<std::int64_t>(0, _net->server_now_msec() - _start_server_msec);
    _counter = (_counter + 1) % COUNTER_SPAN;
    s.seq = _counter;
    s.flags = (_moto->state() == Motorcycle::State::CRASHED ? NetCodec::FLAG_CRASHED : 0) |
              (_moto->physics()->airborne ? NetCodec::FLAG_AIRBORNE : 0) | (finished_locally ? NetCodec::FLAG_FINISHED : 0);
    RacerPose& p = s.pose;
    p.pos = chassis.global_position();
    p.rot = chassis.global_rotation();
    p.vel = chassis.linear_velocity;
    p.rear_angle = _moto->rear_wheel()->global_rotation();
    p.front_angle = _moto->front_wheel()->global_rotation();
    p.rear_comp = _moto->rear_susp().compression;
    p.front_comp = _moto->front_susp().compression;
    p.lean = clampd(_moto->intent().lean, -1.0, 1.0);
    if (NetCodec::encode_client_state(s, _bytes)) _net->send_state(_bytes);
}

}  // namespace zk
