/*
 * Registers the first manager built as the singleton and does its one-time setup when the node
 * enters the tree. The platform flags are read before the physics rate is applied, because the
 * rate is skipped on a server. Starting a race stores its data in a member first and changes scene
 * second, so the new scene can read it through instance().
 */
#include "core/GameManager.h"

#include "core/InputConfig.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/os/OS.h"

namespace zk {
namespace {

GameManager* g_instance = nullptr;

}  // namespace

GameManager::GameManager() : Node("GameManager") {
    if (g_instance == nullptr) g_instance = this;
}

GameManager::~GameManager() {
    // Destroying a second manager leaves the registered one in place.
    if (g_instance == this) g_instance = nullptr;
}

GameManager* GameManager::instance() { return g_instance; }

void GameManager::enter_tree() {
    // Entering the tree again must not reset the input bindings or flags.
    if (_started) return;
    _started = true;
    set_process_mode(ProcessMode::ALWAYS);
    InputConfig::register_defaults();
    is_mobile = OS::has_feature("mobile") || OS::has_feature("web_android") || OS::has_feature("web_ios");
    is_server = OS::has_feature("dedicated_server") || OS::has_user_arg("--server");
    show_touch_controls = is_mobile;
    // Applies a choice that could only be stored while _started was false.
    apply_performance_mode(_performance_mode);
    Log::info(Log::fmt("Starting on %s | mobile=%s | ", OS::name().c_str(), is_mobile ? "true" : "false") +
                  OS::engine_name() + " " + OS::engine_version(),
              "GameManager");
}

void GameManager::apply_performance_mode(bool performance_mode) {
    _performance_mode = performance_mode;
    if (is_server || !_started) return;
    Engine::set_physics_ticks_per_second(performance_mode ? 60 : 120);
}

void GameManager::start_offline_race(const RaceRequest& request) {
    current_request = request;
    race_requested.emit(request);
    if (SceneManager* scenes = SceneManager::instance()) scenes->goto_scene(OFFLINE_RACE_SCENE);
}

void GameManager::start_online_race(const Json& info) {
    online_info = info;
    if (SceneManager* scenes = SceneManager::instance()) scenes->goto_scene(ONLINE_RACE_SCENE);
}

}  // namespace zk
