/*
 * Runs the front end as a set of sibling views, the home view and eight screens, with one on show
 * at a time. ready() builds the home view, then the screens, and wires their signals before it
 * shows anything, because opening a view relies on all of them. Navigation rests on three values
 * that change together: the view on show, its id and the stack of ids to go back to. show() pushes
 * and then calls open(), which swaps the views, while on_back() pops and ends at show_home() once
 * the stack is empty. Profile commits flow back through _refresh_home(), and races leave as a
 * RaceRequest handed to the GameManager.
 */
#include "ui/menus/MainMenu.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "data/GameData.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/os/OS.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/ui/VBoxContainer.h"
#include "ingles/EnglishData.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NetworkNode.h"
#include "progression/Customization.h"
#include "progression/ProgressionManager.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/UITheme.h"
#include "ui/menus/CoinBadge.h"
#include "ui/menus/HomeDecor.h"
#include "ui/menus/MenuBackground.h"
#include "ui/menus/LevelScreen.h"
#include "ui/menus/LobbyScreen.h"
#include "ui/menus/MultiplayerScreen.h"
#include "ui/menus/PlayScreen.h"
#include "ui/menus/SettingsScreen.h"
#include "ui/menus/TrackScreen.h"
#include "ui/menus/TutorialStory.h"
#include "ui/menus/UpgradeScreen.h"
#include "ui/menus/VehicleScreen.h"

#include <functional>
#include <memory>
#include <string_view>

namespace zk {
namespace {

constexpr const char* CTX = "MainMenu";
constexpr int STORY_LAYER = 10;
constexpr double BUTTON_GAP = 8.0;
constexpr double COINS_MARGIN = 30.0;

// The home buttons from the largest to the smallest.
struct HomeButton {
    const char* caption;
    const char* screen;  // null for QUIT
    bool accent;
    int font_px;
    double height;
};
// The array order is the order on screen. A null screen id marks the button that quits, and
// _build_home() finds the level button by its caption, so a new caption there must be changed in
// both places.
constexpr HomeButton HOME_BUTTONS[] = {
    {"PLAY", "play", true, 42, 80.0},
    {"MULTIPLAYER", "multiplayer", false, 28, 60.0},
    {"GARAGE", "vehicles", false, 28, 60.0},
    {"TRACKS", "tracks", false, 28, 60.0},
    {"LEVEL", "level", false, 28, 60.0},
    {"SETTINGS", "settings", false, 28, 60.0},
    {"QUIT", nullptr, false, 22, 52.0},
};

std::string level_caption() { return "LEVEL  " + std::string(EnglishData::level()); }

// The first control of the walk that takes the focus and is not disabled.
Control* first_focusable(Node& node) {
    // Depth first in child order. A hidden control is skipped with everything under it, and so is
    // a child that is not a Control; a disabled button is passed over but its own children are
    // still searched.
    for (const auto& child : node.children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (c == nullptr || !c->is_visible()) continue;
        const auto* b = dynamic_cast<const Button*>(c);
        if (c->focus_mode() == Control::FocusMode::ALL && (b == nullptr || !b->is_disabled())) return c;
        if (Control* inner = first_focusable(*c)) return inner;
    }
    return nullptr;
}

// Equal left and right offsets move a full-rect view sideways and leave its width as it is.
void set_slide(Control& view, double x) { view.set_offsets(x, 0.0, x, 0.0); }

}  // namespace

MainMenu::MainMenu() : Control("MainMenu") {
    UITheme::full_rect(*this);
    set_mouse_filter(MouseFilter::IGNORE);
}

MainMenu::~MainMenu() = default;

void MainMenu::ready() {
    Control::ready();
    Log::info("Entered Main menu", CTX);
    const auto& tracks = GameData::tracks();
    // The catalogue is asked first, and a missing track becomes null, which the background accepts
    // by drawing without a landscape.
    const auto track = tracks.contains(MenuBackground::TRACK_ID) ? GameData::track(MenuBackground::TRACK_ID) : nullptr;
    make_child<MenuBackground>(track);
    if (AudioManager* audio = AudioManager::instance()) audio->play_music();
    _build_home();
    _build_screens();
    // Connected after the builds, so the handler finds the home controls in place.
    if (SaveManager* save = SaveManager::instance()) save->changed.connect(this, [this] { _refresh_home(); });
    _join_race_start();
    show_home();
    const SaveManager* save = SaveManager::instance();
    // Deferred so that the story is added after the rest of this method, including the possible
    // opening of the room below.
    if (save != nullptr && !save->data.settings.tutorial_done) call_deferred([this] { _offer_tutorial(); });
    // This comes after show_home(), which keeps the connection of a client that is in a room. The
    // back stack is empty here, so leaving the room leads to the multiplayer screen and from there
    // to home.
    if (_back_in_room()) open("lobby");
}

void MainMenu::_build_home() {
    _home = make_child<Control>("Home");
    UITheme::full_rect(*_home);
    _home->set_mouse_filter(MouseFilter::IGNORE);
    _decor = _home->make_child<HomeDecor>();
    _buttons = _home->make_child<VBoxContainer>("Buttons");
    _buttons->set_separation(BUTTON_GAP);
    _buttons->set_position(BUTTONS_AT);
    _buttons->set_mouse_filter(MouseFilter::IGNORE);
    // Without a GameManager the platform counts as one that can quit.
    const bool can_quit = !GameManager::instance() || !GameManager::instance()->is_mobile;
    for (const HomeButton& hb : HOME_BUTTONS) {
        if (hb.screen == nullptr && (!can_quit || OS::has_feature("web"))) continue;
        // The id is copied into the action, and an empty one stands for quitting, since a
        // std::string cannot be made from null.
        std::function<void()> action = [this, id = std::string(hb.screen != nullptr ? hb.screen : "")] {
            if (id.empty()) {
                tree()->quit();
            } else {
                show(id);
            }
        };
        NeonButton* b = _buttons->adopt(UITheme::button(hb.caption, std::move(action), hb.accent, hb.font_px));
        b->set_name(hb.caption);
        b->set_custom_minimum_size({BUTTONS_WIDTH, hb.height});
        // Kept because _refresh_home() rewrites this caption with the current level. The
        // string_view compares the text; comparing the raw pointers would not.
        if (std::string_view(hb.caption) == "LEVEL") _level = b;
    }
    _coins = _home->make_child<CoinBadge>();
    _coins->set_layout_preset(Preset::TOP_RIGHT, COINS_MARGIN);
    // Anchored at the top right, the badge grows to the left and downwards, so a longer number
    // does not run off the screen.
    _coins->set_grow(Grow::BEGIN, Grow::END);
}

void MainMenu::_build_screens() {
    std::vector<std::unique_ptr<MenuScreen>> made;
    made.push_back(std::make_unique<PlayScreen>());
    made.push_back(std::make_unique<VehicleScreen>());
    made.push_back(std::make_unique<UpgradeScreen>());
    made.push_back(std::make_unique<TrackScreen>());
    made.push_back(std::make_unique<SettingsScreen>());
    made.push_back(std::make_unique<LevelScreen>());
    made.push_back(std::make_unique<MultiplayerScreen>());
    made.push_back(std::make_unique<LobbyScreen>());
    // Screen i takes the id SCREEN_IDS[i], so the list above must keep the order and length of
    // that array: the PlayScreen at 0 becomes "play", the LobbyScreen at 7 "lobby". The casts in
    // _connect_screens() throw std::bad_cast when a pair it uses does not match.
    for (std::size_t i = 0; i < made.size(); ++i) {
        MenuScreen* screen = adopt(std::move(made[i]));
        screen->hide();
        screen->back_requested.connect(this, [this] { on_back(); });
        _screens[SCREEN_IDS[i]] = screen;
    }
    _connect_screens();
}

void MainMenu::_connect_screens() {
    auto& play = dynamic_cast<PlayScreen&>(*screen("play"));
    play.start_requested.connect(this, [this](const std::string& mode) { _start_race(mode); });
    // show() rather than open(), so that going back from the garage returns to the play screen.
    play.change_vehicle_requested.connect(this, [this] { show("vehicles"); });
    play.change_track_requested.connect(this, [this] { show("tracks"); });
    dynamic_cast<VehicleScreen&>(*screen("vehicles")).upgrade_requested.connect(this, [this] { show("upgrades"); });
    dynamic_cast<LevelScreen&>(*screen("level")).tutorial_requested.connect(this, [this] { _start_tutorial(); });
    auto& online = dynamic_cast<MultiplayerScreen&>(*screen("multiplayer"));
    // Room and multiplayer screens replace each other through open(), so entering and leaving a
    // room leaves the back stack as it was.
    online.entered_room.connect(this, [this] { open("lobby"); });
    dynamic_cast<LobbyScreen&>(*screen("lobby")).room_left.connect(this, [this, &online](bool connection_lost) {
        open("multiplayer");
        // Reported after the opening, so the message lands on a page that is already on show and
        // refreshed.
        if (connection_lost) online.report_lost_connection();
    });
}

MenuScreen* MainMenu::screen(const std::string& id) const {
    const auto it = _screens.find(id);
    return it != _screens.end() ? it->second : nullptr;
}

void MainMenu::show(const std::string& id) {
    // Checked before the push, so an unknown id leaves no trace on the stack. From home through
    // play and vehicles to upgrades the stack is [play, vehicles]; one step back opens vehicles
    // and leaves [play].
    if (screen(id) == nullptr) return;
    if (_current_id != HOME) _nav.push_back(_current_id);
    open(id);
}

void MainMenu::open(const std::string& id) {
    MenuScreen* target = screen(id);
    if (target == nullptr) {
        Log::error("Unknown menu screen: " + id, CTX);
        return;
    }
    if (_current != nullptr) _current->hide();
    // The home view is hidden here as well because _current may still be null.
    _home->hide();
    target->show();
    _current = target;
    _current_id = id;
    // Runs once the view is visible and recorded as current, since it refreshes the page and moves
    // the focus.
    target->on_shown();
    _entry_animation(*target);
}

void MainMenu::show_home() {
    _leave_idle_connection();
    // Home is the root: whatever led here, the next back stack starts empty.
    _nav.clear();
    _current_id = HOME;
    if (_current != nullptr) _current->hide();
    _current = _home;
    _home->show();
    _entry_animation(*_home);
    // The entry animation fades the whole home view and this one the buttons inside it. They write
    // to different controls, so neither overwrites the other.
    _stagger_buttons();
    _refresh_home();
    if (Control* first = first_focusable(*_home); first != nullptr && is_inside_tree()) first->grab_focus();
}

void MainMenu::on_back() {
    // The room screen leaves through the server first (its own back request sends the leave).
    if (_current_id == "lobby") return;
    // open() sets _current and _current_id together, so the id tells which type the cast will
    // find. Both calls come before the view changes.
    if (_current_id == "multiplayer") dynamic_cast<MultiplayerScreen&>(*_current).disconnect_if_idle();
    if (_current_id == "settings") dynamic_cast<SettingsScreen&>(*_current).back_pressed_commit();
    if (_nav.empty()) {
        show_home();
        return;
    }
    // A copy, because pop_back() destroys the string that back() refers to.
    const std::string id = _nav.back();
    _nav.pop_back();
    open(id);
}

RaceRequest MainMenu::make_request(const std::string& mode) const {
    RaceRequest request;
    // Without a SaveManager the bike, track and upgrades keep the defaults of RaceRequest; the
    // mode is set either way.
    if (const SaveManager* save = SaveManager::instance()) {
        request.vehicle_id = save->data.selected_vehicle;
        request.track_id = save->data.selected_track;
        request.upgrade_levels = ProgressionManager::upgrade_levels(save->data, request.vehicle_id);
    }
    request.mode = mode;
    return request;
}

void MainMenu::_start_race(const std::string& mode) {
    if (GameManager* game = GameManager::instance()) game->start_offline_race(make_request(mode));
}

void MainMenu::_start_tutorial() {
    RaceRequest request = make_request("tutorial");
    // Replaces the selected track but keeps the player's bike and its upgrades.
    request.track_id = TUTORIAL_TRACK;
    if (GameManager* game = GameManager::instance()) game->start_offline_race(request);
}

void MainMenu::_refresh_home() {
    const SaveManager* save = SaveManager::instance();
    // _build_home() sets the decor before the coins, so a non-null _coins also vouches for the
    // _decor used below.
    if (_coins == nullptr || save == nullptr) return;
    _coins->set_coins(save->data.coins);
    if (_level != nullptr) _level->set_text(level_caption());
    const auto& bikes = GameData::vehicles();
    const auto bike = bikes.contains(save->data.selected_vehicle) ? GameData::vehicle(save->data.selected_vehicle) : nullptr;
    _decor->vehicle = Customization::apply(save->data, bike);
}

void MainMenu::_offer_tutorial() {
    // A layer of its own, so that the keyboard's focus moves stay on the story.
    auto* layer = make_child<CanvasLayer>("StoryLayer");
    layer->set_layer(STORY_LAYER);
    _story = layer->make_child<TutorialStory>();
    _story->accepted.connect(this, [this] { _start_tutorial(); });
    _story->skipped.connect(this, [this, layer] {
        if (SaveManager* save = SaveManager::instance()) {
            save->data.settings.tutorial_done = true;
            save->commit();
        }
        // Cleared before the layer goes, so story() does not hand out a dying node. The layer is
        // queued rather than deleted because its own child is still emitting this signal.
        _story = nullptr;
        layer->queue_free();
        if (Control* focus = first_focusable(_current != nullptr ? *_current : *_home)) focus->grab_focus();
    });
}

void MainMenu::_entry_animation(Control& view) {
    if (!is_inside_tree()) return;
    Control* target = &view;
    // The start state is set at once, so the view is not seen in its final place before the first
    // tween step.
    view.set_modulate(Color{1.0, 1.0, 1.0, 0.0});
    set_slide(view, ENTRY_OFFSET);
    // One tween serves every view. A view cut off half way gets a fresh start state at its next
    // opening.
    if (_entry) _entry->kill();
    _entry = tree()->create_tween(&view);
    // The value runs from 0 to ENTRY_SLIDE in as many seconds, so t is the time elapsed. At t =
    // 0.14 the alpha is 0.14 / 0.22, about 0.64, and u is 0.5, which leaves 36 * 0.125 = 4.5 px to
    // slide.
    _entry->tween_property<double>(
        [target](double t) {
            target->set_modulate(Color{1.0, 1.0, 1.0, clampd(t / ENTRY_FADE, 0.0, 1.0)});
            const double u = 1.0 - clampd(t / ENTRY_SLIDE, 0.0, 1.0);
            set_slide(*target, ENTRY_OFFSET * u * u * u);
        },
        0.0, ENTRY_SLIDE, ENTRY_SLIDE);
}

void MainMenu::_stagger_buttons() {
    if (!is_inside_tree()) return;
    std::vector<Control*> buttons;
    for (const auto& child : _buttons->children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) buttons.push_back(c);
    }
    // The list is captured by value because the tween calls this after the method has returned.
    // Button i starts at 0.05 * i s: the third one fades from 0.10 to 0.35 s.
    const auto fade = [buttons](double t) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const double a = clampd((t - STAGGER_STEP * static_cast<double>(i)) / STAGGER_FADE, 0.0, 1.0);
            buttons[i]->set_modulate(Color{1.0, 1.0, 1.0, a});
        }
    };
    fade(0.0);
    // The last button's start plus its fade: with seven buttons 0.05 * 6 + 0.25 = 0.55 s.
    const double total = STAGGER_STEP * static_cast<double>(buttons.size() - 1) + STAGGER_FADE;
    if (_stagger) _stagger->kill();
    _stagger = tree()->create_tween(_buttons);
    _stagger->tween_property<double>(fade, 0.0, total, total);
}

// A connection without a room ends when the player reaches the home view.
void MainMenu::_leave_idle_connection() {
    NetworkNode* net = NetworkNode::instance();
    if (net == nullptr || net->role() != NetworkNode::Role::CLIENT) return;
    const LobbyManager* lobby = net->lobby();
    // A missing lobby counts as being in no room.
    if (lobby == nullptr || !lobby->in_room()) net->stop();
}

// After an online race the client is still in its room: the menu opens the room screen.
bool MainMenu::_back_in_room() const {
    const NetworkNode* net = NetworkNode::instance();
    return net != nullptr && net->is_client_connected() && net->lobby() != nullptr && net->lobby()->in_room();
}

void MainMenu::_join_race_start() {
    NetworkNode* net = NetworkNode::instance();
    GameManager* game = GameManager::instance();
    if (net == nullptr || net->lobby() == nullptr || game == nullptr) return;
    // The lobby and the game state live for the whole run: the first menu joins them and later
    // ones find them joined, so a race prepared by the server opens whatever view is on show.
    static std::weak_ptr<const void> joined_lobby;
    static std::weak_ptr<const void> joined_game;
    const auto lobby_life = net->lobby()->lifetime().lock();
    const auto game_life = game->lifetime().lock();
    // On the first run the stored pointers are empty and do not match the live ones. If either
    // object has been made anew since, the comparison fails too and the signal is connected again;
    // otherwise a second handler would start the same race twice.
    if (joined_lobby.lock() == lobby_life && joined_game.lock() == game_life) return;
    joined_lobby = lobby_life;
    joined_game = game_life;
    // The game is the receiver and the sole capture, so the handler does not depend on this menu
    // staying alive.
    net->lobby()->race_starting.connect(game, [game](const Json& info) { game->start_online_race(info); });
}

}  // namespace zk
