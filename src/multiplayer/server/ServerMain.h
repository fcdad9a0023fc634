// The root of the server scene: reads the server's command line, sets 30 ticks and 30 frames a
// second and opens the network node's server role with its game server. A port that cannot be
// opened, or an option out of range, ends the process with exit code 1.
#pragma once

#include "engine/core/Node.h"

namespace zk {

class ServerMain : public Node {
public:
    static constexpr int TICKS_PER_SECOND = 30;
    static constexpr int MAX_FPS = 30;

    ServerMain() : Node("ServerMain") {}

protected:
    void ready() override;
};

}  // namespace zk
