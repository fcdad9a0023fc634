// One tick of the dedicated server with 100 rooms of 8 racing: the referees, the snapshots of
// every second tick and the state packets that arrive between two ticks (800 racers at 20 a
// second, 533 a tick at 30 ticks a second). Target: under 8.3 ms, a quarter of one core at 30
// ticks a second. Baselines: the tick of a server without players, and the same rooms' tick
// without state intake. (That the game's side allocates nothing per tick is in GameServerTest.)
#include "core/Log.h"
#include "data/GameData.h"
#include "engine/core/SceneTree.h"
#include "engine/net/RecordingTransport.h"
#include "engine/net/RemoteCallCodec.h"
#include "engine/os/OS.h"
#include "multiplayer/NetworkNode.h"
#include "multiplayer/protocol/NetCodec.h"
#include "multiplayer/server/GameServer.h"
#include "multiplayer/server/ServerRace.h"
#include "tracks/TrackGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using zk::Json;

constexpr int PER_ROOM = 8;
constexpr double TICK = 1.0 / 30.0;
constexpr std::int64_t TICK_MS = 33;

// The log goes to a folder of the bench's own.
class BenchUserDir {
public:
    BenchUserDir() : _saved(zk::OS::user_data_dir()) {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() / ("zk_bench_server_" + std::to_string(rd()));
        zk::Log::shutdown();
        zk::OS::set_user_data_dir(_path.string());
    }
    ~BenchUserDir() {
        zk::Log::shutdown();
        zk::OS::set_user_data_dir(_saved);
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    BenchUserDir(const BenchUserDir&) = delete;
    BenchUserDir& operator=(const BenchUserDir&) = delete;

private:
    std::string _saved;
    std::filesystem::path _path;
};

// A server whose rooms are all racing, its racers riding to and fro near the start so the race
// never ends: every state is accepted and judged in full.
class LoadedServer {
public:
    explicit LoadedServer(int rooms) {
        zk::ServerConfig config;
        config.max_connections = rooms * PER_ROOM + 8;
        config.max_rooms = rooms;
        _net = _tree.root()->make_child<zk::NetworkNode>([this] {
            auto t = std::make_unique<zk::RecordingTransport>();
            _transport = t.get();
            return t;
        });
        _net->server_factory = [this] {
            auto s = std::make_unique<zk::GameServer>();
            s->clock = [this] { return _now; };
            return s;
        };
        _net->start_server(24680, config.max_connections + 8, config);
        _server = static_cast<zk::GameServer*>(_net->server());
        for (int r = 0; r < rooms; ++r) _open_room(2 + r * PER_ROOM);
        _transport->keep_sent = false;
        _ground = zk::TrackGeometry::build(zk::GameData::track("valle_rojo"), zk::GameData::terrains()).ground_y_at(400.0);
        while (_now < _start) tick();
        for (int i = 0; i < 40; ++i) frame();  // the buffers reach their steady size
    }

    // The states of one tick's worth of time, then the tick.
    void frame() {
        feed();
        tick();
    }
    void feed() {
        for (int i = 0; i < _states_per_tick; ++i) _state();
    }
    void tick() {
        _now += TICK_MS;
        _server->tick(TICK);
    }
    std::size_t sent_bytes() const { return _transport->sent_bytes; }
    // Racing rooms, and violations over all racers: both show the load is the honest one.
    int racing_rooms() const {
        int n = 0;
        for (const auto& room : _server->rooms().rooms()) n += room->state == zk::Room::State::RACING ? 1 : 0;
        return n;
    }
    int violations() const {
        int n = 0;
        for (const auto& room : _server->rooms().rooms()) {
            for (int slot = 0; slot < PER_ROOM; ++slot) {
                if (const auto* r = room->race != nullptr ? room->race->racer(slot) : nullptr) n += r->rejected_count;
            }
        }
        return n;
    }

private:
    void _call(int peer, const std::string& name, const Json& args) {
        std::vector<std::uint8_t> frame;
        zk::RemoteCallCodec::encode(name, args, frame);
        _transport->inject_receive(peer, 0, frame);
        _tree.process_step(0.0);
    }
    void _open_room(int first) {
        for (int p = first; p < first + PER_ROOM; ++p) {
            _transport->inject_connect(p);
            _call(p, "srv_hello", Json::array({1, "0.1.0", "Bench", "id"}));
            _peers.push_back(p);
        }
        _call(first, "srv_create_room", Json::array({"rookie", "valle_rojo"}));
        const std::string code = _server->rooms().rooms().back()->code;
        for (int p = first + 1; p < first + PER_ROOM; ++p) {
            _call(p, "srv_join_room", Json::array({code, "rookie"}));
            _call(p, "srv_set_ready", Json::array({true}));
        }
        _call(first, "srv_start_race", Json::array());
        _start = _now + 5500;
        _transport->sent.clear();
        _states_per_tick = static_cast<int>(_peers.size()) * 20 / 30;
        _seq.assign(_peers.size(), 0);
    }
    // The next racer's state, each racer in turn.
    void _state() {
        const std::size_t i = _next++ % _peers.size();
        const std::int64_t t = std::max<std::int64_t>(0, _now - _start);
        // A triangle wave of 4 s: 300 px/s forward, then back.
        const double phase = std::fmod(static_cast<double>(t) / 4000.0, 1.0);
        const double x = zk::TrackGeometry::SPAWN_X + 600.0 * (phase < 0.5 ? phase : 1.0 - phase);
        zk::ClientState s;
        s.t = t + static_cast<std::int64_t>(i % 7);  // a little apart, as real clients are
        s.seq = ++_seq[i];
        s.pose.pos = {x, _ground - 40.0};
        s.pose.vel = {phase < 0.5 ? 300.0 : -300.0, 0.0};
        zk::NetCodec::encode_client_state(s, _bytes);
        _server->on_state(_peers[i], _bytes);
    }

    BenchUserDir _user;
    zk::SceneTree _tree;
    zk::NetworkNode* _net = nullptr;
    zk::RecordingTransport* _transport = nullptr;
    zk::GameServer* _server = nullptr;
    std::int64_t _now = 1000000;
    std::int64_t _start = 0;
    double _ground = 0.0;
    std::vector<int> _peers;
    std::vector<std::int64_t> _seq;
    std::size_t _next = 0;
    int _states_per_tick = 0;
    zk::NetCodec::StateBytes _bytes{};
};

void BM_ServerTickWithoutPlayers(benchmark::State& state) {
    LoadedServer server(0);
    for (auto _ : state) server.tick();
}
BENCHMARK(BM_ServerTickWithoutPlayers);

void report(benchmark::State& state, const LoadedServer& server) {
    state.counters["racing_rooms"] = server.racing_rooms();
    state.counters["violations"] = server.violations();
}

void BM_ServerTickRacingRooms(benchmark::State& state) {
    LoadedServer server(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        server.feed();
        state.ResumeTiming();
        server.tick();
    }
    report(state, server);
    state.SetLabel(std::to_string(state.range(0)) + " rooms of 8, the tick alone");
}
BENCHMARK(BM_ServerTickRacingRooms)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ServerFrameRacingRooms(benchmark::State& state) {
    LoadedServer server(static_cast<int>(state.range(0)));
    const std::size_t before = server.sent_bytes();
    for (auto _ : state) server.frame();
    report(state, server);
    state.counters["sent_per_tick_B"] =
        benchmark::Counter(static_cast<double>(server.sent_bytes() - before) / static_cast<double>(state.iterations()));
    state.SetLabel(std::to_string(state.range(0)) + " rooms of 8: states of one tick, then the tick");
}
BENCHMARK(BM_ServerFrameRacingRooms)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
