/*
 * Runs a race against other players on the server's clock: `ready` builds the world and the remote
 * bikes from `info`, and each physics tick then sends the local state, places the others from
 * interpolated snapshots and now and then refreshes the standings. Network signals feed the same
 * object: snapshots fill `interp`, events move the respawn checkpoint or stop the bike, and
 * results are booked into the profile before they are shown. `_closing` is the gate they share:
 * the first way of leaving sets it, and the tick and the event and result handlers return early
 * from then on. `_connect` uses the HUD parts, the race and the track, so it has to follow a
 * successful `_start_from_info`.
 */
#include "race/scenes/OnlineRace.h"

#include "camera/RaceCamera.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SafeConvert.h"
#include "data/GameData.h"
#include "engine/core/SceneTree.h"
#include "multiplayer/NetClock.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/RemoteBike.h"
#include "progression/Customization.h"
#include "progression/ProgressionManager.h"
#include "race/RaceManager.h"
#include "save/SaveManager.h"
#include "tracks/FinishLine.h"
#include "tracks/TrackManager.h"
#include "ui/PauseMenu.h"
#include "ui/RaceHUD.h"
#include "ui/ResultsScreen.h"
#include "ui/TouchControls.h"
#include "ui/UITheme.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"

#include <algorithm>
#include <climits>

namespace zk {
namespace {

constexpr const char* CTX = "OnlineRace";
constexpr double MS_PER_S = 1000.0;
constexpr const char* DEFAULT_PLAYER_NAME = "Player";

// Asks for the int range although it returns 64 bits, so that callers can narrow the value with
// `static_cast<int>`.
std::int64_t integer(const Json& object, const char* key, std::int64_t fallback) {
    return SafeConvert::member_int(object, key, INT_MIN, INT_MAX, fallback);
}

// A value of another type counts as missing: a name sent as the number 7 gives the fallback. The
// type test has to come before `get`.
std::string text(const Json& object, const char* key, const std::string& fallback = "") {
    const Json* value = SafeConvert::member(object, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

// Only a JSON boolean true counts; a 1 or the word "true" reads as false.
bool flag(const Json& object, const char* key) {
    const Json* value = SafeConvert::member(object, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// Missing and unconvertible values both read as 0.0, so a caller cannot tell them from a real
// zero.
double number(const Json& object, const char* key) {
    const Json* value = SafeConvert::member(object, key);
    return value != nullptr ? SafeConvert::to_double(*value).value_or(0.0) : 0.0;
}

// Hands out a reference, either into `object`, which must then outlive it, or to one shared empty
// array. A loop over a missing list therefore runs zero times without a check at the caller.
const Json& entries_of(const Json& object, const char* key) {
    static const Json none = Json::array();
    const Json* list = SafeConvert::member(object, key);
    return list != nullptr && list->is_array() ? *list : none;
}

// The entry of a list whose slot is `slot`, or an empty object.
Json entry_in_slot(const Json& list, int slot) {
    for (const Json& entry : list) {
        // The first match wins if a slot is listed twice. The entry is returned as a copy, so it
        // can be kept after the list is gone.
        if (entry.is_object() && integer(entry, "slot", -1) == slot) return entry;
    }
    return Json::object();
}

RewardBreakdown breakdown_of(const Json& entry) {
    RewardBreakdown out;
    const Json* reward = SafeConvert::member(entry, "reward");
    if (reward == nullptr || !reward->is_object()) return out;
    // An amount that cannot be read becomes 0 but keeps its key, so its line stays in the
    // breakdown.
    for (const auto& [key, value] : reward->items()) out[key] = SafeConvert::to_int(value, 0, INT_MAX, 0);
    return out;
}

}  // namespace

// ---- Start ----

void OnlineRace::ready() {
    // After a failure `track` may still be null, so none of the steps below may run. `_closing`
    // keeps the tick and the handlers quiet until the deferred exit takes the scene away.
    if (!_start_from_info()) {
        _closing = true;
        exit_to_menu_when_settled();
        return;
    }
    _build_remotes();
    sender.setup(*net, *moto, start_ms);
    _connect();
    race->reset();
    // The bike was built at the origin, so this is what first puts it on the track. Its drive
    // stays off until `race_started` switches it on.
    moto->recover(track->spawn_transform(moto->ride_height()));
    moto->set_drive_enabled(false);
    camera->snap_to_target();
    // The countdown and the start follow the server's clock; the info's countdown is not read.
    race->begin_at(start_ms, [node = net] { return node->server_now_msec(); });
}

bool OnlineRace::_start_from_info() {
    net = NetworkNode::instance();
    if (const GameManager* game = GameManager::instance()) info = game->online_info;
    // Without a GameManager `info` keeps its default empty object, so missing data and a missing
    // manager fail the same test. `net` is tested for null before it is asked for its connection.
    if (!info.is_object() || info.empty() || net == nullptr || !net->is_client_connected()) {
        Log::error("Online race without data or connection; returning to the menu", CTX);
        return false;
    }
    my_slot = static_cast<int>(integer(info, "your_slot", 0));
    start_ms = integer(info, "start_server_msec", 0);
    // If the list does not hold this slot, `own` is an empty object and the vehicle id stays
    // empty; the null test on the records covers the lookup that follows.
    const Json own = entry_in_slot(entries_of(info, "players"), my_slot);
    const std::string vehicle_id = text(own, "vehicle");
    const std::string track_id = text(info, "track");
    const std::shared_ptr<const VehicleData> bike = GameData::vehicle(vehicle_id);
    const std::shared_ptr<const TrackData> record = GameData::track(track_id);
    if (!bike || !record) {
        Log::error(Log::fmt("Online race: unknown data (%s / %s)", vehicle_id.c_str(), track_id.c_str()), CTX);
        return false;
    }
    // Full segments on one lap, as the server builds the track; every bike as the catalogue has it.
    TrackData::set_active_level(TrackData::MAX_ACTIVE_LEVEL);
    // The active level must be set by now, since the track's pieces are gated by it. This call
    // returns nothing, so a `track` still null is the sign that it refused.
    build_race_world(bike, record, VehicleStats::from_data(*bike), "ONLINE");
    return track != nullptr;
}

void OnlineRace::_build_remotes() {
    for (const Json& entry : entries_of(info, "players")) {
        const int slot = static_cast<int>(integer(entry, "slot", -1));
        // A missing slot reads as -1, and such an entry gets neither a name nor a bike.
        if (slot < 0) continue;
        // Stored before the own slot is skipped, because the standings need the local player's
        // name too while no remote bike may be made for them.
        _names[slot] = text(entry, "name", DEFAULT_PLAYER_NAME);
        if (slot == my_slot) continue;
        const std::shared_ptr<const VehicleData> record =
            Customization::with_indices(GameData::vehicle(text(entry, "vehicle")), static_cast<int>(integer(entry, "paint", 0)),
                                        static_cast<int>(integer(entry, "suit", 0)));
        auto* remote = make_child<RemoteBike>(slot);
        remote->setup(slot, _names[slot], record);
        remotes[slot] = remote;
    }
    // One marker at most per remote bike, so refilling the vector each tick needs no new
    // allocation.
    _markers.reserve(remotes.size());
}

void OnlineRace::_connect() {
    pause_menu->set_online_mode();
    results->online = true;
    // The three buttons differ only in what the server is told; `_leave` does the rest for all of
    // them.
    pause_menu->quit_requested.connect(this, [this] { _leave(Exit::LEAVE_ROOM); });
    results->replay_requested.connect(this, [this] { _leave(Exit::PLAY_AGAIN); });
    results->back_requested.connect(this, [this] { _leave(Exit::BACK_TO_LOBBY); });

    // These two add to the handlers the base scene connected while building, which repair the bike
    // at the start and freeze the view at the finish.
    race->race_started.connect(this, [this] { moto->set_drive_enabled(true); });
    race->race_finished.connect(this, [this](const RaceResult&) { _on_local_finish(); });
    track->finish_line()->set_referee(
        [this](Chassis& /*chassis*/) { return race->register_finish(track_data->id, vehicle_data->id); });

    net->snapshot_received.connect(this, [this](std::span<const std::uint8_t> packet) { interp.add_packet(packet); });
    net->event_received.connect(this, [this](const std::string& kind, const Json& data) { _on_event(kind, data); });
    net->results_received.connect(this, [this](const Json& sent) { _on_results(sent); });
    net->disconnected.connect(this, [this] { _on_connection_lost(); });
}

// ---- The tick ----

void OnlineRace::physics_process(double delta) {
    // Replaces the base scene's tick: no warnings, lap marks or deadly places online.
    if (_closing || track == nullptr) return;
    sender.tick(delta);
    _sample_remotes();
    _standings_clock += delta;
    // The clock restarts from zero and drops the overshoot: with ticks of 0.1 s the update comes
    // every 0.3 s, not 0.25 s on average.
    if (_standings_clock >= STANDINGS_EVERY) {
        _standings_clock = 0.0;
        _update_standings();
    }
}

void OnlineRace::_sample_remotes() {
    // Race time, moved back by the interpolation delay. With a delay of 100 ms, a server clock at
    // `start_ms` + 5000 gives 4900, a moment for which snapshots on both sides have probably
    // arrived. During the countdown the value is negative.
    const std::int64_t render_t = net->server_now_msec() - start_ms - NetInterpolator::INTERP_DELAY_MS;
    _markers.clear();
    for (const auto& [slot, remote] : remotes) {
        const std::optional<NetInterpolator::Sample> s = interp.sample(slot, render_t);
        // The empty sample is passed on as well, so the remote bike itself handles the case of
        // having no state. A disconnected player still gets its sample applied but loses its
        // marker.
        remote->apply(s);
        if (s && (s->entry.flags & NetCodec::FLAG_DISCONNECTED) == 0) _markers.push_back(track->progress_at(s->entry.pose.pos.x));
    }
    hud->set_remote_markers(_markers);
}

void OnlineRace::_update_standings() {
    // Before any ranks have come, the HUD keeps what it shows instead of being handed an empty
    // list.
    if (interp.latest_ranks().empty()) return;
    std::vector<StandingsEntry> entries;
    for (const auto& [slot, rank] : interp.latest_ranks()) {
        const auto name = _names.find(slot);
        StandingsEntry e;
        e.name = name != _names.end() ? name->second : DEFAULT_PLAYER_NAME;
        e.position = rank;
        e.is_local = slot == my_slot;
        entries.push_back(std::move(e));
    }
    // The map yields slots in ascending order and the sort is stable, so players with equal ranks
    // stay in slot order and do not swap rows between updates.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const StandingsEntry& a, const StandingsEntry& b) { return a.position < b.position; });
    hud->set_standings(std::move(entries));
}

// ---- Respawns ----

Transform2D OnlineRace::respawn_transform(int index) {
    // The ground point the referee expects, never a deck above it: an honest respawn is no
    // teleport to the server.
    const TrackGeometry* geometry = track->geometry();
    return geometry != nullptr ? geometry->respawn_transform(index, moto->ride_height()) : Transform2D{};
}

void OnlineRace::after_respawn() {
    // `respawn` has just set the drive from `is_racing()`, which does not look at `_disqualified`,
    // so it must be cut again here.
    if (_disqualified) moto->set_drive_enabled(false);
    // Reports the same index that `respawn_checkpoint` gave for this respawn, -1 while none is
    // confirmed.
    if (net != nullptr) net->report_respawn(confirmed_checkpoint);
}

void OnlineRace::on_restart_pressed() {
    // Online the restart action does not restart the race; it only puts the own bike back at the
    // last confirmed checkpoint, and no longer once the finish is crossed.
    if (_closing || race == nullptr || !race->is_racing() || sender.finished_locally) return;
    const std::int64_t now = NetClock::now_msec();
    // A press exactly 1200 ms after the last is still refused, one at 1201 ms passes. Respawns
    // after a crash call `respawn` directly and do not touch this spacing.
    if (now - _last_manual_respawn <= MANUAL_RESPAWN_SPACING_MS) return;
    _last_manual_respawn = now;
    respawn();
}

// ---- The server's race events ----

bool OnlineRace::_is_other(const Json& data) const {
    // An event with no slot, or with one that cannot be read, counts as not from another player,
    // so no banner is shown for it.
    const Json* slot = SafeConvert::member(data, "slot");
    return slot != nullptr && SafeConvert::to_int(*slot, INT_MIN, INT_MAX, my_slot) != my_slot;
}

void OnlineRace::_on_event(const std::string& kind, const Json& data) {
    if (_closing) return;
    if (kind == "checkpoint") {
        // The maximum keeps the checkpoint from going back: index 3 followed by a late 2 leaves 3,
        // and an event without an index reads as -1 and changes nothing.
        confirmed_checkpoint = std::max(confirmed_checkpoint, static_cast<int>(integer(data, "index", -1)));
    } else if (kind == "player_finished") {
        if (_is_other(data)) {
            hud->show_banner(Log::fmt("%s finished in %d\u00B0", text(data, "name").c_str(), static_cast<int>(integer(data, "rank", 0))),
                             UITheme::ACCENT, OTHER_FINISHED_BANNER);
        }
    } else if (kind == "player_left") {
        // The same words whether the player left, dropped, ran out of time or was disqualified.
        if (_is_other(data)) {
            hud->show_banner("Player disconnected: " + text(data, "name"), UITheme::BAD, PLAYER_LEFT_BANNER);
        }
    } else if (kind == "correction") {
        _on_correction(data);
    } else if (kind == "disqualified") {
        // Cutting the drive is not enough, as a later respawn may switch it on again;
        // `after_respawn` reads this flag.
        _disqualified = true;
        moto->set_drive_enabled(false);
        hud->show_banner("Disqualified: " + text(data, "reason"), UITheme::BAD, DISQUALIFIED_BANNER);
    }
}

void OnlineRace::_on_correction(const Json& data) {
    Log::warn(Log::fmt("Server correction (%s)", text(data, "reason", "?").c_str()), CTX);
    moto->teleport(Transform2D::from(number(data, "rot"), {number(data, "x"), number(data, "y")}));
    // The teleport is a jump, so the camera is put on the bike at once.
    camera->snap_to_target();
}

void OnlineRace::_on_local_finish() {
    // Also closes the manual respawn in `on_restart_pressed`.
    sender.finished_locally = true;
    moto->set_drive_enabled(false);
    // Input held while crossing the line would otherwise stay in the intent.
    moto->intent().clear();
    hud->show_banner("FINISH! Waiting for the other players\u2026", UITheme::GOOD, OWN_FINISH_BANNER);
}

// ---- Results ----

RaceResult OnlineRace::result_from(const Json& server_results, int slot, const std::string& track_id, const std::string& vehicle_id) {
    const Json& list = entries_of(server_results, "players");
    const Json own = entry_in_slot(list, slot);
    RaceResult r;
    r.track_id = track_id;
    r.vehicle_id = vehicle_id;
    // Without a usable count the length of the list stands in, and never less than 1, so an empty
    // list still gives a race of one player.
    r.players = static_cast<int>(SafeConvert::member_int(server_results, "count", 1, INT_MAX, std::max<std::int64_t>(1, std::ssize(list))));
    if (own.empty()) {
        // The server ranked everyone it listed; a racer it did not list is behind them all.
        r.finished = false;
        r.time = 0.0;
        // With a count of 4 and 4 listed this gives 5; with a count of 6 and 4 listed it gives 6.
        r.position = std::max(r.players, static_cast<int>(list.size()) + 1);
        return r;
    }
    // This flag, not the time, tells whether the race was finished: 83450 ms becomes 83.45 s,
    // while -1 becomes -0.001 and is raised to 0.0.
    r.finished = flag(own, "finished");
    // The server sends -1 for a racer who did not finish.
    r.time = std::max(0.0, static_cast<double>(integer(own, "time_ms", 0)) / MS_PER_S);
    r.position = static_cast<int>(SafeConvert::member_int(own, "position", 1, INT_MAX, 1));
    r.coins_collected = static_cast<int>(SafeConvert::member_int(own, "coins", 0, INT_MAX, 0));
    r.crashes = static_cast<int>(SafeConvert::member_int(own, "crashes", 0, INT_MAX, 0));
    return r;
}

// Rows keep the order in which the server sent them; unlike `_update_standings`, nothing is sorted
// here.
std::vector<StandingsEntry> OnlineRace::standings_from(const Json& server_results, int slot) {
    std::vector<StandingsEntry> out;
    for (const Json& entry : entries_of(server_results, "players")) {
        StandingsEntry e;
        e.name = text(entry, "name", DEFAULT_PLAYER_NAME);
        e.position = static_cast<int>(SafeConvert::member_int(entry, "position", 1, INT_MAX, 1));
        // Not raised to zero as in `result_from`: a -1 or a missing time comes out as -0.001, so
        // readers must go by `finished`.
        e.time = static_cast<double>(integer(entry, "time_ms", -1)) / MS_PER_S;
        e.finished = flag(entry, "finished");
        e.is_local = integer(entry, "slot", -1) == slot;
        out.push_back(std::move(e));
    }
    return out;
}

void OnlineRace::_on_results(const Json& server_results) {
    // Only the first results count. A repeated message finds `results_data` filled and cannot book
    // the reward a second time.
    if (_closing || !results_data.empty()) return;
    // An unusable message is replaced by an empty player list. That keeps `results_data` non-empty
    // for the guard above and still leads to a results screen: not finished, position max(1, 0 +
    // 1) = 1 of 1.
    results_data = server_results.is_object() && !server_results.empty() ? server_results : Json::object({{"players", Json::array()}});
    RaceResult result = result_from(results_data, my_slot, track_data->id, vehicle_data->id);
    const Json own = entry_in_slot(entries_of(results_data, "players"), my_slot);
    if (SaveManager* save = SaveManager::instance()) {
        // Booked now and not when the screen opens, so leaving during the delay does not lose the
        // coins.
        result.reward_coins = ProgressionManager::apply_online_result(save->data, own, result.players);
        if (!save->commit()) Log::error("The profile could not be saved (online results); it stays marked unsaved", CTX);
    }
    pause_menu->enabled = false;
    touch->release_all();
    moto->set_drive_enabled(false);
    // `result` and `own` are locals and must be captured by value to be there when the timer
    // fires; `results_data` is a member that the guard above keeps unchanged.
    tree()->create_timer(RESULTS_DELAY)->timeout.connect(this, [this, result, own] {
        // The player may have left or the connection dropped during the wait.
        if (_closing) return;
        results->show_result(result, breakdown_of(own), standings_from(results_data, my_slot), track_data->display_name);
        results_shown.emit(result);
    });
}

// ---- Leaving ----

void OnlineRace::_on_connection_lost() {
    if (_closing) return;
    _closing = true;
    // The banner is set to 3.0 s and the exit to 2.5 s, so the message is still up when the scene
    // goes.
    hud->show_banner("Connection lost with the server", UITheme::BAD, CONNECTION_LOST_BANNER);
    moto->set_drive_enabled(false);
    // What the profile holds was saved when it was booked: nothing is left to write.
    tree()->create_timer(CONNECTION_LOSS_DELAY)->timeout.connect(this, [this] { exit_to_menu_when_settled(); });
}

void OnlineRace::_leave(Exit how) {
    if (_closing) return;
    // Set before the network calls, so a disconnect that follows from leaving does not bring up
    // the loss banner.
    _closing = true;
    // Without a connection there is nobody to tell, and the exit goes ahead all the same.
    if (net != nullptr && net->is_client_connected()) {
        if (how == Exit::LEAVE_ROOM) {
            net->leave_room();
        } else {
            net->back_to_lobby();
            // Ready at once for the next race with the same players.
            if (how == Exit::PLAY_AGAIN) net->set_ready(true);
        }
    }
    exit_to_menu_when_settled();
}

}  // namespace zk
