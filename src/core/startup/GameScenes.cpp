#include "core/startup/GameScenes.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/SceneManager.h"
#include "core/startup/StandInScene.h"
#include "engine/app/App.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "multiplayer/NetworkNode.h"
#include "race/scenes/OfflineRace.h"
#include "save/SaveManager.h"
#include "ui/UITheme.h"

#include <memory>
#include <string>

namespace zk {
namespace {

void register_stand_in(const char* path, const char* name, const char* caption) {
    SceneLoader::register_scene(path, [name = std::string(name), caption = std::string(caption)] {
        return std::make_unique<StandInScene>(name, caption);
    });
}

}  // namespace

void GameScenes::register_all() {
    register_stand_in("scenes/main/MainMenu", "MainMenu", "Main menu (stand-in)");
    SceneLoader::register_scene("scenes/race/OfflineRace", [] { return std::make_unique<OfflineRace>(); });
    register_stand_in("scenes/race/OnlineRace", "OnlineRace", "Online race (stand-in)");
    register_stand_in("scenes/server/ServerMain", "ServerMain", "Dedicated server (stand-in)");
}

void GameScenes::add_singletons(SceneTree& tree) {
    Node* root = tree.root();
    SaveManager* save = root->make_child<SaveManager>();
    GameManager* game = root->make_child<GameManager>();
    UITheme::install();
    // The profile is loaded already; a later reload brings its own setting.
    game->apply_performance_mode(save->data.settings.performance_mode);
    save->profile_loaded.connect(game, [game, save] { game->apply_performance_mode(save->data.settings.performance_mode); });
    root->make_child<SceneManager>();
    root->make_child<AudioManager>();
    root->make_child<NetworkNode>();
}

void GameScenes::save_on_leaving(App& app, SceneTree& tree) {
    SaveManager* save = SaveManager::instance();
    app.app_paused.connect([save] { save->save_if_dirty(); });
    app.focus_lost.connect([save] { save->save_if_dirty(); });
    app.close_requested.connect([save, &tree] {
        save->save_if_dirty();
        tree.quit();
    });
}

}  // namespace zk
