// Stand-in for the sound singleton: it holds its place in the start order and stays silent
// until the sound synthesis and audio buses are built.
#pragma once

#include "engine/core/Node.h"

namespace zk {

class AudioManager : public Node {
public:
    AudioManager() : Node("AudioManager") {}
};

}  // namespace zk
