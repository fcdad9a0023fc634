// Program entry: the game, or with --server the dedicated server (no window, no GL).
#include "core/GameIdentity.h"
#include "core/Log.h"
#include "core/startup/GameScenes.h"
#include "engine/app/App.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/UiRouter.h"
#include "save/SaveManager.h"

#include <memory>

int main(int argc, char** argv) {
    using namespace zk;
    GameIdentity::install();
    OS::set_cmdline(argc, argv);
    const bool server = OS::has_user_arg("--server") || OS::has_feature("dedicated_server");
    // Both ways of asking for a server end in the same feature, so code that asks only
    // OS::has_feature("dedicated_server") agrees with this function.
    if (server) OS::set_feature("dedicated_server", true);

    App app;
    AppConfig config;
    config.title = GameIdentity::NAME;
    config.headless = server;
    if (!app.init(config)) {
        Log::error("Could not start the application shell");
        return 1;
    }
    // A game that found no display is headless too: it makes no sound either.
    if (!app.has_window()) OS::set_headless(true);

    int code = 0;
    {
        // Locals die in reverse order: ui and renderer go before the loop and the tree they were
        // attached to, and the whole block ends before app.shutdown() runs.
        SceneTree tree;
        MainLoop loop(tree);
        std::unique_ptr<Renderer> renderer;
        std::unique_ptr<UiRouter> ui;
        if (!server) {
            renderer = Renderer::attach(app, tree);
            ui = UiRouter::attach(app, tree);
        }

        GameScenes::register_all();
        GameScenes::add_singletons(tree);
        GameScenes::save_on_leaving(app, tree);
        tree.change_scene(GameScenes::start_scene());
        code = app.run(tree, loop);
        // Runs once the loop has ended but still inside the block, while the tree and the
        // singletons added to it exist. The exit code is already kept, so saving does not change
        // it.
        SaveManager::instance()->save_if_dirty();
    }
    app.shutdown();
    Log::shutdown();
    return code;
}
