// The overlay that ends a race: a dimmed screen with one panel that shows the outcome, the
// standings, the time, the record and the reward breakdown, and the buttons to play again or
// leave. The race scenes fill and show it and decide what its buttons do; it never hides
// itself. It works while the game is paused.
#pragma once

#include "core/RaceResult.h"
#include "core/RewardBreakdown.h"
#include "engine/core/Tween.h"
#include "race/StandingsEntry.h"
#include "ui/OverlayLayer.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class Control;
class Label;
class NeonButton;
class NeonPanel;
class ScrollArea;

class ResultsScreen : public OverlayLayer {
public:
    static constexpr int LAYER = 70;
    static constexpr double FADE_TIME = 0.2;          // s, the panel's fade-in
    static constexpr double POP_TIME = 0.3;           // s, the panel's growth to full size
    static constexpr double SCROLL_RESERVE = 240.0;   // px of window height kept for the total and the buttons
    static constexpr double MIN_SCROLL_HEIGHT = 120.0;

    ResultsScreen();

    // The leave button reads "BACK TO LOBBY" instead of "MENU"; set by the online race.
    bool online = false;

    void hide_screen();
    // Rebuilds the contents and the buttons from the race's outcome and shows the overlay, with
    // the keyboard focus on "PLAY AGAIN".
    void show_result(const RaceResult& result, const RewardBreakdown& breakdown,
                     const std::vector<StandingsEntry>& standings, const std::string& track_name);
    bool is_showing() const;

    Signal<> replay_requested;
    Signal<> back_requested;

private:
    void _fill_content(const RaceResult& result, const RewardBreakdown& breakdown,
                       const std::vector<StandingsEntry>& standings, const std::string& track_name);
    void _fill_buttons();
    // Long standings scroll while the buttons stay on screen.
    void _fit_scroll();

    NeonPanel* _panel = nullptr;
    ScrollArea* _scroll = nullptr;
    Control* _scroll_body = nullptr;  // what scrolls: the content column inside small margins
    Control* _content = nullptr;
    Label* _total = nullptr;  // below what scrolls: the sum stays in sight however long the list
    Control* _buttons = nullptr;
    NeonButton* _play_again = nullptr;
    std::shared_ptr<Tween> _pop;
};

}  // namespace zk
