#include "multiplayer/protocol/NetProtocol.h"

#include "engine/os/OS.h"

namespace zk {

std::string NetProtocol::default_server_address() {
    const char* host = OS::is_debug_build() ? LOOPBACK_HOST : PUBLIC_SERVER_HOST;
    return std::string(host) + ":" + std::to_string(DEFAULT_PORT);
}

}  // namespace zk
