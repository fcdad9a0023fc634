/*
 * Drives the lobby without a player, as a state machine that update advances by at most one step
 * per frame. The constructor settles the role and port and sets _active last, so a bad option
 * leaves every later update a no-op. _connect writes the vehicle and look into the profile, and
 * _request_room takes the vehicle from there. The host then publishes the room code and starts the
 * race, while the guest polls the same file, joins and gets ready.
 */
#include "dev/OnlineBot.h"

#include "core/Log.h"
#include "dev/DevOptions.h"
#include "engine/core/SceneTree.h"
#include "engine/os/Files.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/server/ServerOptions.h"
#include "progression/Customization.h"
#include "save/SaveManager.h"

#include <algorithm>
#include <cstdio>

namespace zk {
namespace {

constexpr const char* CTX = "DevCommands";
constexpr const char* WHITESPACE = " \t\r\n";

LobbyManager* lobby() {
    NetworkNode* net = NetworkNode::instance();
    return net != nullptr ? net->lobby() : nullptr;
}

bool in_room() {
    const LobbyManager* l = lobby();
    return l != nullptr && l->in_room();
}

// Flushed per line because piped output is otherwise held in a buffer, and a script waiting for a
// bot's line would see it late.
void print_line(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

OnlineBot::OnlineBot(const DevOptions& options, const std::vector<std::string>& args)
    : _host(options.online == DevOptions::HOST),
      _code_file(options.code_file),
      _vehicle(options.as_vehicle),
      _name(options.as_name),
      _paint(options.as_paint),
      _suit(options.as_suit) {
    if (options.online.empty()) return;
    if (!_host && options.online != DevOptions::JOIN) {
        Log::error("Unknown bot role for --online=\"" + options.online + "\": expected host or join", CTX);
        return;
    }
    // The same port option and checks as the server's, so a bot follows the server it is sent to.
    ServerOptions server;
    std::string error;
    if (!ServerOptions::parse(args, server, error)) {
        Log::error(error, CTX);
        return;
    }
    _port = server.port;
    _active = true;
    // Only a warning: without the file a host still opens its room and prints the code, while a
    // guest stays in Step::WELCOME, as _read_code keeps returning an empty string.
    if (_code_file.empty()) {
        Log::warn(_host ? "The host bot has no --code-file=: no guest will find its room"
                        : "The guest bot has no --code-file=: it cannot learn a room to join",
                  CTX);
    }
}

void OnlineBot::update(double delta, const SceneTree& tree) {
    if (!_active) return;
    _clock += delta;
    switch (_step) {
        case Step::CONNECT:
            if (_clock >= CONNECT_DELAY && tree.current_scene() != nullptr) _connect();
            break;
        case Step::WELCOME:
            _request_room();
            break;
        case Step::HOST_ROOM:
            _publish_code();
            break;
        case Step::GUEST_ROOM:
            _get_ready();
            break;
        case Step::HOST_START:
            _start_when_all_ready();
            break;
        case Step::DONE:
            break;
    }
}

// Needs both singletons and otherwise stays in this step for the next frame. The result code is
// only printed: the step moves on either way, and _request_room then waits for is_welcomed.
void OnlineBot::_connect() {
    SaveManager* save = SaveManager::instance();
    NetworkNode* net = NetworkNode::instance();
    if (save == nullptr || net == nullptr) return;
    PlayerData& profile = save->data;
    profile.selected_vehicle = _vehicle;
    if (std::find(profile.unlocked_vehicles.begin(), profile.unlocked_vehicles.end(), _vehicle) ==
        profile.unlocked_vehicles.end()) {
        profile.unlocked_vehicles.push_back(_vehicle);
    }
    Customization::set_choice(profile, _vehicle, _paint, _suit);
    profile.player_name = _name;
    const int error = net->connect_to_server(SERVER_HOST, _port, _name, "dev-" + _name);
    print_line(Log::fmt("BOT %s connecting (%d)", _name.c_str(), error));
    _step = Step::WELCOME;
}

void OnlineBot::_request_room() {
    const NetworkNode* net = NetworkNode::instance();
    const SaveManager* save = SaveManager::instance();
    if (net == nullptr || !net->is_welcomed || save == nullptr) return;
    if (_host) {
        lobby()->create_room(save->data.selected_vehicle, save->data.selected_track);
        _step = Step::HOST_ROOM;
        return;
    }
    const std::string code = _read_code();
    if (code.empty()) return;
    lobby()->join_room(code, save->data.selected_vehicle);
    _step = Step::GUEST_ROOM;
}

// A failed write is logged but not retried, since the step advances regardless; the printed line
// still carries the code.
void OnlineBot::_publish_code() {
    if (!in_room()) return;
    const std::string code = lobby()->code();
    if (!_code_file.empty()) {
        // Written aside and moved in, so a guest never reads half a code.
        const std::string part = _code_file + ".tmp";
        if (Files::write_text(part, code) != FileError::OK || Files::rename_replace(part, _code_file) != FileError::OK) {
            Log::error("The room code could not be written to " + _code_file, CTX);
        }
    }
    print_line("BOT host room " + code);
    _step = Step::HOST_START;
}

void OnlineBot::_get_ready() {
    if (!in_room()) return;
    lobby()->set_ready(true);
    print_line("BOT guest ready in " + lobby()->code());
    _step = Step::DONE;
}

// can_start is asked again each frame, and the move to DONE makes the start request go out once.
void OnlineBot::_start_when_all_ready() {
    if (!in_room() || !lobby()->can_start()) return;
    print_line("BOT host starts the race");
    lobby()->start_race();
    _step = Step::DONE;
}

// A missing, unreadable or blank file gives an empty string, which _request_room takes as "not
// yet". Both ends are trimmed: " AB12\n" has its first character at 1 and its last at 4, so 4 - 1
// + 1 = 4 characters are kept.
std::string OnlineBot::_read_code() const {
    std::string text;
    if (_code_file.empty() || Files::read_text(_code_file, text) != FileError::OK) return "";
    const std::size_t first = text.find_first_not_of(WHITESPACE);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(WHITESPACE) - first + 1);
}

}  // namespace zk
