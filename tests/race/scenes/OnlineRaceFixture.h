// The online race in a small world of the test's own: the save, game and network singletons (the
// network on a recording transport), an input router, the built-in bikes and terrains plus one
// track, a race preparation for three players (the local one in slot 1), and short ways to tick
// the race, move the server's clock and speak as the server.
#pragma once

#include "core/GameManager.h"
#include "data/catalogue/ContentDefs.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRouter.h"
#include "multiplayer/NetworkNode.h"
#include "race/RaceManager.h"
#include "race/scenes/OnlineRace.h"
#include "race/scenes/RaceSceneSteps.h"
#include "save/SaveManager.h"
#include "support/RecordedClient.h"
#include "support/TempContent.h"
#include "support/TempUserDir.h"
#include "tracks/TrackManager.h"
#include "tracks/TrackRecords.h"
#include "ui/RaceHUD.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zk::test {

class OnlineRaceFixture : public RaceSceneSteps<OnlineRaceFixture> {
protected:
    friend class RaceSceneSteps<OnlineRaceFixture>;
    static constexpr int MY_SLOT = 1;

    OnlineRaceFixture() {
        for (const TerrainData& t : ContentDefs::terrains()) content.write_record("terrains", t.id + ".json", t);
        for (const VehicleData& v : ContentDefs::vehicles()) content.write_record("vehicles", v.id + ".json", v);
        SceneLoader::register_scene(RaceScene::MAIN_MENU, [] { return std::make_unique<Node>("MainMenu"); });
        save = tree.root()->make_child<SaveManager>();
        game = tree.root()->make_child<GameManager>();
    }
    ~OnlineRaceFixture() override { SceneLoader::unregister_scene(RaceScene::MAIN_MENU); }

    // A flat run with checkpoints every 1000 px from x = 1500.
    static std::shared_ptr<TrackData> sprint() {
        auto t = plain_track({flat(6000.0)});
        t->id = "sprint";
        t->display_name = "Sprint";
        t->checkpoint_spacing = 1000.0;
        return t;
    }
    // Three racers: Ana in slot 0 on a repainted rookie, the local Bel in slot 1, and Cas in
    // slot 2 on third_bike, a bike the catalogue lacks unless a test says otherwise.
    Json preparation(std::int64_t start_in_ms) const {
        const Json players = Json::array({
            {{"slot", 0}, {"id", 5}, {"name", "Ana"}, {"vehicle", "rookie"}, {"paint", 2}, {"suit", 1}},
            {{"slot", 1}, {"id", RecordedClient::CLIENT_ID}, {"name", "Bel"}, {"vehicle", "rookie"}, {"paint", 0}, {"suit", 0}},
            {{"slot", 2}, {"id", 9}, {"name", "Cas"}, {"vehicle", third_bike}, {"paint", 5}, {"suit", 3}},
        });
        return {{"track", "sprint"},
                {"start_server_msec", client.net->server_now_msec() + start_in_ms},
                {"countdown_ms", 3000},
                {"players", players},
                {"your_slot", MY_SLOT}};
    }
    // Connected, then the online race as the current scene for the preparation.
    void start(const std::shared_ptr<TrackData>& record, std::int64_t start_in_ms = -1000) {
        content.write_record("tracks", record->id + ".json", *record);
        GameData::reload();
        client.connect();
        game->online_info = preparation(start_in_ms);
        tree.change_scene(std::make_unique<OnlineRace>());
        tick();
        scene = dynamic_cast<OnlineRace*>(tree.current_scene());
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->moto, nullptr) << "the race world was not built";
        client.sent();
    }

    // The server's clock jumps on by `ms` (the race's clock follows it).
    void advance_server_clock(std::int64_t ms) { client.net->clock_offset_ms += ms; }
    std::int64_t race_time_now() const { return client.net->server_now_msec() - scene->start_ms; }
    void event(const std::string& kind, const Json& data) { client.from_server("cli_event", Json::array({kind, data})); }
    // The calls sent since the last look, pings left out.
    std::vector<Call> requests() {
        std::vector<Call> out;
        for (Call& c : client.sent()) {
            if (c.name != "srv_ping" && c.name != "srv_state") out.push_back(std::move(c));
        }
        return out;
    }
    // A snapshot at the current race time of the given entries.
    void snapshot(const std::vector<SnapshotEntry>& entries, std::int64_t delay_ms = 0) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(NetCodec::encode_snapshot(race_time_now() - delay_ms, entries, bytes));
        client.snapshot(bytes);
    }
    // The scene that is current now is no longer the race (the menu took over).
    bool left_for_menu() const { return tree.current_scene() != scene; }
    bool at_main_menu() const {
        const Node* current = tree.current_scene();
        return current != nullptr && current->name() == "MainMenu";
    }

    TempUserDir user;
    TempContent content;
    SceneTree tree;
    UiRouter router{tree};
    SaveManager* save = nullptr;
    GameManager* game = nullptr;
    RecordedClient client{tree, *tree.root()};
    OnlineRace* scene = nullptr;
    std::string third_bike = "no_such_bike";
};

}  // namespace zk::test
