#include "multiplayer/protocol/NetProtocol.h"

#include "engine/os/OS.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

TEST(NetProtocol, DefaultServerAddressIsTheBuildsHostOnTheDefaultPort) {
    const std::string host = OS::is_debug_build() ? "127.0.0.1" : NetProtocol::PUBLIC_SERVER_HOST;
    EXPECT_EQ(NetProtocol::default_server_address(), host + ":24680");
}

}  // namespace
}  // namespace zk
