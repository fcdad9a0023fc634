// Any bytes as a client state packet: never a crash, never a non-finite value, and a packet
// that decodes survives being packed and read again.
#include "multiplayer/protocol/NetCodec.h"

#include <cmath>
#include <cstdlib>
#include <span>

namespace {

bool finite(const zk::RacerPose& p) {
    for (double v : {p.pos.x, p.pos.y, p.rot, p.vel.x, p.vel.y, p.rear_angle, p.front_angle, p.rear_comp, p.front_comp, p.lean}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zk::ClientState state;
    if (!zk::NetCodec::decode_client_state(std::span<const std::uint8_t>(data, size), state)) return 0;
    if (size != zk::NetCodec::CLIENT_STATE_SIZE || !finite(state.pose)) std::abort();
    zk::NetCodec::StateBytes again{};
    zk::ClientState back;
    if (!zk::NetCodec::encode_client_state(state, again) || !zk::NetCodec::decode_client_state(again, back)) std::abort();
    if (back.pose.pos != state.pose.pos || back.pose.vel != state.pose.vel || back.t != state.t || back.seq != state.seq) {
        std::abort();
    }
    return 0;
}
