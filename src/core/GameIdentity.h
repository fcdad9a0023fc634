// The game's name, version and folders, handed to the platform layer at start by every program
// of the game (the game itself, its tools, tests and benchmarks) before anything else runs.
#pragma once

namespace zk {

class GameIdentity {
public:
    static constexpr const char* NAME = "ZovaKrant";
    static constexpr const char* ENV_PREFIX = "ZOVAKRANT_";  // ZOVAKRANT_USER_DIR, ZOVAKRANT_RES_DIR
    static constexpr const char* DATA_FOLDER = "zovakrant";
    static constexpr const char* RESOURCE_MARKER = "data";

    GameIdentity() = delete;

    static void install();
};

}  // namespace zk
