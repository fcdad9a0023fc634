// Start-up stand-in until the game's own boot sequence lands: opens the window (or runs
// headless), logs the start line and runs an empty scene tree until the window is closed.
#include "core/Log.h"
#include "engine/app/App.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"

int main(int argc, char** argv) {
    zk::OS::set_cmdline(argc, argv);
    zk::App app;
    zk::AppConfig config;
    config.title = "ZovaKrant";
    if (!app.init(config)) {
        zk::Log::error("Could not start the application shell");
        return 1;
    }
    zk::Log::info(zk::Log::fmt("ZovaKrant starting on %s (%s)", zk::OS::name().c_str(),
                               app.has_window() ? "window" : "headless"));
    zk::SceneTree tree;
    zk::MainLoop loop(tree);
    const int code = app.run(tree, loop);
    app.shutdown();
    zk::Log::shutdown();
    return code;
}
