/*
 * Builds the button column once and afterwards only switches the veil, whose visibility is the
 * sole record of open or closed. The pause action and the back button go through _toggle, while
 * the app's pause goes straight to open and so cannot close a menu that is already up. Each way of
 * closing runs through resume; RESTART and QUIT call it before they emit their own request.
 */
#include "ui/PauseMenu.h"

#include "core/InputConfig.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputMap.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/NeonButton.h"
#include "ui/PopIn.h"
#include "ui/ScreenVeil.h"
#include "ui/UITheme.h"

namespace zk {
namespace {

constexpr int TITLE_SIZE = 72;
constexpr double BUTTON_WIDTH = 340.0;
constexpr double COLUMN_GAP = 16.0;

}  // namespace

PauseMenu::PauseMenu() : OverlayLayer("PauseMenu", LAYER) {
    auto* column = centre().make_child<VBoxContainer>("Column");
    column->set_separation(COLUMN_GAP);
    _column = column;
    column->adopt(UITheme::title("PAUSED", TITLE_SIZE, UITheme::ACCENT, HorizontalAlignment::CENTER));
    column->adopt(UITheme::spacer(12.0));
    _resume = column->adopt(UITheme::button("RESUME", [this] { resume(); }, true));
    _restart = column->adopt(UITheme::button("RESTART", [this] {
        resume();
        restart_requested.emit();
    }));
    _quit = column->adopt(UITheme::button("QUIT", [this] {
        resume();
        quit_requested.emit();
    }));
    _resume->set_name("Resume");
    _restart->set_name("Restart");
    _quit->set_name("Quit");
    for (NeonButton* b : {_resume, _restart, _quit}) b->set_custom_minimum_size({BUTTON_WIDTH, UITheme::BUTTON_HEIGHT});
    // The layout decides the column's size, so the pivot is set anew at each resize to keep
    // scaling about the middle.
    column->resized.connect(column, [column] { column->set_pivot(column->size() * 0.5); });
}

void PauseMenu::enter_tree() {
    OverlayLayer::enter_tree();
    SceneTree* t = tree();
    // Unhandled only: a key that a focused control uses is not a pause.
    if (UiRouter* router = UiRouter::of(*t)) {
        _pause_key = router->on_unhandled_input(this, [this](const InputEvent& e) {
            if (!InputMap::singleton().is_action_press(e, InputConfig::PAUSE)) return false;
            _toggle();
            return true;  // handled even while disabled, so the pause key never reaches the race
        });
    }
    _app_paused = t->app_paused.connect(this, [this] { open(); });
    _back_button = t->back_requested.connect(this, [this] { _toggle(); });
}

// Drops what enter_tree connected, so entering a tree again does not leave two handlers for one
// key.
void PauseMenu::exit_tree() {
    _pause_key.disconnect();
    _app_paused.disconnect();
    _back_button.disconnect();
    OverlayLayer::exit_tree();
}

bool PauseMenu::is_open() const { return veil().is_visible(); }

void PauseMenu::open() {
    if (!enabled || is_open()) return;
    veil().show();
    if (_pop) _pop->kill();
    _pop = PopIn::play(*_column, FADE_TIME, POP_TIME);
    if (freeze_game && is_inside_tree()) tree()->set_paused(true);
    _resume->grab_focus();
}

void PauseMenu::resume() {
    // enabled is not tested here: a menu disabled while open can still be closed.
    if (!is_open()) return;
    veil().hide();
    if (freeze_game && is_inside_tree()) tree()->set_paused(false);
    resumed.emit();
}

void PauseMenu::set_online_mode() {
    // Call this while the menu is closed, because resume reads freeze_game again to decide whether
    // to unpause.
    freeze_game = false;
    _restart->hide();
    _quit->set_text("LEAVE RACE");
}

void PauseMenu::_toggle() {
    if (is_open()) {
        resume();
    } else {
        open();
    }
}

}  // namespace zk
