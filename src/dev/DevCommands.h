// Stand-in for the developer commands node: the start scene creates it in debug builds with
// user arguments, and it already lives under the root across scene changes and keeps running
// while paused. The commands themselves arrive with the developer tools.
#pragma once

#include "engine/core/Node.h"

namespace zk {

class DevCommands : public Node {
public:
    DevCommands() : Node("DevCommands") { set_process_mode(ProcessMode::ALWAYS); }
};

}  // namespace zk
