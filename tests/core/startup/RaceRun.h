// The game from its start scene into a race, the way `zovakrant --race` gets there: the five
// singletons, the start scene with the developer switches, then frames of the game loop at a
// fixed frame time with a scripted rider on the controls. Header-only so that the benches can
// run it too.
#pragma once

#include "core/startup/Boot.h"
#include "core/startup/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/os/OS.h"
#include "race/scenes/OfflineRace.h"
#include "support/ScriptedRider.h"
#include "support/TempUserDir.h"

#include <memory>
#include <string>
#include <vector>

namespace zk::test {

class RaceRun {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    explicit RaceRun(std::vector<std::string> user_args) {
        OS::set_user_args(std::move(user_args));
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
    // One frame of the loop, the rider's hands first while riding.
    void frame() {
        if (riding) {
            if (const OfflineRace* race = scene()) rider.step(*race->moto, *race->track);
        }
        loop.iteration(FRAME);
        Input::singleton().end_frame();
    }

    TempUserDir user;
    SceneTree tree;
    MainLoop loop{tree};
    ScriptedRider rider;
    bool riding = true;
};

}  // namespace zk::test
