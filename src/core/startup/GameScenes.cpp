#include "core/startup/GameScenes.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/startup/Boot.h"
#include "dev/BikeSheet.h"
#include "engine/app/App.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/server/ServerMain.h"
#include "progression/Customization.h"
#include "race/scenes/OfflineRace.h"
#include "race/scenes/OnlineRace.h"
#include "save/SaveManager.h"
#include "ui/UITheme.h"
#include "ui/menus/MainMenu.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zk {
namespace {

// Finds a number of the profile's settings by its key in the save file.
struct NumberFinder {
    std::string_view key;
    std::optional<double> found;
    void field(const char* name, double& value) {
        if (key == name) found = value;
    }
    template <class T>
    void field(const char* /*name*/, T& /*value*/) {}
};

std::optional<double> number_setting(const PlayerSettings& settings, std::string_view key) {
    PlayerSettings copy = settings;  // visit_fields walks a mutable record
    NumberFinder finder{key, std::nullopt};
    copy.visit_fields(finder);
    return finder.found;
}

}  // namespace

void GameScenes::register_all() {
    SceneLoader::register_scene("scenes/main/MainMenu", [] { return std::make_unique<MainMenu>(); });
    SceneLoader::register_scene("scenes/race/OfflineRace", [] { return std::make_unique<OfflineRace>(); });
    SceneLoader::register_scene("scenes/race/OnlineRace", [] { return std::make_unique<OnlineRace>(); });
    SceneLoader::register_scene("scenes/server/ServerMain", [] { return std::make_unique<ServerMain>(); });
}

std::unique_ptr<Node> GameScenes::start_scene(bool debug) {
    if (debug && OS::has_user_arg(BikeSheet::SWITCH)) {
        // The dedicated server has no window to show a sheet in: it serves instead.
        const GameManager* game = GameManager::instance();
        if (game == nullptr || !game->is_server) return std::make_unique<BikeSheet>();
        Log::warn(Log::fmt("%s is ignored by the dedicated server", BikeSheet::SWITCH), "GameScenes");
    }
    return std::make_unique<Boot>(debug);
}

void GameScenes::add_singletons(SceneTree& tree, NetworkNode::TransportFactory transports) {
    Node* root = tree.root();
    SaveManager* save = root->make_child<SaveManager>();
    GameManager* game = root->make_child<GameManager>();
    // The dedicated server draws nothing: it needs no theme, so no font is looked up either.
    if (!game->is_server) UITheme::install();
    // The profile is loaded already; a later reload brings its own setting.
    game->apply_performance_mode(save->data.settings.performance_mode);
    save->profile_loaded.connect(game, [game, save] { game->apply_performance_mode(save->data.settings.performance_mode); });
    root->make_child<SceneManager>();
    // The volumes come from the profile, which lies above the sound singleton.
    auto audio = std::make_unique<AudioManager>();
    audio->setting = [save](std::string_view key) { return number_setting(save->data.settings, key); };
    AudioManager* sound = root->adopt(std::move(audio));
    save->profile_loaded.connect(sound, [sound] { sound->apply_settings(); });
    NetworkNode* net = root->make_child<NetworkNode>(std::move(transports));
    // Each bike goes to the room in the paint and suit the player chose for it in the garage.
    net->lobby()->look_source = [save](const std::string& vehicle_id) {
        const PlayerData::Look look = Customization::choice(save->data, vehicle_id);
        return LobbyManager::BikeLook{look.paint, look.suit};
    };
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
