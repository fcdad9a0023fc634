// The start scene: checks that there is content, handles the debug command line, and routes to
// the server scene, straight into a race, or to the main menu.
#pragma once

#include "engine/core/Node.h"
#include "engine/os/OS.h"

namespace zk {

class Boot : public Node {
public:
    static constexpr const char* MAIN_MENU_SCENE = "scenes/main/MainMenu";
    static constexpr const char* SERVER_SCENE = "scenes/server/ServerMain";

    // debug: whether the developer switches count; a debug build unless a test says otherwise.
    explicit Boot(bool debug = OS::is_debug_build()) : Node("Boot"), _debug(debug) {}

protected:
    void ready() override;

private:
    void _route();
    // False when the program is to quit.
    bool _handle_dev_coins();
    void _start_dev_race();

    bool _debug;
};

}  // namespace zk
