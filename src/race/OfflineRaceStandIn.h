// Stands in for the offline race until it is built: it reads the race request, builds the world
// for its bike and track, counts down and restarts on the restart action, so that `--race`
// (with `--track=` and `--bike=`) lets a developer drive any track with the keyboard. It has
// no opponents, English layer, rewards, pause menu or results screen.
#pragma once

#include "race/RaceScene.h"

namespace zk {

class OfflineRaceStandIn : public RaceScene {
public:
    OfflineRaceStandIn() : RaceScene("OfflineRace") {}

    // A new run in place: track objects re-armed, the referee reset, the bike at the spawn point
    // with driving off, then the countdown (or none with skip_countdown).
    void restart();

protected:
    void ready() override;
    void on_restart_pressed() override { restart(); }

private:
    int _laps = 1;
};

}  // namespace zk
