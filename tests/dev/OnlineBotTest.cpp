// The online test bot's steps against a network node whose transport records what is sent and
// takes in what the test plays as the server.
#include "dev/DevOptions.h"
#include "dev/OnlineBot.h"
#include "engine/core/SceneTree.h"
#include "engine/os/Files.h"
#include "progression/Customization.h"
#include "save/SaveManager.h"
#include "support/RecordedClient.h"
#include "support/TempDir.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

// Drives the bot frame by frame through a host's or a guest's session and checks the BOT lines it
// prints, the step it is at and the calls it sends. BotBench holds the tree, the save, the client
// and the bot. A test alternates between frames(), which lets the bot act, and welcome() or
// room(), which play the server's answers. The order counts: the bot stays at its WELCOME step
// until welcome() has come, and room() then gives it a code to work with. The last test covers
// options that keep the bot off.
constexpr double FRAME = 1.0 / 60.0;

// Members are destroyed in reverse order: the bot goes first, then the client, then the tree they
// worked on, and the temporary directories last. Keep that order when adding a member.
struct BotBench {
    explicit BotBench(std::vector<std::string> bot_args) : args(std::move(bot_args)) {
        save = tree.root()->make_child<SaveManager>();
        client = std::make_unique<test::RecordedClient>(tree, *tree.root());
        tree.change_scene(std::make_unique<Node>("Menu"));
        tree.process_step(FRAME);
        bot = std::make_unique<OnlineBot>(DevOptions::parse(args), args);
    }
    // The bot's frames, `seconds` of them; the BOT lines they printed.
    std::string frames(double seconds) {
        ::testing::internal::CaptureStdout();
        // The sum starts at 0, so frames(FRAME) runs exactly one frame: the next t equals FRAME
        // and is no longer below it.
        for (double t = 0.0; t < seconds; t += FRAME) {
            bot->update(FRAME, tree);
            client->pump();
        }
        // gtest allows one stdout capture at a time, so frames() must not be called while another
        // capture is open.
        std::istringstream out(::testing::internal::GetCapturedStdout());
        std::string lines;
        for (std::string line; std::getline(out, line);) {
            // rfind limited to position 0 matches only at the start of the line, so other output
            // is dropped. getline took the newline off, hence it is put back.
            if (line.rfind("BOT ", 0) == 0) lines += line + "\n";
        }
        return lines;
    }
    // The connection is injected and pumped through before the greeting, as a server can only
    // greet a peer that is already connected.
    void welcome() {
        client->transport().inject_connect(NetTransport::SERVER_PEER);
        client->pump();
        client->from_server("cli_welcome", Json::array({{{"peer_id", test::RecordedClient::CLIENT_ID}}}));
    }
    // A room with this client as its one player. With min_players at 1 nobody else is needed, so
    // `ready` is what holds the host back or lets it start.
    void room(const std::string& code, bool ready) {
        const Json me = {{"id", test::RecordedClient::CLIENT_ID}, {"name", "Me"}, {"vehicle", "rookie"}, {"paint", 0},
                         {"suit", 0}, {"ready", ready}, {"host", false}, {"connected", true}};
        const Json state = {{"code", code},  {"track", "valle_rojo"}, {"state", 0}, {"host", test::RecordedClient::CLIENT_ID},
                            {"players", Json::array({me})}, {"max_players", 8}, {"min_players", 1}};
        client->from_server("cli_room_state", Json::array({state}));
    }
    std::vector<std::string> sent_names() {
        std::vector<std::string> names;
        for (const test::Call& c : client->sent()) names.push_back(c.name);
        return names;
    }

    test::TempUserDir user;
    test::TempDir files;
    std::vector<std::string> args;
    SceneTree tree;
    SaveManager* save = nullptr;
    std::unique_ptr<test::RecordedClient> client;
    std::unique_ptr<OnlineBot> bot;
};

TEST(OnlineBot, TheHostConnectsToTheGivenPortInItsLookCreatesTheRoomPublishesItsCodeAndStarts) {
    test::TempDir dir;
    const std::string code_file = dir.file("code");
    BotBench bench({"--online=host", "--port=31234", "--code-file=" + code_file, "--as-name=Ana", "--as-vehicle=titan",
                    "--as-look=99,99"});
    ASSERT_TRUE(bench.bot->active());
    // 0.9 s and the 0.2 s after it make 1.1 s, so the one-second wait runs out inside the second
    // call.
    EXPECT_EQ(bench.frames(0.9), "") << "a second before connecting";
    EXPECT_EQ(bench.frames(0.2), "BOT Ana connecting (0)\n");
    EXPECT_EQ(bench.client->transport().connect_host, OnlineBot::SERVER_HOST);
    EXPECT_EQ(bench.client->transport().connect_port, 31234) << "the server's --port=, not the default";
    const PlayerData& profile = bench.save->data;
    EXPECT_EQ(profile.selected_vehicle, "titan");
    EXPECT_NE(std::find(profile.unlocked_vehicles.begin(), profile.unlocked_vehicles.end(), "titan"),
              profile.unlocked_vehicles.end());
    // The 99s asked for lie past the end, and have to arrive in the profile cut down to the last
    // index.
    const PlayerData::Look look = Customization::choice(profile, "titan");
    EXPECT_EQ(look.paint, PlayerData::LOOK_INDEX_MAX) << "the last paint";
    EXPECT_EQ(look.suit, PlayerData::LOOK_INDEX_MAX) << "the last suit";
    EXPECT_EQ(profile.player_name, "Ana");

    bench.frames(0.5);
    EXPECT_EQ(bench.bot->step(), OnlineBot::Step::WELCOME) << "waits for the welcome";
    bench.sent_names();
    bench.welcome();
    bench.frames(FRAME);
    const std::vector<std::string> sent = bench.sent_names();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "srv_create_room"), sent.end());
    EXPECT_EQ(bench.bot->step(), OnlineBot::Step::HOST_ROOM);

    bench.room("AB-12345", false);
    EXPECT_EQ(bench.frames(FRAME), "BOT host room AB-12345\n");
    std::string written;
    EXPECT_EQ(Files::read_text(code_file, written), FileError::OK);
    EXPECT_EQ(written, "AB-12345");
    // The room has not changed for half a second of frames: its line must not be printed again,
    // and the race must not start.
    EXPECT_EQ(bench.frames(0.5), "") << "not everyone is ready";
    bench.room("AB-12345", true);
    EXPECT_EQ(bench.frames(FRAME), "BOT host starts the race\n");
    EXPECT_EQ(bench.bot->step(), OnlineBot::Step::DONE);
}

TEST(OnlineBot, TheGuestWaitsForACodeInTheFileThenJoinsAndGetsReady) {
    test::TempDir dir;
    const std::string code_file = dir.file("code");
    BotBench bench({"--online=join", "--code-file=" + code_file});
    EXPECT_EQ(bench.frames(1.1), "BOT Bot connecting (0)\n");
    EXPECT_EQ(bench.client->transport().connect_port, 24680) << "the default port";
    bench.welcome();
    // The code file has not been written yet, so these frames also cover a guest that finds
    // nothing to read.
    bench.frames(0.5);
    Files::write_text(code_file, " \n\t");
    bench.frames(0.5);
    EXPECT_EQ(bench.bot->step(), OnlineBot::Step::WELCOME) << "white space is no code";
    // The result is dropped on purpose: join[0] below has to be the join request, not something
    // sent earlier.
    bench.sent_names();
    // The code is sent without the spaces and newline around it and in capitals: "  cd-67890 \n"
    // becomes "CD-67890".
    Files::write_text(code_file, "  cd-67890 \n");
    bench.frames(FRAME);
    const std::vector<test::Call> join = bench.client->sent();
    ASSERT_FALSE(join.empty());
    EXPECT_EQ(join[0].name, "srv_join_room");
    EXPECT_EQ(join[0].args[0], "CD-67890");
    bench.room("CD-67890", false);
    EXPECT_EQ(bench.frames(FRAME), "BOT guest ready in CD-67890\n");
    const std::vector<std::string> sent = bench.sent_names();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "srv_set_ready"), sent.end());
    EXPECT_EQ(bench.bot->step(), OnlineBot::Step::DONE);
}

TEST(OnlineBot, AnUnknownRoleOrABadPortLeavesTheBotOffWithAnError) {
    struct Case {
        std::vector<std::string> args;
        const char* logged;
    };
    // Port numbers run up to 65535, so 70000 is too large, and 0 names no port to connect to.
    const Case cases[] = {
        {{"--online=watch"}, "Unknown bot role for --online=\"watch\": expected host or join"},
        {{"--online=join", "--port=70000"}, "Invalid value for --port= \"70000\""},
        {{"--online=host", "--port=0"}, "Invalid value for --port= \"0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        BotBench bench(c.args);
        EXPECT_FALSE(bench.bot->active());
        // Two seconds is twice the wait before connecting, so a bot that was on would have printed
        // its line by now.
        EXPECT_EQ(bench.frames(2.0), "");
        EXPECT_NE(bench.user.log_text().find(c.logged), std::string::npos) << bench.user.log_text();
    }
    // A host without a code file still runs; it only logs that the file is not given.
    BotBench no_file({"--online=host"});
    EXPECT_TRUE(no_file.bot->active());
    EXPECT_NE(no_file.user.log_text().find("The host bot has no --code-file="), std::string::npos);
}

}  // namespace
}  // namespace zk
