// The autopilot alone on the controls, through the game's own route (`--race --track=ID --bot`)
// with the time raised: it must bring the bike to the finish of every catalogue track, with the
// track built in full (level 4) and at its easiest (level 0). One case per track and level, so
// that they run side by side; the whole catalogue takes about 10 s of one core.
#include "RaceRun.h"

#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "race/RaceManager.h"
#include "tracks/TrackManager.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double TIME_SCALE = 4.0;   // 8 ticks of 120 Hz in each 60 Hz frame: none dropped
constexpr double RACE_LIMIT = 400.0;  // s of game time from the start to the finish
// The grippy mid-range bike: the starting bike cannot take the steepest climbs of the later
// tracks, built in full, from the little run-up they leave.
constexpr const char* BIKE = "ranger";

struct Case {
    const char* track;
    int level;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.track << " at level " << c.level; }

class AutopilotEndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(AutopilotEndToEnd, FinishesTheTrack) {
    const Case c = GetParam();
    test::RaceRun run({"--race", std::string("--track=") + c.track, "--bot", "--level=" + std::to_string(c.level),
                       "--timescale=" + std::to_string(TIME_SCALE), std::string("--bike=") + BIKE});
    run.riding = false;  // the autopilot alone
    ASSERT_TRUE(run.wait_for_race());
    EXPECT_EQ(Engine::time_scale(), TIME_SCALE);
    const OfflineRace* scene = run.scene();
    ASSERT_NE(scene, nullptr);
    const RaceManager* race = scene->race;
    ASSERT_NE(race, nullptr);
    double game_time = 0.0;
    while (race->state != RaceManager::State::FINISHED && game_time < RACE_LIMIT) {
        run.frame();
        game_time += test::RaceRun::FRAME * TIME_SCALE;
    }
    EXPECT_EQ(race->state, RaceManager::State::FINISHED)
        << "not at the finish after " << RACE_LIMIT << " s; the bike stopped at x="
        << scene->moto->chassis()->global_position().x << " of " << scene->track->finish_x();
}

constexpr const char* TRACKS[] = {"practica",    "valle_rojo",   "sunset_beach", "savanna_run",    "frozen_peaks",
                                  "sakura_peaks", "volcano_rush", "sky_islands",  "crystal_caverns", "haunted_hollow"};

std::vector<Case> every_track_at_both_levels() {
    std::vector<Case> cases;
    for (const char* id : TRACKS) {
        for (const int level : {4, 0}) cases.push_back({id, level});
    }
    return cases;
}

TEST(AutopilotTracks, TheTableHoldsEveryCatalogueTrack) {
    for (const auto& track : GameData::track_list()) {
        EXPECT_NE(std::find(std::begin(TRACKS), std::end(TRACKS), track->id), std::end(TRACKS))
            << track->id << " is not ridden by the autopilot's cases";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AutopilotEndToEnd, ::testing::ValuesIn(every_track_at_both_levels()),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.track) + "_level" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace zk
