// What the race scene fixtures share, for a fixture with a `tree`, a `router` and a `scene` (a
// race scene built in that tree): the scene's bike, referee and track, ticks as the game loop
// runs them at 120 a second, the restart key, and the input and tick rate put back afterwards.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "race/RaceManager.h"
#include "tracks/TrackManager.h"
#include "ui/RaceHUD.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zk::test {

template <class Fixture>
class RaceSceneSteps : public ::testing::Test {
protected:
    static constexpr double TICK = 1.0 / 120.0;

    ~RaceSceneSteps() override {
        Input::singleton().release_all();
        Input::singleton().end_frame();
        Engine::set_physics_ticks_per_second(Engine::DEFAULT_PHYSICS_TICKS_PER_SECOND);
    }

    Motorcycle& bike() const { return *self().scene->moto; }
    RaceManager& race() const { return *self().scene->race; }
    TrackManager& track() const { return *self().scene->track; }
    double bike_x() const { return bike().chassis()->global_position().x; }
    std::string banner() const { return self().scene->hud->banner()->text(); }

    // One physics tick and one frame, as the game loop runs them at 120 ticks a second.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            self().tree.physics_step(TICK);
            self().tree.process_step(TICK);
        }
    }
    void run(double seconds) { tick(static_cast<int>(std::lround(seconds / TICK))); }
    void press_restart() {
        InputEvent key;
        key.type = InputEvent::Type::KEY;
        key.key = Key::R;
        for (const bool pressed : {true, false}) {
            key.pressed = pressed;
            self().router.route(key);
        }
    }

private:
    const Fixture& self() const { return static_cast<const Fixture&>(*this); }
    Fixture& self() { return static_cast<Fixture&>(*this); }
};

}  // namespace zk::test
