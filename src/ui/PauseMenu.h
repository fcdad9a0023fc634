// The race's pause overlay: a dimmed screen with "PAUSED" and the buttons RESUME, RESTART and
// QUIT. Offline it freezes the game while open; in online mode the race runs on beneath it and
// only resuming or leaving is offered. It opens from the pause action, from the system back
// button and when the app goes to the background, and it works while the game is paused.
#pragma once

#include "engine/core/Connection.h"
#include "engine/core/Tween.h"
#include "ui/OverlayLayer.h"

#include <memory>

namespace zk {

class Control;
class NeonButton;

class PauseMenu : public OverlayLayer {
public:
    static constexpr int LAYER = 80;
    static constexpr double FADE_TIME = 0.18;  // s, the column's fade-in
    static constexpr double POP_TIME = 0.26;   // s, the column's growth to full size

    PauseMenu();

    // While false the menu cannot open (after the finish, during the results).
    bool enabled = true;
    // The menu pauses the game while open; off in online mode.
    bool freeze_game = true;

    // Shows the menu and, with freeze_game, pauses the game; nothing when disabled or open.
    void open();
    // Hides the menu, unpauses the game it paused and emits resumed; nothing when closed.
    void resume();
    // Online: nothing is frozen, no RESTART, and QUIT reads "LEAVE RACE".
    void set_online_mode();
    bool is_open() const;

    // Every closing, before any restart or quit request and with the game already running.
    Signal<> resumed;
    Signal<> restart_requested;
    Signal<> quit_requested;

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    void _toggle();

    Control* _column = nullptr;
    NeonButton* _resume = nullptr;
    NeonButton* _restart = nullptr;
    NeonButton* _quit = nullptr;
    std::shared_ptr<Tween> _pop;
    Connection _pause_key;
    Connection _app_paused;
    Connection _back_button;
};

}  // namespace zk
