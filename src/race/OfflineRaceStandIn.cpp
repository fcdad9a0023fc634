/*
 * Runs one offline race scene from the pending request. ready() looks up bike and track, builds
 * the world, connects the referee's signals to the bike's drive and gives the finish line its
 * referee, then hands over to restart(). Every later run goes through restart() alone, so the
 * connections are made once and reused. Missing data or a world without a track ends ready()
 * early, and restart() then does nothing.
 */
#include "race/OfflineRaceStandIn.h"

#include "camera/RaceCamera.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "data/GameData.h"
#include "progression/ProgressionManager.h"
#include "race/FinishLine.h"
#include "race/RaceManager.h"
#include "save/SaveManager.h"
#include "tracks/TrackManager.h"
#include "vehicles/Motorcycle.h"

#include <algorithm>

namespace zk {
namespace {

constexpr const char* CTX = "OfflineRace";

const char* mode_caption(const std::string& mode) {
    if (mode == "training") return "TRAINING";
    if (mode == "tutorial") return "TUTORIAL";
    return "RACE";
}

}  // namespace

void OfflineRaceStandIn::ready() {
    const GameManager* game = GameManager::instance();
    const RaceRequest request = game != nullptr ? game->current_request : RaceRequest{};
    const std::shared_ptr<const VehicleData> bike = GameData::vehicle(request.vehicle_id);
    const std::shared_ptr<const TrackData> record = GameData::track(request.track_id);
    if (!bike || !record) {
        Log::error(Log::fmt("Race cancelled: missing data (bike=%s track=%s)", request.vehicle_id.c_str(),
                            request.track_id.c_str()),
                   CTX);
        return;
    }
    const SaveManager* save = SaveManager::instance();
    // Without a save manager the bike runs on the stats of its data record, with no upgrades
    // counted.
    const VehicleStats stats = save != nullptr ? ProgressionManager::build_stats(save->data, *bike)
                                               : VehicleStats::from_data(*bike);
    // Training and the tutorial run one lap of the record; a race runs all its laps end to end.
    const bool one_lap = request.mode == "training" || request.mode == "tutorial";
    _laps = one_lap ? 1 : std::max(record->laps, 1);
    build_race_world(bike, one_lap ? record : TrackData::unrolled(record), stats, mode_caption(request.mode));
    if (track == nullptr) return;

    // Connected before restart(), because with skip_countdown the referee emits race_started
    // inside begin(), and a later connection would miss it and leave the drive off.
    race->race_started.connect(this, [this] { moto->set_drive_enabled(true); });
    race->race_finished.connect(this, [this](const RaceResult& result) {
        Log::info(Log::fmt("Finish: %s | crashes %d | coins %d", RaceResult::format_time(result.time).c_str(),
                           result.crashes, result.coins_collected),
                  CTX);
        moto->set_drive_enabled(false);
        moto->intent().clear();
    });
    // The gate stays open while the race refuses it, so a bike that missed a checkpoint can
    // still finish after going back for it.
    track->finish_line()->set_referee(
        [this](Chassis& /*chassis*/) { return race->register_finish(track_data->id, vehicle_data->id); });
    restart();
}

void OfflineRaceStandIn::restart() {
    if (track == nullptr) return;
    ++_generation;
    track->reset_checkpoints();
    race->reset();
    // reset() puts lap back to 1 but leaves laps_total alone, so it is set here.
    race->laps_total = _laps;
    moto->recover(track->spawn_transform(moto->ride_height()));
    // Must come before begin(), which may switch the drive on at once when the countdown is
    // skipped.
    moto->set_drive_enabled(false);
    camera->snap_to_target();
    race->begin(skip_countdown);
}

}  // namespace zk
