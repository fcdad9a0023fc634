// The game from its start scene into a race, the way `zovakrant --race` gets there: the five
// singletons, the start scene with the developer switches, then frames of the game loop at a
// fixed frame time with a scripted rider on the controls who slows down for the word's letters,
// and the word-ordering step answered by code. Header-only so that the benches can run it too.
#pragma once

#include "core/startup/Boot.h"
#include "core/startup/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/os/OS.h"
#include "ingles/LetterPickup.h"
#include "race/scenes/OfflineRace.h"
#include "support/ScriptedRider.h"
#include "support/TempUserDir.h"
#include "ui/OrderScreen.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zk::test {

class RaceRun {
public:
    static constexpr double FRAME = 1.0 / 60.0;
    // Full throttle would fly over some hill tops; this slow, the bike crests them and takes
    // their letters.
    static constexpr double LETTER_SPEED = 500.0;  // px/s
    static constexpr double LETTER_LEAD = 700.0;   // px before a letter where the rider slows
    static constexpr double LETTER_PASS = 40.0;    // px past it

    explicit RaceRun(std::vector<std::string> user_args) {
        OS::set_user_args(std::move(user_args));
        rider.speed_limit = [this](double x) { return letter_speed_limit(x); };
        GameScenes::register_all();
        GameScenes::add_singletons(tree);
        tree.change_scene(std::make_unique<Boot>(true));
    }
    ~RaceRun() {
        rider.release();
        Input::singleton().end_frame();
        OS::set_user_args({});
        Engine::set_physics_ticks_per_second(Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND);
    }
    RaceRun(const RaceRun&) = delete;
    RaceRun& operator=(const RaceRun&) = delete;

    // Null until the race scene is current and built.
    OfflineRace* scene() const {
        auto* race = dynamic_cast<OfflineRace*>(tree.current_scene());
        return race != nullptr && race->moto != nullptr ? race : nullptr;
    }
    // Frames until the race scene is current (through the scene change's fades); false when
    // it has not come within max_frames.
    bool wait_for_race(int max_frames = 300) {
        for (int i = 0; i < max_frames && scene() == nullptr; ++i) frame();
        return scene() != nullptr;
    }
    // One frame of the loop, the rider's hands first while riding, and an ordering screen that
    // has opened answered.
    void frame() {
        if (riding) {
            if (const OfflineRace* race = scene()) rider.step(*race->moto, *race->track);
        }
        if (answer_orders) answer_order();
        loop.iteration(FRAME);
        Input::singleton().end_frame();
    }

    // The open ordering screen, null when none is.
    OrderScreen* order_screen() const {
        const OfflineRace* race = scene();
        const EnglishRace* english = race != nullptr ? race->english.get() : nullptr;
        return english != nullptr ? english->order_screen() : nullptr;
    }
    // LETTER_SPEED just before and over a letter still on the track, else no limit.
    double letter_speed_limit(double x) const {
        const OfflineRace* race = scene();
        const EnglishRace* english = race != nullptr ? race->english.get() : nullptr;
        if (!seek_letters || english == nullptr) return std::numeric_limits<double>::infinity();
        for (const LetterPickup* letter : english->letters()) {
            if (letter == nullptr || letter->taken()) continue;
            const double at = letter->position().x;
            if (at > x - LETTER_PASS && at < x + LETTER_LEAD) return LETTER_SPEED;
        }
        return std::numeric_limits<double>::infinity();
    }
    // Puts the tiles in the word's order and confirms, or skips when letters are missing; false
    // when no screen is open.
    bool answer_order() {
        OrderScreen* screen = order_screen();
        if (screen == nullptr || screen->is_done()) return false;
        if (screen->is_missing()) {
            screen->cancel();
            return true;
        }
        for (const char c : screen->word()) screen->type_letter(c);
        screen->confirm();
        return true;
    }

    TempUserDir user;
    SceneTree tree;
    MainLoop loop{tree};
    ScriptedRider rider;
    bool riding = true;
    bool answer_orders = true;
    bool seek_letters = true;
};

}  // namespace zk::test
