/*
 * Starts the dedicated server when its node is ready: the options are parsed, the engine rates are
 * set, then the network node gets its factory and opens the port. A failed step logs an error,
 * asks the tree to quit and returns before the next one.
 */
#include "multiplayer/server/ServerMain.h"

#include "core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/server/GameServer.h"
#include "multiplayer/server/ServerOptions.h"

#include <memory>

namespace zk {
namespace {

constexpr const char* CTX = "ServerMain";
constexpr int EXIT_FAILURE_CODE = 1;

}  // namespace

void ServerMain::ready() {
    ServerOptions options;
    std::string error;
    if (!ServerOptions::parse(OS::user_args(), options, error)) {
        Log::error(error + ". Exiting.", CTX);
        tree()->quit(EXIT_FAILURE_CODE);
        return;
    }
    Engine::set_physics_ticks_per_second(TICKS_PER_SECOND);
    Engine::set_max_fps(MAX_FPS);
    NetworkNode* net = NetworkNode::instance();
    if (net != nullptr) {
        // Set before start_server runs, so the node already knows how to make its game server.
        net->server_factory = [] { return std::make_unique<GameServer>(); };
    }
    // The null test comes first, so a missing node takes the same exit as a failed start.
    if (net == nullptr || net->start_server(options.port, options.peer_limit(), options.config) != 0) {
        Log::error(Log::fmt("The server could not start (port %d). Exiting.", options.port), CTX);
        tree()->quit(EXIT_FAILURE_CODE);
        return;
    }
    Log::info(Log::fmt("ZovaKrant dedicated server v%s (protocol %d) ready on port %d", NetProtocol::GAME_VERSION,
                       NetProtocol::PROTOCOL_VERSION, options.port),
              CTX);
}

}  // namespace zk
