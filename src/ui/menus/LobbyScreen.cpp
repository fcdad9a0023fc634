/*
 * Shows the room that LobbyManager holds and turns button presses into calls on it. The
 * constructor builds the two columns; ready connects the manager's signals, and room_changed runs
 * refresh, which fills in the code, member rows, own bike, track, buttons and hint. The handlers
 * for ready, bike and start touch no widgets: they call the manager, and the view follows at the
 * next refresh. The manager is looked up when needed and may be null, so the handlers check it,
 * while the helpers of refresh rely on the check made there.
 */
#include "ui/menus/LobbyScreen.h"

#include "core/SafeConvert.h"
#include "data/GameData.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/VBoxContainer.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/protocol/NetProtocol.h"
#include "progression/Customization.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/menus/GarageStage.h"
#include "ui/menus/MiniBike.h"

#include <climits>

namespace zk {
namespace {

constexpr double COLUMN_GAP = 30.0;
constexpr double OWN_WIDTH = 460.0;  // px of the bike and button column
constexpr double ARROW_WIDTH = 64.0;
constexpr int CODE_PX = 44;
constexpr int ROW_NAME_PX = 28;
constexpr int ROW_STATE_PX = 26;
constexpr const char* FALLBACK_BIKE = "rookie";

// Null when there is no network node. Callers ask again at each use instead of keeping the
// pointer.
LobbyManager* lobby() {
    NetworkNode* net = NetworkNode::instance();
    return net != nullptr ? net->lobby() : nullptr;
}

// A missing key and a value of another type both give an empty string, so callers have one case to
// handle.
std::string text_of(const Json& entry, const char* key) {
    const Json* value = SafeConvert::member(entry, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// Only a JSON true counts: a missing key, the number 1 or the string "true" gives false.
bool flag_of(const Json& entry, const char* key) {
    const Json* value = SafeConvert::member(entry, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// The catalogue is asked first, so an id it does not know ends as null, which bike_name shows as
// "?".
std::shared_ptr<const VehicleData> bike_of(const std::string& id) {
    return GameData::vehicles().contains(id) ? GameData::vehicle(id) : nullptr;
}

std::string bike_name(const std::shared_ptr<const VehicleData>& v) {
    return v ? MenuScreen::upper(v->display_name) : "?";
}

}  // namespace

LobbyScreen::LobbyScreen() : MenuScreen("LobbyScreen") {
    setup_screen("ROOM", "LEAVE");
    auto* columns = content().make_child<HBoxContainer>("Columns");
    columns->set_separation(COLUMN_GAP);
    columns->set_v_size_flags(SIZE_EXPAND_FILL);
    plain(*columns);
    _build_room_column(*columns);
    _build_own_column(*columns);
}

void LobbyScreen::_build_room_column(Control& parent) {
    auto* left = parent.make_child<VBoxContainer>("Room");
    left->set_h_size_flags(SIZE_EXPAND_FILL);
    left->set_separation(14.0);
    plain(*left);
    auto* head = left->make_child<HBoxContainer>("Head");
    head->set_separation(20.0);
    plain(*head);
    _code = head->adopt(UITheme::title("", CODE_PX, UITheme::TEXT));
    _code->set_name("Code");
    _code->set_v_size_flags(SIZE_SHRINK_CENTER);
    _copy = head->adopt(UITheme::button("COPY CODE", [this] { copy_code(); }, false, 22));
    _copy->set_name("CopyCode");
    _copy->set_v_size_flags(SIZE_SHRINK_CENTER);
    // The scroll area stays for the life of the screen; refresh empties and refills only the rows
    // inside it.
    auto* scroll = left->make_child<ScrollArea>("Players");
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    _players = scroll->make_child<VBoxContainer>("Rows");
    _players->set_separation(10.0);
    plain(*_players);
}

void LobbyScreen::_build_own_column(Control& parent) {
    auto* right = parent.make_child<VBoxContainer>("Own");
    right->set_custom_minimum_size({OWN_WIDTH, 0.0});
    right->set_separation(10.0);
    plain(*right);
    right->adopt(UITheme::label("YOUR BIKE", 22, UITheme::TEXT_DIM));
    _stage = right->make_child<GarageStage>();
    _stage->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* switcher = right->make_child<HBoxContainer>("Switcher");
    switcher->set_separation(10.0);
    plain(*switcher);
    // The arrows pass on just a direction. The caption and the stage change when refresh reads the
    // new vehicle from the player's room entry.
    NeonButton* prev = switcher->adopt(UITheme::button("<", [this] { cycle_vehicle(-1); }));
    _bike = switcher->adopt(UITheme::title("", 34, UITheme::TEXT, HorizontalAlignment::CENTER));
    _bike->set_name("BikeName");
    _bike->set_h_size_flags(SIZE_EXPAND_FILL);
    _bike->set_v_size_flags(SIZE_SHRINK_CENTER);
    NeonButton* next = switcher->adopt(UITheme::button(">", [this] { cycle_vehicle(1); }));
    prev->set_name("PrevBike");
    next->set_name("NextBike");
    for (NeonButton* b : {prev, next}) b->set_custom_minimum_size({ARROW_WIDTH, UITheme::BUTTON_HEIGHT});
    right->adopt(UITheme::label("TRACK", 22, UITheme::TEXT_DIM));
    _track = right->adopt(UITheme::title("", 30, UITheme::TEXT));
    _track->set_name("Track");
    // READY and START RACE are both built here; _refresh_buttons then shows one of the two,
    // depending on who hosts.
    _ready = right->adopt(UITheme::button("READY", [this] { toggle_ready(); }, true));
    _ready->set_name("Ready");
    _start = right->adopt(UITheme::button("START RACE", [] {
        if (LobbyManager* l = lobby()) l->start_race();
    }, true));
    _start->set_name("StartRace");
    _hint = right->adopt(UITheme::label("", 20, UITheme::TEXT_DIM));
    _hint->set_name("Hint");
    _hint->set_wrap(true);
}

void LobbyScreen::ready() {
    MenuScreen::ready();
    // Connected before the null check below, so leaving has its handler even if no lobby manager
    // exists at this point.
    back_requested.connect(this, [] {
        if (LobbyManager* l = lobby()) l->leave();
    });
    LobbyManager* l = lobby();
    if (l == nullptr) return;
    // The state handed over is ignored: refresh reads what it needs from the manager, so it works
    // the same for whoever calls it.
    l->room_changed.connect(this, [this](const Json&) { refresh(); });
    l->left.connect(this, [this](const std::string& reason) {
        // A screen that is not on show stays silent, so leaving a room from elsewhere does not
        // emit room_left here.
        if (!is_visible_in_tree()) return;
        // The server's own reasons are not shown; a connection that went is, or the player
        // would not know why the room closed.
        room_left.emit(reason == NetProtocol::REASON_DISCONNECTED);
    });
    l->error_raised.connect(this, [this](const std::string&, const std::string& message) {
        if (is_visible_in_tree()) toast(message, UITheme::BAD);
    });
}

void LobbyScreen::refresh() {
    const LobbyManager* l = lobby();
    // Outside a room nothing is touched and the last contents stay. _refresh_buttons and
    // _hint_text use lobby() without a test of their own and count on this one, so they must not
    // be called before it.
    if (_players == nullptr || l == nullptr || !l->in_room()) return;
    _code->set_text("ROOM: " + l->code());
    clear(*_players);
    // The node cannot be null here, because lobby() found the manager through it.
    const int me = NetworkNode::instance()->my_peer_id;
    for (const Json& entry : l->players()) {
        // An entry that is not an object gets no row, and the others are still listed.
        if (entry.is_object()) _players->adopt(_player_row(entry, me));
    }
    const Json mine = l->my_entry();
    _refresh_own_bike(mine);
    const auto track = GameData::tracks().contains(text_of(l->room(), "track")) ? GameData::track(text_of(l->room(), "track"))
                                                                               : nullptr;
    _track->set_text(track ? track->display_name : "?");
    _refresh_buttons(mine);
    _hint->set_text(_hint_text());
}

std::unique_ptr<Control> LobbyScreen::_player_row(const Json& entry, int me) const {
    auto row = UITheme::panel(UITheme::PANEL_LIGHT);
    row->set_name("Player");
    plain(*row);
    const bool own = SafeConvert::member_int(entry, "id", 0, INT_MAX, 0) == me;
    if (own) row->border = UITheme::ACCENT;
    auto* line = row->make_child<HBoxContainer>("Line");
    line->set_separation(16.0);
    plain(*line);
    const auto bike = bike_of(text_of(entry, "vehicle"));
    // The look comes from the room's data, so paint and suit are read with the limits 0 to
    // LOOK_INDEX_MAX, and 0 as fallback, before they select anything.
    const auto paint = static_cast<int>(SafeConvert::member_int(entry, "paint", 0, PlayerData::LOOK_INDEX_MAX, 0));
    const auto suit = static_cast<int>(SafeConvert::member_int(entry, "suit", 0, PlayerData::LOOK_INDEX_MAX, 0));
    // An unknown bike still gets a row: the drawing receives null and the caption below reads "?".
    line->make_child<MiniBike>(bike ? Customization::with_indices(bike, paint, suit) : nullptr);
    auto* names = line->make_child<VBoxContainer>("Names");
    names->set_h_size_flags(SIZE_EXPAND_FILL);
    names->set_v_size_flags(SIZE_SHRINK_CENTER);
    names->set_separation(0.0);
    plain(*names);
    const std::string host_mark = flag_of(entry, "host") ? "   \u2605 HOST" : "";
    names->adopt(UITheme::title(text_of(entry, "name") + host_mark, ROW_NAME_PX, own ? UITheme::ACCENT : UITheme::TEXT))
        ->set_name("Name");
    names->adopt(UITheme::label(bike_name(bike), 18, UITheme::TEXT_DIM))->set_name("Bike");
    const bool connected = flag_of(entry, "connected");
    const bool ready = flag_of(entry, "ready");
    // The connection is tested before readiness, so a member who pressed READY and then dropped
    // out shows DISCONNECTED, not READY.
    const char* state = !connected ? "DISCONNECTED" : ready ? "READY" : "WAITING";
    const Color colour = !connected ? UITheme::BAD : ready ? UITheme::GOOD : UITheme::TEXT_DIM;
    Label* status = line->adopt(UITheme::title(state, ROW_STATE_PX, colour));
    status->set_name("State");
    status->set_v_size_flags(SIZE_SHRINK_CENTER);
    return row;
}

void LobbyScreen::_refresh_own_bike(const Json& me) {
    std::string id = text_of(me, "vehicle");
    // Only a missing id is replaced. An id that is given but unknown shows "?" as the name, and
    // the stage keeps the bike it had.
    if (id.empty()) id = FALLBACK_BIKE;
    const auto bike = bike_of(id);
    _bike->set_text(bike_name(bike));
    const SaveManager* save = SaveManager::instance();
    // The same bike is not shown again, so the stage slides only when the bike changes.
    if (!bike || save == nullptr || (_stage->vehicle && _stage->vehicle->id == bike->id)) return;
    // The look is taken from the player's own save data, not from the paint and suit in the room
    // entry. The bike comes in from the right whichever arrow was pressed, since only the new id
    // is known here.
    _stage->show_vehicle(Customization::apply(save->data, bike), false, 1);
}

void LobbyScreen::_refresh_buttons(const Json& me) {
    const LobbyManager& l = *lobby();
    const bool host = l.is_host();
    const bool ready = flag_of(me, "ready");
    // The host has no READY button and a guest no START RACE; both are set at each refresh, so a
    // change of host swaps them.
    _ready->set_visible(!host);
    _ready->set_text(ready ? "NOT READY" : "READY");
    // The call to action stands out: accent until the player is ready.
    UITheme::style_button(*_ready, !ready);
    _start->set_visible(host);
    // The manager decides when a race can start; until then the host sees the button but cannot
    // use it.
    _start->set_disabled(!l.can_start());
}

std::string LobbyScreen::_hint_text() const {
    const LobbyManager& l = *lobby();
    // The cases run in order and the first that fits gives the text: a guest, too few players,
    // someone not ready, all set.
    if (!l.is_host()) return "Press READY when you want. The host starts the race.";
    int connected = 0;
    // Members who dropped out are still listed but do not count. With a minimum of 2, one
    // connected and one disconnected member give 1, and the hint asks for at least 2.
    for (const Json& entry : l.players()) connected += flag_of(entry, "connected") ? 1 : 0;
    // A room that names no minimum falls back to the protocol's constant.
    const auto need = SafeConvert::member_int(l.room(), "min_players", 0, INT_MAX, NetProtocol::MIN_PLAYERS_TO_START);
    if (connected < need) {
        return "Not enough players: at least " + std::to_string(need) + " are needed. Share the code.";
    }
    if (!l.all_ready()) return "Waiting for everyone to be ready.";
    return "All set! Press START RACE.";
}

void LobbyScreen::toggle_ready() {
    // Asks for the opposite of the flag in the cached entry; a missing flag counts as not ready,
    // so the first press asks for true.
    if (LobbyManager* l = lobby()) l->set_ready(!flag_of(l->my_entry(), "ready"));
}

void LobbyScreen::cycle_vehicle(int direction) {
    LobbyManager* l = lobby();
    if (l == nullptr) return;
    // The step starts from the bike in the room entry, not from the one on the stage. An empty
    // result means there is nothing to switch to, and no request is made.
    const std::string next = cycled_vehicle(text_of(l->my_entry(), "vehicle"), direction);
    if (!next.empty()) l->set_vehicle(next);
}

void LobbyScreen::copy_code() {
    const LobbyManager* l = lobby();
    // tree() is used only inside the tree, so a detached screen gets no router and the copy ends
    // quietly below.
    UiRouter* router = is_inside_tree() ? UiRouter::of(*tree()) : nullptr;
    if (l == nullptr || router == nullptr) return;
    // Success is reported only after the clipboard took the code; a failure gets its own message.
    if (!router->copy_to_clipboard(l->code())) {
        toast("Could not copy the code", UITheme::BAD);
        return;
    }
    toast("Code copied: " + l->code(), UITheme::GOOD);
}

}  // namespace zk
