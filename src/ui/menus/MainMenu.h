// The root of the main menu scene, the front end that every race returns to: the moving
// background, the home view (title, hero bike, home buttons, coins), the eight menu screens,
// the back stack between them, the entry animations, the race requests, the first-run offer of
// the tutorial and the return to the room after an online race. Screens never open one another:
// they raise signals and the menu decides which view comes next.
#pragma once

#include "core/RaceRequest.h"
#include "engine/core/Tween.h"
#include "engine/ui/Control.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class CoinBadge;
class HomeDecor;
class MenuScreen;
class NeonButton;
class TutorialStory;
class VBoxContainer;

class MainMenu : public Control {
public:
    static constexpr const char* HOME = "home";
    // The screen ids, in the order the screens are made and drawn.
    static constexpr const char* SCREEN_IDS[] = {"play",     "vehicles", "upgrades",    "tracks",
                                                 "settings", "level",    "multiplayer", "lobby"};
    static constexpr const char* TUTORIAL_TRACK = "practica";
    static constexpr double ENTRY_FADE = 0.22;   // s, linear
    static constexpr double ENTRY_SLIDE = 0.28;  // s, cubic ease-out
    static constexpr double ENTRY_OFFSET = 36.0;  // px from the right
    static constexpr double STAGGER_STEP = 0.05;  // s between home buttons
    static constexpr double STAGGER_FADE = 0.25;
    static constexpr Vec2 BUTTONS_AT{86.0, 196.0};  // under the title, at its left edge
    static constexpr double BUTTONS_WIDTH = 340.0;

    MainMenu();
    ~MainMenu() override;

    // Opens a screen and remembers where the player came from (the home view pushes nothing).
    void show(const std::string& id);
    // Opens a screen without touching the back stack.
    void open(const std::string& id);
    void show_home();
    // The back request of every screen: the screen before, or the home view.
    void on_back();
    // The selected bike and track from the profile with the bike's upgrade levels.
    RaceRequest make_request(const std::string& mode) const;

    const std::string& current_id() const { return _current_id; }
    const std::vector<std::string>& nav() const { return _nav; }
    // Null for an unknown id.
    MenuScreen* screen(const std::string& id) const;
    Control& home_view() const { return *_home; }
    VBoxContainer& home_buttons() const { return *_buttons; }
    HomeDecor& decor() const { return *_decor; }
    NeonButton& level_button() const { return *_level; }
    const CoinBadge& home_coins() const { return *_coins; }
    // The first-run offer while it is on screen, else null.
    TutorialStory* story() const { return _story; }

protected:
    void ready() override;

private:
    void _build_home();
    void _build_screens();
    void _connect_screens();
    void _refresh_home();
    void _start_race(const std::string& mode);
    void _start_tutorial();
    void _offer_tutorial();
    void _entry_animation(Control& view);
    void _stagger_buttons();
    // The network's part of the home view and of the start: see the source.
    void _leave_idle_connection();
    bool _back_in_room() const;
    void _join_race_start();

    std::map<std::string, MenuScreen*> _screens;
    std::vector<std::string> _nav;
    std::string _current_id = HOME;
    Control* _current = nullptr;
    Control* _home = nullptr;
    HomeDecor* _decor = nullptr;
    VBoxContainer* _buttons = nullptr;
    NeonButton* _level = nullptr;
    CoinBadge* _coins = nullptr;
    TutorialStory* _story = nullptr;
    std::shared_ptr<Tween> _entry;
    std::shared_ptr<Tween> _stagger;
};

}  // namespace zk
