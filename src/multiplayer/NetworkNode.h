// Stand-in for the network singleton ("NetworkManager"): it opens no connection, as the real
// node does at start, and gains its lobby and connection when the online mode is built.
#pragma once

#include "engine/core/Node.h"

namespace zk {

class NetworkNode : public Node {
public:
    NetworkNode() : Node("NetworkManager") {}
};

}  // namespace zk
