// The load test's client: scripted players on the loopback interface, eight to a room, each with
// its own connection, riding honestly at 20 states a second for a bounded time. Several of these
// processes together load one server; scripts/load_test.sh starts them and measures the server.
//
//   net_load --port=24680 --rooms=25 --seconds=60 [--first=0] [--track=valle_rojo]
//
// Prints "net_load: ... racing" once every player is racing, and a summary line at the end.
#include "core/GameIdentity.h"
#include "data/GameData.h"
#include "engine/os/OS.h"
#include "tools/net_load/LoadRacer.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using zk::LoadRacer;
using Clock = std::chrono::steady_clock;
constexpr int PER_ROOM = 8;
constexpr double SETUP_TIMEOUT_S = 60.0;
constexpr double MAX_SPEED = 600.0;  // px/s, well inside the referee's limits

std::int64_t now_ms() {
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

int option(const char* name, int fallback) {
    std::string text;
    return zk::OS::user_arg_value(name, text) ? std::atoi(text.c_str()) : fallback;
}

// Polls every racer until the condition (of a racer's index and the racer) holds for all;
// false on a time-out or a lost connection.
template <class Condition>
bool all(std::vector<std::unique_ptr<LoadRacer>>& racers, Condition condition, const char* what) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(SETUP_TIMEOUT_S);
    for (;;) {
        bool done = true;
        for (std::size_t i = 0; i < racers.size(); ++i) {
            LoadRacer& r = *racers[i];
            if (!r.poll(now_ms())) {
                std::fprintf(stderr, "net_load: a player lost its connection while %s\n", what);
                return false;
            }
            r.ride(now_ms());
            done = done && condition(i, r);
        }
        if (done) return true;
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "net_load: timed out while %s\n", what);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

int main(int argc, char** argv) {
    zk::GameIdentity::install();
    zk::OS::set_cmdline(argc, argv);
    const int port = option("--port=", 24680);
    const int rooms = option("--rooms=", 25);
    const int seconds = option("--seconds=", 60);
    const int first = option("--first=", 0);
    std::string track_id = "valle_rojo";
    zk::OS::user_arg_value("--track=", track_id);
    const auto track = zk::GameData::track(track_id);
    if (track == nullptr || rooms < 1 || seconds < 1) {
        std::fprintf(stderr, "usage: net_load --port=N --rooms=N --seconds=N [--first=N] [--track=id]\n");
        return 2;
    }
    const zk::TrackGeometry geo = zk::TrackGeometry::build(track, zk::GameData::terrains());
    // Slow enough that nobody finishes inside the test, so every room races to its end.
    const double speed = std::min(MAX_SPEED, (geo.finish_x() - zk::TrackGeometry::SPAWN_X) / (seconds + 30.0));

    std::vector<std::unique_ptr<LoadRacer>> racers;
    for (int i = 0; i < rooms * PER_ROOM; ++i) {
        racers.push_back(std::make_unique<LoadRacer>(first + i, geo, speed));
        if (!racers.back()->connect(port)) return 1;
    }
    using Stage = LoadRacer::Stage;
    const auto is_host = [](std::size_t i) { return i % PER_ROOM == 0; };
    if (!all(racers, [](std::size_t, const LoadRacer& r) { return r.stage() != Stage::CONNECTING; }, "saying hello")) {
        return 1;
    }
    for (std::size_t i = 0; i < racers.size(); i += PER_ROOM) racers[i]->create_room(track_id);
    if (!all(racers, [&](std::size_t i, const LoadRacer& r) { return !is_host(i) || r.stage() == Stage::IN_ROOM; },
             "opening rooms")) {
        return 1;
    }
    for (std::size_t i = 0; i < racers.size(); ++i) {
        if (!is_host(i)) racers[i]->join_room(racers[i - i % PER_ROOM]->room_code());
    }
    const auto room_ready = [&](std::size_t i, const LoadRacer& r) {
        return !is_host(i) || (r.room_members() == PER_ROOM && r.room_all_ready());
    };
    if (!all(racers, room_ready, "getting ready")) return 1;
    for (std::size_t i = 0; i < racers.size(); i += PER_ROOM) racers[i]->start_race();
    if (!all(racers, [](std::size_t, const LoadRacer& r) { return r.stage() == Stage::RACING; }, "counting down")) {
        return 1;
    }
    std::printf("net_load: %zu players in %d rooms racing\n", racers.size(), rooms);
    std::fflush(stdout);

    const std::int64_t end = now_ms() + seconds * 1000;
    for (auto& r : racers) r->snapshots = r->states_sent = 0;
    const std::int64_t from = now_ms();
    while (now_ms() < end) {
        for (auto& r : racers) {
            r->poll(now_ms());
            r->ride(now_ms());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double span = static_cast<double>(now_ms() - from) / 1000.0;
    std::int64_t states = 0, snapshots = 0, corrections = 0, errors = 0, lost = 0;
    for (auto& r : racers) {
        states += r->states_sent;
        snapshots += r->snapshots;
        corrections += r->corrections;
        errors += r->errors;
        lost += r->stage() == Stage::FAILED ? 1 : 0;
        r->leave();
    }
    const double n = static_cast<double>(racers.size());
    std::printf("net_load: %zu players, %.1f states/s and %.1f snapshots/s each, %lld corrections, %lld errors, "
                "%lld connections lost\n",
                racers.size(), static_cast<double>(states) / n / span, static_cast<double>(snapshots) / n / span,
                static_cast<long long>(corrections), static_cast<long long>(errors), static_cast<long long>(lost));
    return lost == 0 && corrections == 0 && errors == 0 ? 0 : 1;
}
