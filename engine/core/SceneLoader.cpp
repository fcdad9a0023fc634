/*
 * Keeps one shared table of scene factories and a set of requested paths, and answers status
 * queries by comparing the two. A request only records the path; instantiate runs the factory and
 * neither needs nor clears that record.
 */
#include "engine/core/SceneLoader.h"

#include <map>
#include <set>

namespace zk {
namespace {

struct Registry {
    // std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, SceneLoader::Factory, std::less<>> factories;
    std::set<std::string, std::less<>> requested;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void SceneLoader::register_scene(std::string path, Factory factory) {
    registry().factories.insert_or_assign(std::move(path), std::move(factory));
}

// Dropping the request too means a path registered again reads INVALID until it is requested anew.
void SceneLoader::unregister_scene(std::string_view path) {
    auto& r = registry();
    if (auto it = r.factories.find(path); it != r.factories.end()) r.factories.erase(it);
    if (auto it = r.requested.find(path); it != r.requested.end()) r.requested.erase(it);
}

bool SceneLoader::exists(std::string_view path) {
    const auto& f = registry().factories;
    return f.find(path) != f.end();
}

bool SceneLoader::request_load(std::string_view path) {
    if (!exists(path)) return false;
    registry().requested.emplace(path);
    return true;
}

SceneLoader::Status SceneLoader::load_status(std::string_view path) {
    const auto& r = registry();
    if (!exists(path) || r.requested.find(path) == r.requested.end()) return Status::INVALID;
    // An empty function can be registered: it reads FAILED here and gives BUILT_NOTHING in
    // instantiate.
    return r.factories.find(path)->second ? Status::LOADED : Status::FAILED;
}

std::unique_ptr<Node> SceneLoader::instantiate(std::string_view path, Error* error) {
    const auto& f = registry().factories;
    const auto it = f.find(path);
    std::unique_ptr<Node> scene = it == f.end() || !it->second ? nullptr : it->second();
    if (error != nullptr) {
        *error = scene ? Error::OK : (it == f.end() ? Error::UNKNOWN_PATH : Error::BUILT_NOTHING);
    }
    return scene;
}

}  // namespace zk
