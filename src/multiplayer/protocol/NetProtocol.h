// The numbers client and dedicated server agree on. So far only the default server address the
// profile's settings start from; the protocol's versions, limits and error texts join it later.
#pragma once

#include <string>

namespace zk {

class NetProtocol {
public:
    static constexpr int DEFAULT_PORT = 24680;
    // Release builds connect here by default. Packagers set the real host with
    // -DZK_PUBLIC_SERVER_HOST='"host"'; the fallback is a reserved name that resolves nowhere,
    // so an unconfigured build never talks to a stranger's machine.
    static constexpr const char* PUBLIC_SERVER_HOST =
#ifdef ZK_PUBLIC_SERVER_HOST
        ZK_PUBLIC_SERVER_HOST;
#else
        "play.zovakrant.example";
#endif
    static constexpr const char* LOOPBACK_HOST = "127.0.0.1";

    // "host:port": the loopback host in debug builds, the public server otherwise.
    static std::string default_server_address();
};

}  // namespace zk
