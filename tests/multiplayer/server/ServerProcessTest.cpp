// The dedicated server as a player meets it: the game binary started with --server on the
// loopback interface, without a display, audio device or fonts, driven by two scripted clients
// that speak the wire protocol themselves.
#include "data/RecordJson.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/RemoteCallCodec.h"
#include "engine/os/Files.h"
#include "multiplayer/protocol/NetCodec.h"
#include "support/NetLoopback.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"
#include "tracks/TrackGeometry.h"
#include "tracks/TrackRecords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zk {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of a monotonic clock whose zero is arbitrary, so a value means something only as a
// difference or together with _clock_offset.
std::int64_t local_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

struct Call {
    std::string name;
    Json args;
};

// One player's program, as far as the protocol goes.
class ScriptedClient {
public:
    // Returns false as soon as one stage fails: opening the connection, up to 10 s for the link,
    // then up to 5 s for the welcome that answers srv_hello.
    bool connect(int port, const std::string& name) {
        if (_net.connect("127.0.0.1", port) != NetTransport::OK) return false;
        if (!until([this] { return _net.is_connected(); }, 10.0)) return false;
        send("srv_hello", Json::array({1, "0.1.0", name, name + "-id"}));
        if (!until([this] { return has("cli_welcome"); })) return false;
        const Json& welcome = last("cli_welcome").args[0];
        // Turns local time into server time for server_ms(). The welcome's travel time is not
        // subtracted, so the result runs behind the server by that much, which is tiny on
        // loopback.
        _clock_offset = welcome["server_time"].get<std::int64_t>() - local_ms();
        return true;
    }
    // ASSERT_TRUE leaves just this function when encoding fails, so the caller goes on. The flush
    // sends the frame now instead of at the next poll.
    void send(const std::string& call, const Json& args) {
        std::vector<std::uint8_t> frame;
        ASSERT_TRUE(RemoteCallCodec::encode(call, args, frame));
        _net.send(NetTransport::SERVER_PEER, NetTransport::RELIABLE_CHANNEL, frame);
        _net.flush();
    }
    void send_state(const ClientState& s) {
        NetCodec::StateBytes bytes{};
        ASSERT_TRUE(NetCodec::encode_client_state(s, bytes));
        std::vector<std::uint8_t> frame;
        RemoteCallCodec::encode_bytes("srv_state", bytes, frame);
        // States go unreliably: a lost one is not sent again, as the next state carries a newer
        // position anyway.
        _net.send(NetTransport::SERVER_PEER, NetTransport::UNRELIABLE_CHANNEL, frame);
        _net.flush();
    }
    // Drains every waiting event. Decoded calls are appended in order of arrival and stay there,
    // so has(), count() and last() look at the whole session; frames that do not decode are
    // dropped.
    void poll() {
        NetEvent e;
        while (_net.poll(e)) {
            if (e.type != NetEvent::Type::RECEIVED) continue;
            Call c;
            if (RemoteCallCodec::decode(e.data, c.name, c.args)) calls.push_back(std::move(c));
        }
    }
    // Tests the condition before the deadline, so something already received succeeds without
    // polling and the result of the last poll still counts. Each round waits up to 2 ms for
    // traffic rather than spinning.
    template <class Done>
    bool until(Done done, double seconds = 5.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            poll();
            _net.wait(0.002);
        }
        return true;
    }
    bool has(const std::string& name) const { return count(name) > 0; }
    int count(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) n += c.name == name ? 1 : 0;
        return n;
    }
    // Searches from the newest call back. The reference points into calls, so a later poll that
    // adds a call may invalidate it: copy what must outlive one. Without a match the args are
    // null, so check has() before indexing them.
    const Call& last(const std::string& name) const {
        static const Call none;
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == name) return *it;
        }
        return none;
    }
    std::int64_t server_ms() const { return local_ms() + _clock_offset; }

    std::vector<Call> calls;

private:
    EnetTransport _net;
    std::int64_t _clock_offset = 0;
};

// A content folder holding one bike, one terrain and one short flat sprint.
struct SprintContent {
    test::TempDir dir;
    // The flat part starts at x = 500, so the finish is at 2500; a spacing of 800 puts checkpoints
    // at 1300 and 2100.
    std::shared_ptr<TrackData> track = test::plain_track({test::flat(2000.0)});
    std::shared_ptr<const TrackGeometry> geo;

    SprintContent() {
        track->id = "sprint";
        track->checkpoint_spacing = 800.0;
        track->coin_groups = {1000.0F};
        const auto terrains = test::smooth_terrains({"dirt"});
        // Built from the same track and terrain that are written to disk below, so the ground
        // height the riders use agrees with the one the server loads.
        geo = std::make_shared<const TrackGeometry>(TrackGeometry::build(track, terrains));
        // The file names match the ids used in the calls: "rookie" is the bike and "sprint" the
        // track.
        write("vehicles", "rookie.json", RecordJson::to_text(VehicleData{}));
        write("terrains", "dirt.json", RecordJson::to_text(*terrains.at("dirt")));
        write("tracks", "sprint.json", RecordJson::to_text(*track));
    }
    void write(const std::string& folder, const std::string& file, const std::string& text) const {
        const std::string path = Files::join(dir.path(), Files::join("data", folder));
        Files::make_dirs(path);
        Files::write_text(Files::join(path, file), text);
    }
};

// The server process on a free port, with no display, audio or fonts in its environment.
struct Server {
    test::TempDir home;
    // Declared after home and therefore destroyed before it, while the folder that receives its
    // output still exists.
    test::SpawnedProgram process;
    int port = 0;
    std::string output() const {
        std::string text;
        Files::read_text(home.file("server.out"), text);
        return text;
    }
    std::vector<std::string> env(const SprintContent& content) const {
        return {"HOME=" + home.path(), "ZOVAKRANT_USER_DIR=" + home.path(), "ZOVAKRANT_RES_DIR=" + content.dir.path(),
                "FONTCONFIG_FILE=/nonexistent", "PATH=/usr/bin:/bin"};
    }
    // Takes the arguments by value, so putting --server in front does not change the caller's
    // list.
    bool start(const SprintContent& content, std::vector<std::string> args) {
        args.insert(args.begin(), "--server");
        return process.start(test::build_dir() + "/zovakrant", args, env(content), home.file("server.out"));
    }
};

TEST(ServerProcess, TwoScriptedPlayersRaceFromHelloToResults) {
    SprintContent content;
    Server server;
    server.port = test::free_port<EnetTransport>();
    ASSERT_NE(server.port, 0);
    ASSERT_TRUE(server.start(content, {"--port=" + std::to_string(server.port), "--min-players=2"}));

    ScriptedClient a;
    ScriptedClient b;
    // Nothing waits for the server's ready line; the 10 s allowed for the link also cover its
    // startup. On failure the server's output tells why.
    ASSERT_TRUE(a.connect(server.port, "Ana")) << server.output();
    ASSERT_TRUE(b.connect(server.port, "Bel"));
    EXPECT_EQ(a.last("cli_welcome").args[0]["name"], "Ana");

    a.send("srv_create_room", Json::array({"rookie", "sprint"}));
    ASSERT_TRUE(a.until([&] { return a.has("cli_room_state"); }));
    const std::string code = a.last("cli_room_state").args[0]["code"];
    b.send("srv_join_room", Json::array({code, "rookie"}));
    b.send("srv_set_ready", Json::array({true}));
    // One room state each for the creation, the join and the ready flag. The two clients have
    // separate connections with no order between them, so without this wait Ana's start could
    // overtake Bel's ready.
    ASSERT_TRUE(a.until([&] { return a.count("cli_room_state") >= 3; }));
    a.send("srv_start_race", Json::array());
    ASSERT_TRUE(a.until([&] { return a.has("cli_race_prepare"); }));
    ASSERT_TRUE(b.until([&] { return b.has("cli_race_prepare"); }));
    const Json prepare = a.last("cli_race_prepare").args[0];
    const std::int64_t start = prepare["start_server_msec"];
    EXPECT_EQ(prepare["your_slot"], 0);
    EXPECT_EQ(b.last("cli_race_prepare").args[0]["your_slot"], 1);

    // Both ride the sprint at 20 states a second, Ana a little faster, until the results come.
    ScriptedClient* riders[2] = {&a, &b};
    // From the spawn at 260 to the finish at 2500 are 2240 px: about 2.36 s for Ana and 2.64 s for
    // Bel, which fixes the order of the results.
    const double speeds[2] = {950.0, 850.0};
    std::int64_t seq = 0;
    // Bounds the loop, so a race that never ends fails at the check for results instead of
    // hanging.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!(a.has("cli_results") && b.has("cli_results")) && Clock::now() < deadline) {
        for (int i = 0; i < 2; ++i) {
            // Before the start the difference is negative and becomes 0, which keeps the rider at
            // the spawn with zero velocity through the countdown.
            const std::int64_t t = std::max<std::int64_t>(0, riders[i]->server_ms() - start);
            // Stops at 3000, past the finish but not far off the end of the track.
            const double x = std::min(TrackGeometry::SPAWN_X + speeds[i] * static_cast<double>(t) / 1000.0, 3000.0);
            ClientState s;
            s.t = t;
            // One counter serves both riders, so Ana sends 1, 3, 5 and Bel 2, 4, 6. Gaps do no
            // harm as long as each rider's own numbers grow.
            s.seq = ++seq;
            s.pose.pos = {x, content.geo->ground_y_at(x) - 40.0};
            s.pose.vel = {t > 0 ? speeds[i] : 0.0, 0.0};
            riders[i]->send_state(s);
        }
        // The condition is never met, so this polls Ana for the full 50 ms and so sets the pace of
        // 20 states a second. Bel's waiting events are then drained in one go.
        a.until([] { return false; }, 0.05);
        b.poll();
    }
    ASSERT_TRUE(a.has("cli_results")) << server.output();
    EXPECT_GT(a.count("cli_snapshot"), 20) << "snapshots come through the countdown and the race";
    Snapshot snap;
    ASSERT_TRUE(NetCodec::decode_snapshot(a.last("cli_snapshot").args[0].get_binary(), snap));
    EXPECT_EQ(snap.entries.size(), 2U);

    const Json results = a.last("cli_results").args[0];
    EXPECT_EQ(results["track"], "sprint");
    EXPECT_EQ(results["count"], 2);
    ASSERT_EQ(results["players"].size(), 2U);
    EXPECT_EQ(results["players"][0]["name"], "Ana");
    EXPECT_EQ(results["players"][0]["finished"], true);
    EXPECT_EQ(results["players"][0]["coins"], 5);
    EXPECT_EQ(results["players"][1]["name"], "Bel");
    EXPECT_EQ(results["players"][1]["position"], 2);
    EXPECT_GT(results["players"][1]["time_ms"].get<int>(), results["players"][0]["time_ms"].get<int>());
    EXPECT_GT(results["players"][0]["reward"]["total"].get<int>(), 0);
    int finished_events = 0;
    // Bel is told of both finishes, her own included; the first argument of cli_event is the kind
    // of event.
    for (const Call& c : b.calls) finished_events += c.name == "cli_event" && c.args[0] == "player_finished" ? 1 : 0;
    EXPECT_EQ(finished_events, 2);

    // Stopped before the log is read, so that lines written during shutdown are searched too.
    EXPECT_EQ(server.process.stop(), 0) << "the server quits cleanly when asked";
    const std::string log = server.output();
    EXPECT_NE(log.find("ZovaKrant dedicated server v0.1.0 (protocol 1) ready on port " + std::to_string(server.port)),
              std::string::npos);
    EXPECT_NE(log.find("Room " + code + ": race finished"), std::string::npos);
    // Nothing looked for a display, a sound card or a font, and nothing went wrong.
    for (const char* unwanted : {"[ERROR]", "[WARN]", "Fontconfig", "App:"}) {
        EXPECT_EQ(log.find(unwanted), std::string::npos) << unwanted << " in the server's output:\n" << log;
    }
}

TEST(ServerProcess, AnOccupiedPortOrABadOptionEndsTheServerWithCodeOne) {
    SprintContent content;
    EnetTransport squatter;
    // The squatter stays in scope to the end of the test, so the port is still held when the
    // server tries to open it.
    const int port = test::listen_on_free_port(squatter, 1);
    ASSERT_NE(port, 0);
    Server busy;
    ASSERT_TRUE(busy.start(content, {"--port=" + std::to_string(port)}));
    EXPECT_EQ(busy.process.wait_exit(20.0), 1);
    EXPECT_NE(busy.output().find("The server could not start (port " + std::to_string(port) + "). Exiting."),
              std::string::npos)
        << busy.output();

    Server wrong;
    ASSERT_TRUE(wrong.start(content, {"--max-connections=5000"}));
    EXPECT_EQ(wrong.process.wait_exit(20.0), 1);
    EXPECT_NE(wrong.output().find("Invalid value for --max-connections="), std::string::npos) << wrong.output();
}

}  // namespace
}  // namespace zk
