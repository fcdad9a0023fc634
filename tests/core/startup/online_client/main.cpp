// A headless player for the online end-to-end test, run as a process of its own with its own
// user folder: it connects to the server, hosts or joins a room through the lobby, races the
// online race with the scripted rider on the controls, and writes what it saw to a report.
//   zk_online_client --port=N --name=NAME --role=host|guest --code-file=PATH --report=PATH
//                    [--track=ID] [--lossy]
// --lossy drops 10 % of the unreliable messages and holds every message back 80 ms each way.
// Exit code 0 once the results were shown and the report written, 1 otherwise.
#include "core/GameIdentity.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SafeConvert.h"
#include "core/startup/GameScenes.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/net/EnetTransport.h"
#include "engine/os/Files.h"
#include "engine/os/OS.h"
#include "engine/ui/UiRouter.h"
#include "race/RaceManager.h"
#include "vehicles/Chassis.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/RemoteBike.h"
#include "race/scenes/OnlineRace.h"
#include "save/SaveManager.h"
#include "support/LossyTransport.h"
#include "support/ScriptedRider.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace zk {
namespace {

constexpr const char* CTX = "OnlineClient";
constexpr double FRAME = 1.0 / 60.0;       // s
constexpr double TIME_LIMIT = 240.0;       // s from the start to the results
constexpr double AFTER_RESULTS = 0.5;      // s the results stay on screen before the report
constexpr double LOSS = 0.1;
constexpr double DELAY = 0.08;             // s each way
constexpr double RECONNECT_DELAY = 0.5;    // s
constexpr const char* BIKE = "rookie";

std::string option(const char* name, const std::string& fallback = "") {
    std::string value;
    return OS::user_arg_value(name, value) ? value : fallback;
}

using Clock = std::chrono::steady_clock;

// The hands on the controls, once per physics tick ahead of the race scene, so the ride is the
// same on every run whatever the frame times.
class Driver : public Node {
public:
    static constexpr double STUCK_DISTANCE = 100.0;  // px of progress
    static constexpr double STUCK_SECONDS = 3.0;     // of racing without it

    Driver() : Node("Driver") {}
    ~Driver() override { _rider.release(); }

protected:
    void physics_process(double delta) override {
        auto* race = dynamic_cast<OnlineRace*>(tree()->current_scene());
        if (race == nullptr || race->moto == nullptr || race->is_closing()) return;
        _rider.step(*race->moto, *race->track);
        _respawn_when_stuck(*race, delta);
    }

private:
    // As a player would: a bike that has not moved on for a while (down a pit, where no crash
    // comes online) is put back with the restart key.
    void _respawn_when_stuck(const OnlineRace& race, double delta) {
        const double x = race.moto->chassis()->global_position().x;
        _stuck_for += delta;
        if (!race.race->is_racing() || x > _progress_x + STUCK_DISTANCE || x < _progress_x - STUCK_DISTANCE) {
            _progress_x = x;
            _stuck_for = 0.0;
            return;
        }
        if (_stuck_for < STUCK_SECONDS) return;
        Log::info(Log::fmt("Stuck at x=%.0f: respawn", x), CTX);
        _stuck_for = 0.0;
        InputEvent key;
        key.type = InputEvent::Type::KEY;
        key.key = Key::R;
        for (const bool pressed : {true, false}) {
            key.pressed = pressed;
            if (UiRouter* router = UiRouter::of(*tree())) router->route(key);
        }
    }

    test::ScriptedRider _rider;
    double _progress_x = 0.0;
    double _stuck_for = 0.0;
};

class ScriptedPlayer {
public:
    ScriptedPlayer() {
        _host = option("--role=") == "host";
        _code_file = option("--code-file=");
        _track = option("--track=", "valle_rojo");
        NetworkNode::TransportFactory transports;
        if (OS::has_user_arg("--lossy")) {
            transports = [this] {
                auto made = std::make_unique<test::LossyTransport>(std::make_unique<EnetTransport>(), LOSS, DELAY);
                _lossy = made.get();
                return made;
            };
        }
        GameScenes::register_all();
        GameScenes::add_singletons(_tree, std::move(transports));
        _tree.root()->make_child<Driver>();
        _net = NetworkNode::instance();
        LobbyManager& lobby = *_net->lobby();
        lobby.room_changed.connect([this](const Json&) { _on_room(); });
        lobby.race_starting.connect([](const Json& info) {
            Log::info("Race starting: " + info.dump(), CTX);
            GameManager::instance()->start_online_race(info);
        });
        lobby.error_raised.connect([](const std::string& code, const std::string& message) {
            Log::warn("Server refused: " + code + " (" + message + ")", CTX);
        });
        _net->event_received.connect([this](const std::string& kind, const Json&) {
            if (kind == "correction" || kind == "disqualified") _report["flags"][kind] = _report["flags"].value(kind, 0) + 1;
        });
        _net->welcomed.connect([this](const Json&) { _on_welcome(); });
        // The server may still be opening its port.
        _net->connection_failed.connect([this] { _tree.create_timer(RECONNECT_DELAY)->timeout.connect([this] { _connect(); }); });
    }

    // Until the results were shown (true) or the time is up (false).
    bool play() {
        if (!_connect()) return false;
        const auto start = Clock::now();
        auto last = start;
        while (!_done && std::chrono::duration<double>(Clock::now() - start).count() < TIME_LIMIT) {
            const auto frame_start = Clock::now();
            _watch();
            _loop.iteration(std::chrono::duration<double>(frame_start - last).count());
            last = frame_start;
            Input::singleton().end_frame();
            MainLoop::idle(FRAME - std::chrono::duration<double>(Clock::now() - frame_start).count());
        }
        return _done;
    }
    void write_report(const std::string& path) {
        _report["profile_coins"] = SaveManager::instance()->data.coins;
        if (_lossy != nullptr) _report["lost_messages"] = _lossy->lost;
        Files::write_text(path, JsonText::dump(_report, 2));
    }

private:
    bool _connect() {
        const int port = static_cast<int>(SafeConvert::int_from_text(option("--port=")));
        return _net->connect_to_server("127.0.0.1", port, option("--name=", "Rider"), option("--name=") + "-id") == 0;
    }
    OnlineRace* _race() const {
        auto* race = dynamic_cast<OnlineRace*>(_tree.current_scene());
        return race != nullptr && race->moto != nullptr ? race : nullptr;
    }

    void _on_welcome() {
        if (_host) {
            _net->lobby()->create_room(BIKE, _track);
        } else {
            _join_when_told();
        }
    }
    // The host writes the room code to a file that the guest waits for.
    void _join_when_told() {
        std::string code;
        if (Files::read_text(_code_file, code) == FileError::OK && !code.empty()) {
            _net->lobby()->join_room(code, BIKE);
            return;
        }
        _tree.create_timer(0.05)->timeout.connect([this] { _join_when_told(); });
    }
    void _on_room() {
        LobbyManager& lobby = *_net->lobby();
        Log::info("Room: " + lobby.room().dump(), CTX);
        if (_host && !_code_written) {
            _code_written = Files::write_text(_code_file + ".tmp", lobby.code()) == FileError::OK &&
                            Files::rename_replace(_code_file + ".tmp", _code_file) == FileError::OK;
        }
        if (!_host && !_ready_sent) {
            _ready_sent = true;
            lobby.set_ready(true);
        }
        if (_host && !_start_sent && lobby.can_start()) {
            _start_sent = true;
            lobby.start_race();
        }
    }

    // What the race shows, before each frame.
    void _watch() {
        const Node* current = _tree.current_scene();
        const std::string now_showing = current != nullptr ? current->name() : "";
        if (now_showing != _showing) {
            _showing = now_showing;
            Log::info("Scene: " + _showing, CTX);
        }
        OnlineRace* race = _race();
        if (race == nullptr) return;
        if (!_hooked) {
            _hooked = true;
            race->results_shown.connect([this](const RaceResult& r) { _on_results(r); });
        }
        for (const auto& [slot, remote] : race->remotes) {
            if (remote->is_visible()) _report["remote_frames"] = _report.value("remote_frames", 0) + 1;
        }
        if (_results_at > 0.0 && _seconds() > _results_at) _done = true;
    }
    static double _seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

    void _on_results(const RaceResult& r) {
        const OnlineRace& race = *_race();
        _report["results"] = race.results_data;
        _report["result"] = {{"finished", r.finished}, {"position", r.position}, {"reward_coins", r.reward_coins},
                             {"time", r.time}, {"players", r.players}};
        _report["my_slot"] = race.my_slot;
        _results_at = _seconds() + AFTER_RESULTS;
    }

    SceneTree _tree;
    MainLoop _loop{_tree};
    UiRouter _router{_tree};
    NetworkNode* _net = nullptr;
    const test::LossyTransport* _lossy = nullptr;
    bool _host = false;
    std::string _code_file;
    std::string _track;
    bool _code_written = false;
    bool _ready_sent = false;
    bool _start_sent = false;
    bool _hooked = false;
    std::string _showing;
    bool _done = false;
    double _results_at = 0.0;
    Json _report = {{"flags", Json::object()}, {"remote_frames", 0}};
};

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    using namespace zk;
    GameIdentity::install();
    OS::set_cmdline(argc, argv);
    OS::set_headless(true);
    bool ok = false;
    {
        ScriptedPlayer player;
        ok = player.play();
        player.write_report(option("--report="));
    }
    Log::shutdown();
    return ok ? 0 : 1;
}
