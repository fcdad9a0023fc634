/*
 * Decides where a run goes once the content is known to be there. ready waits one frame and calls
 * _route, which tries the destinations in a fixed order: quit, server, debug race, main menu. The
 * developer switches are looked at only when _debug is set, and the coin switch is handled first,
 * so it works on the server as well. Without bikes or tracks nothing is routed and only the error
 * is logged.
 */
#include "core/startup/Boot.h"

#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SafeConvert.h"
#include "core/SceneManager.h"
#include "data/GameData.h"
#include "dev/DevCommands.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "save/SaveManager.h"

#include <algorithm>
#include <string_view>

namespace zk {
namespace {

constexpr const char* CTX = "Boot";

// substr shortens to what is there, so a text shorter than the prefix simply compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void Boot::ready() {
    // Asking for the catalogues loads the content if that has not happened yet.
    if (GameData::vehicles().empty() || GameData::tracks().empty()) {
        Log::error("There is no content in the game's data folder: run the content generator "
                   "(tools/generate_content) to write it",
                   CTX);
        return;
    }
    // One rendered frame first, so the window shows before any routing work.
    tree()->next_frame([ref = lifetime(), this] {
        // The node may be destroyed before the next frame; the expired reference then keeps _route
        // from running on it.
        if (!ref.expired()) _route();
    });
}

void Boot::_route() {
    const bool debug = _debug;
    if (debug && !_handle_dev_coins()) return;

    GameManager* game = GameManager::instance();
    if (game != nullptr && game->is_server) {
        // The server has no screen to fade.
        tree()->change_scene(SceneLoader::instantiate(SERVER_SCENE));
        return;
    }
    if (debug && !OS::user_args().empty()) tree()->root()->make_child<DevCommands>();
    if (debug && OS::has_user_arg("--race")) {
        _start_dev_race();
        return;
    }
    if (SceneManager* scenes = SceneManager::instance()) scenes->goto_scene(MAIN_MENU_SCENE);
}

bool Boot::_handle_dev_coins() {
    SaveManager* save = SaveManager::instance();
    for (const std::string& arg : OS::user_args()) {
        if (!starts_with(arg, "--give-coins=") || save == nullptr) continue;
        // 13 is the length of "--give-coins=".
        const std::int64_t amount = SafeConvert::int_from_text(std::string_view(arg).substr(13));
        // A negative amount adds nothing instead of taking coins away.
        save->data.add_coins(std::max<std::int64_t>(0, amount));
        save->commit();
        Log::info(Log::fmt("[DEV] Coins added. Total: %lld", static_cast<long long>(save->data.coins)), CTX);
    }
    // Looked at after the loop, so coins given in the same command line are committed before
    // quitting.
    if (OS::has_user_arg("--exit")) {
        tree()->quit();
        return false;
    }
    return true;
}

void Boot::_start_dev_race() {
    RaceRequest request;
    if (const SaveManager* save = SaveManager::instance()) {
        request.vehicle_id = save->data.selected_vehicle;
        request.track_id = save->data.selected_track;
    }
    // The command line overrides the saved choice, and of a repeated switch the last one counts.
    for (const std::string& arg : OS::user_args()) {
        if (starts_with(arg, "--track=")) request.track_id = arg.substr(8);
        if (starts_with(arg, "--bike=")) request.vehicle_id = arg.substr(7);
    }
    if (GameManager* game = GameManager::instance()) game->start_offline_race(request);
}

}  // namespace zk
