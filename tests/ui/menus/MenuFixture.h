// The menus' world for one test: a user folder of its own with a fresh profile, the singletons
// the screens talk to (profile, game state, scene changes), a UI router on a 1280 x 720 window
// and short ways to press keys and let time pass.
#pragma once

#include "core/GameManager.h"
#include "core/SceneManager.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Viewport.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiRouter.h"
#include "save/SaveManager.h"
#include "support/TempUserDir.h"
#include "ui/UITheme.h"

#include <gtest/gtest.h>

namespace zk::test {

class MenuFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    MenuFixture() {
        Viewport::set_size({1280.0, 720.0});
        UITheme::install();
        save = tree.root()->make_child<SaveManager>();
        game = tree.root()->make_child<GameManager>();
        tree.root()->make_child<SceneManager>();
    }
    ~MenuFixture() override { Viewport::set_size(Viewport::DEFAULT_SIZE); }

    PlayerData& profile() { return save->data; }
    // The profile as the save file holds it.
    PlayerData on_disk() {
        SaveManager reread;
        reread.load_game();
        return reread.data;
    }
    void frames(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += FRAME) tree.process_step(FRAME);
    }
    // A key press and release as a player makes them; true when something used the press.
    bool tap(Key k, bool echo = false) {
        InputEvent press = ui_test::key(k, true);
        press.echo = echo;
        const bool used = router.route(press);
        router.route(ui_test::key(k, false));
        return used;
    }

    TempUserDir user;
    SceneTree tree;
    UiRouter router{tree};
    SaveManager* save = nullptr;
    GameManager* game = nullptr;
};

}  // namespace zk::test
