/*
 * Builds an offline race from the current request, then runs it again in place through restart().
 * A finish is rewarded and saved at once; after a delay the player is asked to order the word, and
 * the answer leads to the results. Both the delay and the answer come back later, so each carries
 * the value _generation had when it was set up and does nothing once restart() has raised it. The
 * active track level is static state, set on entry and put back in exit_tree().
 */
#include "race/scenes/OfflineRace.h"

#include "camera/RaceCamera.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SafeConvert.h"
#include "data/GameData.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "ingles/EnglishData.h"
#include "ingles/EnglishRace.h"
#include "ingles/TutorialGuide.h"
#include "progression/ProgressionManager.h"
#include "race/RaceManager.h"
#include "save/SaveManager.h"
#include "tracks/FinishLine.h"
#include "tracks/TrackManager.h"
#include "ui/NeonPanel.h"
#include "ui/PauseMenu.h"
#include "ui/RaceHUD.h"
#include "ui/ResultsScreen.h"
#include "ui/TouchControls.h"
#include "ui/WordHUD.h"
#include "vehicles/Motorcycle.h"

#include <algorithm>
#include <cctype>

namespace zk {
namespace {

constexpr const char* CTX = "OfflineRace";

// Any unknown mode counts as a race, here as in _is_training().
const char* mode_caption(const std::string& mode) {
    if (mode == "training") return "TRAINING";
    if (mode == "tutorial") return "TUTORIAL";
    return "RACE";
}

SaveManager* save_manager() { return SaveManager::instance(); }

}  // namespace

// ---- Level gate ----

int OfflineRace::level_from_text(std::string_view text) {
    // The leading integer, as a developer would mean it: "3", "+2", "-3", "2b"; anything else is 0.
    std::size_t end = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
    // Only the sign and digits are passed on, so "2b" is read as "2". The clamp works on 64 bits
    // before the cast, so a huge number ends at the maximum instead of wrapping, and "-3" becomes
    // 0.
    const std::int64_t value = SafeConvert::int_from_text(text.substr(0, end));
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, TrackData::MAX_ACTIVE_LEVEL));
}

int OfflineRace::track_level() {
    if (OS::is_debug_build()) {
        for (const std::string& arg : OS::user_args()) {
            if (arg.starts_with(LEVEL_OPTION)) return level_from_text(std::string_view(arg).substr(std::string_view(LEVEL_OPTION).size()));
        }
    }
    return std::max(EnglishData::level_index(EnglishData::level()), 0);
}

// ---- Entering and leaving ----

void OfflineRace::ready() {
    if (const GameManager* game = GameManager::instance()) request = game->current_request;
    const std::shared_ptr<const VehicleData> bike = GameData::vehicle(request.vehicle_id);
    const std::shared_ptr<const TrackData> record = GameData::track(request.track_id);
    if (!bike || !record) {
        Log::error(Log::fmt("Race cancelled: missing data (bike=%s track=%s)", request.vehicle_id.c_str(),
                            request.track_id.c_str()),
                   CTX);
        // Nothing was built: back to the menu.
        exit_to_menu_when_settled();
        return;
    }
    SaveManager* save = save_manager();
    const VehicleStats stats =
        save != nullptr ? ProgressionManager::build_stats(save->data, *bike) : VehicleStats::from_data(*bike);
    // Set before the track is unrolled and the world built. The value outlives this scene unless
    // exit_tree() resets it.
    TrackData::set_active_level(track_level());
    build_race_world(bike, _is_training() ? record : TrackData::unrolled(record), stats, mode_caption(request.mode));
    if (track == nullptr) return;

    const bool with_tutorial = request.mode == "tutorial" || record->id == "practica";
    _build_english(with_tutorial);
    // Marked done on entry, so a tutorial left halfway counts as well.
    if (with_tutorial && save != nullptr) {
        save->data.settings.tutorial_done = true;
        _commit("tutorial");
    }
    // The handlers come before restart(), because race->begin() leads to race_started, which is
    // what gives the player the controls.
    _connect();
    restart();
}

void OfflineRace::exit_tree() {
    TrackData::set_active_level(TrackData::MAX_ACTIVE_LEVEL);
    RaceScene::exit_tree();
}

void OfflineRace::_build_english(bool with_tutorial) {
    // After the bike, so that the layer steps after it in every tick.
    EnglishRace* layer = make_child<EnglishRace>("English");
    layer->setup({.track = track, .track_data = track_data, .moto = moto, .race = race});
    layer->hud->set_touch_layout(touch_interface());
    layer->hud->word_panel()->resized.connect(this, [this] { _stack_banners(); });
    english = layer;
    if (with_tutorial) {
        // Before the finish flow is connected, so the coach sees a finish first.
        auto* guide = make_child<TutorialGuide>("Tutorial");
        guide->setup(race, moto, layer, touch_interface());
        guide->panel()->resized.connect(this, [this] { _stack_banners(); });
        tutorial = guide;
    }
    _stack_banners();
}

// Runs again whenever the word panel or the coach's panel changes size. The order matters: the
// trick banner is placed first, since the HUD's banner is measured from its bottom. With a gap of
// 8, a coach ending at 120 puts the trick banner at 128; if that ends at 168 and nothing else
// reaches lower, the HUD's banner goes to 176.
void OfflineRace::_stack_banners() {
    const EnglishRace* layer = english.get();
    if (layer == nullptr || layer->hud == nullptr || hud == nullptr) return;
    WordHUD& words = *layer->hud;
    double trick_top = WordHUD::BANNER_TOP;
    if (const TutorialGuide* guide = tutorial.get()) {
        trick_top = std::max(trick_top, guide->panel()->screen_rect().end().y + BANNER_GAP);
    }
    words.set_banner_top(trick_top);
    const double word_bottom = words.word_panel()->screen_rect().end().y;
    hud->set_banner_top(std::max({RaceHUD::BANNER_TOP, words.banner_bottom(), word_bottom}) + BANNER_GAP);
}

// Goes by the mode alone: a race on "practica" gets the coach but is still paid and counted as a
// race.
bool OfflineRace::_is_training() const { return request.mode == "training" || request.mode == "tutorial"; }

void OfflineRace::_connect() {
    race->race_started.connect(this, [this] { moto->set_drive_enabled(true); });
    race->race_finished.connect(this, [this](const RaceResult& result) { _on_finish(result); });
    // The gate stays open while the race refuses it, so a bike that missed a checkpoint can
    // still finish after going back for it.
    track->finish_line()->set_referee(
        [this](Chassis& /*chassis*/) { return race->register_finish(track_data->id, vehicle_data->id); });
    pause_menu->restart_requested.connect(this, [this] { restart(); });
    pause_menu->quit_requested.connect(this, [this] { exit_to_menu(); });
    results->replay_requested.connect(this, [this] { restart(); });
    results->back_requested.connect(this, [this] { exit_to_menu(); });
}

// ---- Start ----

void OfflineRace::restart() {
    if (track == nullptr) return;
    // Cuts off the previous run's finish flow: a timer set in generation 3 finds 4 here and shows
    // nothing.
    ++_generation;
    results->hide_screen();
    pause_menu->enabled = true;
    track->reset_checkpoints();
    // A new word with its letters placed, tricks and nitro cleared, an open ordering screen
    // cancelled (its answer is dropped: the generation has moved on).
    if (EnglishRace* layer = english.get()) layer->begin();
    race->reset();
    // A track with 0 laps still runs one.
    race->laps_total = _is_training() ? 1 : std::max(track_data->laps, 1);
    // The bike is moved before the camera snaps, so that the camera lands on the spawn point and
    // not where the last run ended.
    moto->recover(track->spawn_transform(moto->ride_height()));
    // Has to precede begin(): race_started switches the drive on, and disabling it afterwards
    // could leave the bike dead when the countdown is skipped.
    moto->set_drive_enabled(false);
    camera->snap_to_target();
    race->begin(skip_countdown);
}

void OfflineRace::on_restart_pressed() {
    // Ignored while the word is being ordered; the pause menu and the results screen call
    // restart() directly and do not pass this check.
    if (const EnglishRace* layer = english.get(); layer != nullptr && layer->order_open()) return;
    restart();
}

void OfflineRace::on_nitro_collected(int /*index*/) {
    if (EnglishRace* layer = english.get()) layer->add_nitro(EnglishRace::NITRO_PICKUP_SECONDS);
}

// ---- Finish ----

void OfflineRace::_on_finish(RaceResult result) {
    Log::info(Log::fmt("Finish: %s | crashes %d | coins %d", RaceResult::format_time(result.time).c_str(),
                       result.crashes, result.coins_collected),
              CTX);
    moto->set_drive_enabled(false);
    moto->intent().clear();

    SaveManager* save = save_manager();
    const int cc = save != nullptr ? ProgressionManager::effective_cc(save->data, *vehicle_data) : vehicle_data->displacement_cc;
    // Worked out before the profile is touched, as apply_race_result() takes its breakdown. Saving
    // here and not after the delay keeps the reward if the player leaves before the results.
    last_outcome = OfflineOutcome::at_finish(*track_data, result, cc, _is_training(), _letters_missing());
    if (save != nullptr) {
        ProgressionManager::apply_race_result(save->data, *track_data, result, last_outcome.breakdown, _is_training());
        _commit("finish");
    }

    const int generation = _generation;
    tree()->create_timer(RESULTS_DELAY)->timeout.connect(this, [this, generation, result] {
        if (generation == _generation) _after_results_delay(result);
    });
}

void OfflineRace::_after_results_delay(RaceResult result) {
    // No pausing from the word step through the results; restart() turns it back on.
    pause_menu->enabled = false;
    touch->release_all();
    // Checked a second time when the answer arrives, since a restart may happen while the player
    // is still ordering.
    const int generation = _generation;
    _ask_word_order(!_is_training() && !last_outcome.lost, [this, generation, result](EnglishRace::OrderAnswer answer) {
        if (generation == _generation) _show_results(result, answer);
    });
}

void OfflineRace::_show_results(RaceResult result, EnglishRace::OrderAnswer answer) {
    SaveManager* save = save_manager();
    // Without a save manager a throwaway profile stands in, so the results can still be shown but
    // nothing is kept.
    PlayerData fallback;
    PlayerData& profile = save != nullptr ? save->data : fallback;
    // Comes before show_result(), which reads the outcome this call may change. The bonus is tried
    // even without a save manager; only the commit is skipped.
    if (last_outcome.add_word_bonus(profile, result, answer.word, answer.tricks) && save != nullptr) {
        _commit("word bonus");
    }
    touch->release_all();
    results->show_result(result, last_outcome.breakdown, last_outcome.standings(profile.player_name, result.time),
                         track_data->display_name);
    results_shown.emit(result);
}

void OfflineRace::_ask_word_order(bool rewards, std::function<void(EnglishRace::OrderAnswer)> answer) {
    if (EnglishRace* layer = english.get()) {
        layer->ask_order(rewards, std::move(answer));
        return;
    }
    // Without the layer there is nothing to order or earn: zeros, on the next frame as the
    // screen's answer would come.
    call_deferred([answer = std::move(answer)] { answer(EnglishRace::OrderAnswer{}); });
}

// Without the English layer no letter counts as missing.
bool OfflineRace::_letters_missing() const {
    const EnglishRace* layer = english.get();
    return layer != nullptr && !layer->all_collected();
}

// A failed save is only logged, so the finish flow goes on to the results either way.
void OfflineRace::_commit(const char* moment) {
    SaveManager* save = save_manager();
    if (save != nullptr && !save->commit()) {
        Log::error(Log::fmt("The profile could not be saved (%s); it stays marked unsaved", moment), CTX);
    }
}

}  // namespace zk
