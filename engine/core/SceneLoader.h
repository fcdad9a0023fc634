// Scenes by path ("scenes/main/MainMenu"): each path is registered with a function that builds
// a fresh instance. Loading follows the request / poll / take pattern of a background loader so
// callers never block a frame; scenes built by code have nothing to read, so a request is
// complete at once and the instance is built when it is taken.
#pragma once

#include "engine/core/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class SceneLoader {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;
    enum class Status { INVALID, IN_PROGRESS, LOADED, FAILED };
    // Why no instance came; the numbers are what a log line shows.
    enum class Error { OK = 0, UNKNOWN_PATH = 1, BUILT_NOTHING = 2 };

    SceneLoader() = delete;

    // A second registration of a path replaces the first.
    static void register_scene(std::string path, Factory factory);
    static void unregister_scene(std::string_view path);
    static bool exists(std::string_view path);

    // False when nothing is registered at path.
    static bool request_load(std::string_view path);
    // INVALID when the path was never requested or is not registered.
    static Status load_status(std::string_view path);
    // A new instance; null when the path is unknown or its factory built nothing, with the
    // reason in `error` when one is given.
    static std::unique_ptr<Node> instantiate(std::string_view path, Error* error = nullptr);
};

}  // namespace zk
