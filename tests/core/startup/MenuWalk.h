// A player's walk through the menus from the start of the game, driven only by input events
// (keys, the joypad and the pointer) through the real GL backend in a window of one size, with a
// picture of each step. Set ZK_KEEP_RENDER_DIR to a folder to keep every picture.
#pragma once

#include "RaceRun.h"

#include "core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiRouter.h"
#include "save/SaveManager.h"
#include "support/ShotWindow.h"
#include "ui/menus/MainMenu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zk::test {

inline constexpr double SETTLE = 0.6;  // s for the entry animations and slides to end

struct ScreenSize {
    int w;
    int h;
    const char* name;
};

inline constexpr ScreenSize SIZES[] = {{1280, 720, "720"}, {2340, 1080, "phone"}};

// The game from its start in a window of one size, with a router that takes the walk's input.
class MenuWalk {
public:
    MenuWalk(const ScreenSize& size, std::vector<std::string> args) : _window(size.w, size.h, size.name) {
        if (!_window.ok()) return;
        run = std::make_unique<RaceRun>(std::move(args));
        run->riding = false;
        router = std::make_unique<UiRouter>(run->tree);
    }
    ~MenuWalk() {
        router.reset();
        run.reset();
    }

    bool ok() const { return run != nullptr; }
    SaveManager& save() const { return *SaveManager::instance(); }

    // The main menu once it is current and faded in; null when it has not come.
    MainMenu* menu() {
        for (int i = 0; i < 400; ++i) {
            auto* m = dynamic_cast<MainMenu*>(run->tree.current_scene());
            if (m != nullptr && !SceneManager::instance()->is_changing()) return m;
            run->frame();
        }
        return nullptr;
    }
    void settle(double seconds = SETTLE) {
        for (double t = 0.0; t < seconds; t += RaceRun::FRAME) run->frame();
    }

    void tap(Key k) {
        router->route(ui_test::key(k, true));
        router->route(ui_test::key(k, false));
        settle(0.1);
    }
    void press_pad(JoyButton b) {
        router->route(ui_test::joy_button(b, true));
        router->route(ui_test::joy_button(b, false));
        settle(0.1);
    }
    // A click in the middle of the control, where the player sees it.
    void click(const Control& c) {
        const Vec2 at = c.screen_rect().center();
        router->route(ui_test::mouse_button(at, true));
        router->route(ui_test::mouse_button(at, false));
        settle(0.1);
    }
    // Clicks the control of that name below `in`; false when there is none.
    bool click_named(const Node& in, const char* name) {
        const auto* found = dynamic_cast<const Control*>(in.find_child(name, true));
        if (found == nullptr) return false;
        click(*found);
        return true;
    }

    // Typed into the focused field as a keyboard does it: select all, then the text.
    void type(const std::string& text) {
        router->route(ui_test::key(Key::A, true, false, true));
        router->route(ui_test::key(Key::A, false, false, true));
        router->route(ui_test::text_input(text));
        settle(0.1);
    }
    // Frames at the pace of real time, for what comes over the network, until done() or the
    // seconds have passed; false then.
    bool wait_for(const std::function<bool()>& done, double seconds) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            const auto frame_end = Clock::now() + std::chrono::duration<double>(RaceRun::FRAME);
            run->frame();
            std::this_thread::sleep_until(frame_end);
        }
        return true;
    }

    void shoot(const std::string& what) { _window.shoot(run->tree, what); }

    std::unique_ptr<RaceRun> run;
    std::unique_ptr<UiRouter> router;

private:
    ShotWindow _window;
};

// Every button of a visible page lies on the screen and no two cover each other; a scrolling
// list's rows are only seen through it.
inline void expect_laid_out(const Control& page, Vec2 screen) {
    std::vector<const Control*> buttons;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        for (const auto& child : n.children()) {
            const auto* c = dynamic_cast<const Control*>(child.get());
            if (c == nullptr || !c->is_visible()) continue;
            if (dynamic_cast<const Button*>(c) != nullptr) buttons.push_back(c);
            if (dynamic_cast<const ScrollArea*>(c) == nullptr) walk(*c);
        }
    };
    walk(page);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Rect2 r = buttons[i]->screen_rect();
        EXPECT_TRUE(r.position.x >= 0.0 && r.position.y >= 0.0 && r.end().x <= screen.x && r.end().y <= screen.y)
            << buttons[i]->path() << " off the screen";
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            EXPECT_FALSE(r.intersects(buttons[j]->screen_rect())) << buttons[i]->path() << " and " << buttons[j]->path();
        }
    }
}

}  // namespace zk::test
