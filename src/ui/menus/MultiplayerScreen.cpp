/*
 * Turns a press of CREATE ROOM or ENTER into a request for a room. The press goes through
 * _connect_then, which runs the request at once on a welcomed connection, or else parses the
 * address, keeps the action in _pending and connects. The welcome signal picks that action up, and
 * the lobby's room signal ends the wait and raises entered_room. _connecting marks a wait in
 * progress: it blocks a second request, disables the buttons and tells a late welcome or timer
 * that it no longer counts. Failed connections and timeouts end in _fail, which also stops the
 * network node.
 */
#include "ui/menus/MultiplayerScreen.h"

#include "core/Log.h"
#include "core/SafeConvert.h"
#include "engine/core/SceneTree.h"
#include "engine/net/NetTransport.h"
#include "engine/os/OS.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VBoxContainer.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/protocol/NetProtocol.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"

#include <cstdint>
#include <optional>

namespace zk {
namespace {

constexpr double PANEL_WIDTH = 680.0;
constexpr int FIELD_PX = 28;
constexpr int CODE_PX = 40;
constexpr double CODE_FIELD_WIDTH = 300.0;
constexpr double FIELD_HEIGHT = 60.0;
constexpr const char* PORT_RANGE = "The port must be a number from 1 to 65535";

// On a bad port the result still carries the host and the default port, so callers must ask ok()
// before using it: "70000" gives an error, "24680" does not.
MultiplayerScreen::ServerAddress with_port(std::string host, std::string_view port_text) {
    MultiplayerScreen::ServerAddress out{std::move(host), NetProtocol::DEFAULT_PORT, ""};
    const std::optional<std::int64_t> port = SafeConvert::whole_number(port_text);
    if (!port || *port < MultiplayerScreen::MIN_PORT || *port > MultiplayerScreen::MAX_PORT) {
        out.error = PORT_RANGE;
        return out;
    }
    // The range check above runs on the 64-bit value, so this narrowing cannot lose anything.
    out.port = static_cast<int>(*port);
    return out;
}

// What the player can do about a connection that could not even start.
std::string start_error_text(int error, const std::string& host) {
    switch (error) {
        case NetTransport::ERR_ADDRESS:
            // The network library reaches IPv4 only: an IPv6 address is read but cannot be dialled.
            if (host.find(':') != std::string::npos) {
                return "IPv6 addresses cannot be reached: use the server's IPv4 address or name";
            }
            return "No server of that name was found. Check the address.";
        case NetTransport::ERR_CANT_CREATE: return "Could not open a network connection on this device";
        case NetTransport::ERR_INIT: return "The network could not start on this device";
        default: return Log::fmt("Could not start the connection (error %d)", error);
    }
}

// Both are looked up on each call and can be null; lobby() is also null when there is no network
// node.
NetworkNode* net() { return NetworkNode::instance(); }
LobbyManager* lobby() { return net() != nullptr ? net()->lobby() : nullptr; }

}  // namespace

MultiplayerScreen::ServerAddress MultiplayerScreen::parse_address(std::string_view text) {
    // The class name is needed here: the local variable hides the inherited function from its own
    // initialiser. The view below points into this string, which must live as long as the parsing.
    const std::string trimmed = MenuScreen::trimmed(text);
    const std::string_view t = trimmed;
    if (!t.empty() && t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close == std::string_view::npos) return {trimmed, 0, "A bracketed address needs its closing ]"};
        // For "[::1]:24680" the bracket closes at index 4, so the host is the 3 characters "::1"
        // and the rest is ":24680". "[]" gives an empty host, which _connect_then turns down.
        const std::string host(t.substr(1, close - 1));
        const std::string_view rest = t.substr(close + 1);
        if (rest.empty()) return {host, NetProtocol::DEFAULT_PORT, ""};
        if (rest.front() != ':') return {host, 0, "Write the address as [address]:port"};
        return with_port(host, rest.substr(1));
    }
    // Two colons or more without brackets: an IPv6 address, whose last group is no port.
    const std::size_t colon = t.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || t.find(':') != colon) return {trimmed, NetProtocol::DEFAULT_PORT, ""};
    // Text after the colon that is no whole number leaves the input in one piece as the host. A
    // number goes on to the range check, so "host:70000" is an error and not a host name.
    if (!SafeConvert::whole_number(t.substr(colon + 1))) return {trimmed, NetProtocol::DEFAULT_PORT, ""};
    return with_port(std::string(t.substr(0, colon)), t.substr(colon + 1));
}

MultiplayerScreen::MultiplayerScreen() : MenuScreen("MultiplayerScreen") {
    setup_screen("MULTIPLAYER");
    auto* centre = content().make_child<CenterContainer>("Centre");
    centre->set_v_size_flags(SIZE_EXPAND_FILL);
    plain(*centre);
    NeonPanel* panel = centre->adopt(UITheme::panel(UITheme::PANEL));
    panel->set_custom_minimum_size({PANEL_WIDTH, 0.0});
    auto* column = panel->make_child<VBoxContainer>("Column");
    column->set_separation(12.0);
    column->adopt(UITheme::title("PLAY ONLINE", 40, UITheme::TEXT));
    column->adopt(UITheme::label("SERVER", 22, UITheme::TEXT_DIM));
    _address = column->make_child<TextField>("Address");
    _address->set_placeholder("address:port (e.g. 203.0.113.5:24680)");
    _address->set_font_size(FIELD_PX);
    _address->set_custom_minimum_size({0.0, FIELD_HEIGHT});
    // Submitting and then leaving the field calls this twice; the second call finds the address
    // already stored and writes nothing.
    _address->text_submitted.connect(this, [this](const std::string&) { _save_address(); });
    _address->focus_exited.connect(this, [this] { _save_address(); });

    _create = column->adopt(UITheme::button("CREATE ROOM", [this] { create_room(); }, true));
    _create->set_name("Create");
    // JOIN ROOM only shows or hides the code row. The request itself starts from ENTER or from
    // submitting the code field.
    _join = column->adopt(UITheme::button("JOIN ROOM", [this] { toggle_code_row(); }));
    _join->set_name("Join");

    auto* row = column->make_child<HBoxContainer>("CodeRow");
    row->set_separation(12.0);
    row->set_alignment(BoxContainer::Alignment::CENTER);
    row->hide();
    _code_row = row;
    _code = row->make_child<TextField>("Code");
    _code->set_max_length(CODE_MAX_CHARS);
    _code->set_alignment(HorizontalAlignment::CENTER);
    _code->set_font_size(CODE_PX);
    _code->set_placeholder("MX-48291");
    _code->set_custom_minimum_size({CODE_FIELD_WIDTH, UITheme::BUTTON_HEIGHT});
    // Submitting the field works even while the ENTER button is disabled, so the check of
    // _connecting in _connect_then is what stops a second request here.
    _code->text_submitted.connect(this, [this](const std::string&) { join_room(); });
    _enter = row->adopt(UITheme::button("ENTER", [this] { join_room(); }, true));
    _enter->set_name("Enter");

    _status = column->adopt(UITheme::label("", 22, UITheme::TEXT_DIM, HorizontalAlignment::CENTER));
    _status->set_name("Status");
    _status->set_wrap(true);
}

void MultiplayerScreen::ready() {
    MenuScreen::ready();
    NetworkNode* node = net();
    if (node == nullptr) return;
    node->welcomed.connect(this, [this](const Json&) { _on_welcomed(); });
    node->connection_failed.connect(this, [this] { _fail("Could not connect to the server"); });
    // This page stays connected to the node while hidden, so the visibility test keeps it from
    // reacting to a loss that belongs to another screen; report_lost_connection() covers a loss
    // inside a room.
    node->disconnected.connect(this, [this] {
        if (is_visible_in_tree()) _fail(LOST_CONNECTION);
    });
    node->error_received.connect(this, [this](const std::string&, const std::string& message) {
        if (!is_visible_in_tree()) return;
        _set_busy(false);
        _set_status(message, UITheme::BAD);
    });
    if (LobbyManager* l = node->lobby()) {
        // The lobby signals room changes, not just the entry. Ignoring them while hidden keeps
        // entered_room from being raised again once another screen has taken over.
        l->room_changed.connect(this, [this](const Json&) {
            if (!is_visible_in_tree()) return;
            _set_busy(false);
            entered_room.emit();
        });
    }
}

void MultiplayerScreen::on_shown() {
    const SaveManager* save = SaveManager::instance();
    std::string address = save != nullptr ? save->data.settings.server_address : "";
    // A release build never offers a loopback address left over from a test.
    if (address.empty() || (!OS::is_debug_build() && address.starts_with(NetProtocol::LOOPBACK_HOST))) {
        address = NetProtocol::default_server_address();
    }
    // This fills the field only. The profile gets the address when the field is submitted or loses
    // focus, or when a request starts.
    _address->set_text(address);
    // Ending the wait here also makes a late welcome or timeout of an earlier attempt do nothing,
    // as both test _connecting first.
    _set_busy(false);
    const std::string name = save != nullptr ? save->data.player_name : NetProtocol::DEFAULT_NAME;
    _set_status("You play as \u201c" + name + "\u201d. Share the room code with your friends.", UITheme::TEXT_DIM);
    MenuScreen::on_shown();
}

// A missing lobby counts as holding no room, so the node is stopped in that case too.
void MultiplayerScreen::disconnect_if_idle() {
    const LobbyManager* l = lobby();
    if (net() != nullptr && (l == nullptr || !l->in_room())) net()->stop();
}

void MultiplayerScreen::create_room() { _connect_then(Action::CREATE); }

void MultiplayerScreen::toggle_code_row() {
    _code_row->set_visible(!_code_row->is_visible());
    // Focus is taken only when the row has just opened and the field is in the tree.
    if (_code_row->is_visible() && _code->is_inside_tree()) _code->grab_focus();
}

void MultiplayerScreen::join_room() { _connect_then(Action::JOIN); }

void MultiplayerScreen::report_lost_connection() { _set_status(LOST_CONNECTION, UITheme::BAD); }

// Saves the address first, then takes one of two ways: straight to _run() on a live, welcomed
// connection, or through a new connection whose welcome calls _run() later. On the first way the
// address field is not parsed, and the request goes to the server already connected.
void MultiplayerScreen::_connect_then(Action action) {
    NetworkNode* node = net();
    if (_connecting || node == nullptr) return;
    _save_address();
    if (node->is_client_connected() && node->is_welcomed) {
        _run(action);
        return;
    }
    const ServerAddress address = parse_address(_address->text());
    // The empty host is tested before ok() because an empty field parses without an error text.
    if (address.host.empty()) {
        _set_status("Type the server address", UITheme::BAD);
        return;
    }
    if (!address.ok()) {
        _set_status(address.error, UITheme::BAD);
        return;
    }
    // The action and the busy flag must be set before connecting: _on_welcomed() ignores a welcome
    // when _connecting is false and runs whatever _pending holds.
    _pending = action;
    _set_busy(true);
    _set_status(Log::fmt("Connecting to %s:%d\u2026", address.host.c_str(), address.port), UITheme::ACCENT);
    const SaveManager* save = SaveManager::instance();
    const int error = node->connect_to_server(address.host, address.port, save->data.player_name, save->data.player_id);
    if (error != 0) {
        _fail(start_error_text(error, address.host));
        return;
    }
    // The timer keeps its own copy of the number, so an old timer cannot end a newer attempt. If
    // attempt 1 fails after 2 s and attempt 2 starts at 3 s, timer 1 fires at 8 s, sees _attempt
    // at 2 and does nothing; attempt 2 has until 11 s.
    const int attempt = ++_attempt;
    if (!is_inside_tree()) return;
    // The timeout counts real seconds, also while the game is paused or its time scale is changed.
    tree()->create_timer(CONNECT_TIMEOUT_S, TimerOptions{.process_always = true, .ignore_time_scale = true})
        ->timeout.connect(this, [this, attempt] {
            if (_connecting && attempt == _attempt) {
                _fail("The server is not answering. Check the address and that it is running.");
            }
        });
}

void MultiplayerScreen::_run(Action action) {
    if (action == Action::CREATE) _do_create();
    if (action == Action::JOIN) _do_join();
}

void MultiplayerScreen::_do_create() {
    const SaveManager* save = SaveManager::instance();
    if (lobby() == nullptr || save == nullptr) return;
    _set_busy(true);
    lobby()->create_room(save->data.selected_vehicle, save->data.selected_track);
}

void MultiplayerScreen::_do_join() {
    const SaveManager* save = SaveManager::instance();
    if (lobby() == nullptr || save == nullptr) return;
    const std::string code = NetProtocol::normalize_code(_code->text());
    // A refused code returns before the page turns busy, so the buttons stay usable. The
    // connection stays open, and the next press goes straight to _run().
    if (!NetProtocol::is_valid_room_code(code)) {
        _set_status("The code looks like MX-48291", UITheme::BAD);
        return;
    }
    _set_busy(true);
    lobby()->join_room(code, save->data.selected_vehicle);
}

void MultiplayerScreen::_save_address() {
    SaveManager* save = SaveManager::instance();
    const std::string address = trimmed(_address->text());
    // An empty field never replaces the stored address, and an unchanged one causes no write. The
    // text is stored as typed apart from the trimming, before any parsing.
    if (save == nullptr || address.empty() || address == save->data.settings.server_address) return;
    save->data.settings.server_address = address;
    save->commit();
}

void MultiplayerScreen::_on_welcomed() {
    if (!_connecting) return;
    // The wait ends before the action runs, so that a code refused in _do_join() leaves the page
    // usable. A request that is sent sets busy again, and the timer of this attempt then still
    // covers the room answer.
    _set_busy(false);
    _set_status("Connected.", UITheme::GOOD);
    const Action action = _pending;
    _pending = Action::NONE;
    _run(action);
}

// Clears the wait and the pending action before stopping the node, and writes the message last so
// that it is the text that stays.
void MultiplayerScreen::_fail(const std::string& message) {
    _set_busy(false);
    _pending = Action::NONE;
    if (net() != nullptr) net()->stop();
    _set_status(message, UITheme::BAD);
}

// The flag and the three buttons change together here and nowhere else. The text fields stay
// editable during a wait.
void MultiplayerScreen::_set_busy(bool busy) {
    _connecting = busy;
    for (NeonButton* b : {_create, _join, _enter}) b->set_disabled(busy);
}

void MultiplayerScreen::_set_status(const std::string& text, const Color& color) {
    _status->set_text(text);
    _status->set_color(color);
}

}  // namespace zk
