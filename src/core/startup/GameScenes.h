// Registers every scene of the game with the scene loader, by path, and builds the global
// singletons under the tree's root in their start order.
#pragma once

#include "engine/os/OS.h"
#include "multiplayer/NetworkNode.h"

#include <memory>

namespace zk {

class App;
class Node;
class SceneTree;

class GameScenes {
public:
    GameScenes() = delete;

    static void register_all();
    // The first scene of a run: the start scene, or in a debug build with the bike sheet's
    // switch the bike sheet, which reads its own options (not on the dedicated server).
    static std::unique_ptr<Node> start_scene(bool debug = OS::is_debug_build());
    // GameManager starts before AudioManager, which reads whether this is the server. The network
    // node opens its connections with `transports` (ENet when empty).
    static void add_singletons(SceneTree& tree, NetworkNode::TransportFactory transports = {});
    // A changed profile is saved when the program goes to the background, loses the focus or is
    // asked to close; a close then quits the tree.
    static void save_on_leaving(App& app, SceneTree& tree);
};

}  // namespace zk
