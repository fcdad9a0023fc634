// The single-player race: the world for the requested bike and track in one of three modes
// (race against seven virtual opponents, training and the tutorial, both alone on one lap),
// its start and restart in place, and the finish flow that ranks, rewards, saves and shows
// the results.
#pragma once

#include "core/RaceRequest.h"
#include "engine/core/NodeRef.h"
#include "ingles/EnglishRace.h"
#include "race/OfflineOutcome.h"
#include "race/scenes/RaceScene.h"

#include <functional>
#include <string_view>

namespace zk {

class TutorialGuide;

class OfflineRace : public RaceScene {
public:
    static constexpr double RESULTS_DELAY = 1.4;  // s from the finish to the word step
    static constexpr double BANNER_GAP = 8.0;     // px between stacked overlays
    static constexpr const char* LEVEL_OPTION = "--level=";

    OfflineRace() : RaceScene("OfflineRace") {}

    // A new run in place; drops the pending respawn and finish flow of the run before.
    void restart();

    // The level gate for the track: a developer's `--level=` (any text, read leniently and
    // clamped to 0..4) in debug builds, else the player's English level.
    static int track_level();
    static int level_from_text(std::string_view text);

    // The request this race was built from, and the outcome of its last finish.
    RaceRequest request;
    OfflineOutcome last_outcome;
    // The English layer ("English") of every offline race, and the coach ("Tutorial") of the
    // tutorial and the practice track; null when not built.
    NodeRef<EnglishRace> english;
    NodeRef<TutorialGuide> tutorial;

    // Every finish flow that ran through to the results, with the result shown there.
    Signal<const RaceResult&> results_shown;

protected:
    void ready() override;
    void exit_tree() override;
    void on_restart_pressed() override;
    void on_nitro_collected(int index) override;

private:
    bool _is_training() const;
    void _connect();
    void _on_finish(RaceResult result);
    void _after_results_delay(RaceResult result);
    void _build_english(bool with_tutorial);
    // The centre column's banners below the overlays above them: the coach, then the trick
    // banner, then the HUD's banner below it and below the word panel.
    void _stack_banners();
    void _show_results(RaceResult result, EnglishRace::OrderAnswer answer);
    // The word-ordering step: asks the player to order the word and answers later, after the
    // screen closes; `rewards` false answers nothing but zeros.
    void _ask_word_order(bool rewards, std::function<void(EnglishRace::OrderAnswer)> answer);
    bool _letters_missing() const;
    void _commit(const char* moment);
};

}  // namespace zk
