// The offline race in a small world of the test's own: the game manager, an input router, the
// built-in bikes and terrains plus one track, and short ways to tick it and place the bike.
#pragma once

#include "core/GameManager.h"
#include "data/catalogue/ContentDefs.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "race/RaceManager.h"
#include "race/scenes/OfflineRace.h"
#include "race/scenes/RaceSceneSteps.h"
#include "support/TempContent.h"
#include "tracks/Checkpoint.h"
#include "tracks/TrackManager.h"
#include "ui/RaceHUD.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zk::test {

// The offline race in a tree with the game manager, an input router and content of
// the test's own: the built-in bikes and terrains plus one track.
class OfflineRaceFixture : public RaceSceneSteps<OfflineRaceFixture> {
protected:
    friend class RaceSceneSteps<OfflineRaceFixture>;

    OfflineRaceFixture() {
        for (const TerrainData& t : ContentDefs::terrains()) content.write_record("terrains", t.id + ".json", t);
        for (const VehicleData& v : ContentDefs::vehicles()) content.write_record("vehicles", v.id + ".json", v);
        game = tree.root()->make_child<GameManager>();
    }
    void start(const std::shared_ptr<TrackData>& record, const std::string& mode = "race") {
        content.write_record("tracks", record->id + ".json", *record);
        GameData::reload();
        game->current_request.track_id = record->id;
        game->current_request.mode = mode;
        scene = tree.root()->make_child<OfflineRace>();
        ASSERT_NE(scene->moto, nullptr);
        bike().crashed.connect([this](std::string_view reason) { crashes.emplace_back(reason); });
        bike().respawned.connect([this] { ++respawns; });
        respawns = 0;
    }

    void run_countdown() {
        run(RaceManager::COUNTDOWN_SECONDS);
        ASSERT_TRUE(race().is_racing());
    }
    // The bike standing on the ground at x, checked by the scene and the triggers next tick.
    void put_on_ground(double x) {
        bike().teleport(track().ground_transform_at(x, bike().ride_height()));
        tick();
    }
    void put_at(Vec2 chassis) {
        bike().teleport(Transform2D::from(0.0, chassis));
        tick();
    }
    double checkpoint_x(int index) const { return track().checkpoints()[static_cast<std::size_t>(index)]->position().x; }

    test::TempContent content;
    SceneTree tree;
    UiRouter router{tree};
    GameManager* game = nullptr;
    OfflineRace* scene = nullptr;
    std::vector<std::string> crashes;
    int respawns = 0;
};

}  // namespace zk::test
