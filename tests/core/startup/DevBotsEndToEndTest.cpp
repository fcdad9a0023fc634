// The online test bots: the game binary as the dedicated server on a free port and two more
// copies of it as bots (`--online=host` and `--online=join`, headless, the autopilot on the
// controls), who meet through the room-code file and race one lap of valle_rojo to the server's
// results. The guest starts first and waits for the host's code. Each bot books its reward into
// the developer profile folder, not the player's. About 80 s of real time.
#include "engine/net/EnetTransport.h"
#include "engine/os/Files.h"
#include "save/SaveManager.h"
#include "support/GameProcess.h"
#include "support/NetLoopback.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zk {
namespace {

constexpr double SERVER_START_LIMIT = 30.0;  // s
constexpr double RACE_LIMIT = 300.0;         // s from the bots' start to both bookings
constexpr const char* DEV_SAVE = "dev_save";
constexpr const char* GAME = "zovakrant";
const std::vector<std::string> ENV = {"SDL_AUDIODRIVER=dummy", "FONTCONFIG_FILE=/nonexistent"};

// The races booked into a bot's developer profile; 0 before it was first saved.
int races_booked(const test::GameProcess& bot) {
    if (!Files::exists(Files::join(bot.dir, std::string(DEV_SAVE) + "/" + SaveManager::MAIN_FILE))) return 0;
    SaveManager disk;
    return disk.use_directory(Files::join(bot.dir, DEV_SAVE)) ? disk.data.stats.races : 0;
}

bool wait_for(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

TEST(DevBotsEndToEnd, AHostAndAGuestBotMeetThroughTheCodeFileAndRaceToTheResults) {
    test::TempDir root;
    const int port = test::free_port<EnetTransport>();
    ASSERT_NE(port, 0);
    const std::string port_arg = "--port=" + std::to_string(port);
    test::GameProcess server(root, "server");
    ASSERT_TRUE(server.start(GAME, {"--server", port_arg, "--min-players=2"}, ENV));
    // A bot connects once and does not retry: the server must be listening first.
    ASSERT_TRUE(wait_for(
        [port] {
            EnetTransport probe;
            return probe.listen(port, 1) != NetTransport::OK;  // taken: the server holds it
        },
        SERVER_START_LIMIT))
        << server.output();

    const std::string code_file = root.file("room_code");
    test::GameProcess guest(root, "guest");
    test::GameProcess host(root, "host");
    const std::vector<std::string> common = {"--headless", "--bot", port_arg, "--code-file=" + code_file};
    std::vector<std::string> guest_args = common;
    guest_args.insert(guest_args.end(), {"--online=join", "--as-name=Bel", "--as-look=99,99"});
    std::vector<std::string> host_args = common;
    host_args.insert(host_args.end(), {"--online=host", "--as-name=Ana", "--as-vehicle=falcon"});
    ASSERT_TRUE(guest.start(GAME, guest_args, ENV));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // welcomed before any code exists
    ASSERT_TRUE(host.start(GAME, host_args, ENV));

    const bool booked = wait_for([&] { return races_booked(host) >= 1 && races_booked(guest) >= 1; }, RACE_LIMIT);
    EXPECT_TRUE(booked) << "host:\n" << host.output() << "\nguest:\n" << guest.output();

    const std::string host_out = host.output();
    const std::string guest_out = guest.output();
    const std::string room_line = "BOT host room ";
    const std::size_t at = host_out.find(room_line);
    ASSERT_NE(at, std::string::npos) << host_out;
    const std::size_t from = at + room_line.size();
    const std::string code = host_out.substr(from, host_out.find('\n', from) - from);
    std::string written;
    Files::read_text(code_file, written);
    EXPECT_EQ(written, code);
    for (const std::string& line : {std::string("BOT Ana connecting (0)"), "BOT host room " + code, std::string("BOT host starts the race")}) {
        EXPECT_NE(host_out.find(line + "\n"), std::string::npos) << line << " in:\n" << host_out;
    }
    for (const std::string& line : {std::string("BOT Bel connecting (0)"), "BOT guest ready in " + code}) {
        EXPECT_NE(guest_out.find(line + "\n"), std::string::npos) << line << " in:\n" << guest_out;
    }
    EXPECT_LT(host_out.find("BOT host room"), host_out.find("BOT host starts the race"));

    for (const test::GameProcess* bot : {&host, &guest}) {
        EXPECT_FALSE(Files::exists(Files::join(bot->dir, std::string(SaveManager::SAVE_FOLDER) + "/profile.tmp")));
        SaveManager disk;
        ASSERT_TRUE(disk.use_directory(Files::join(bot->dir, DEV_SAVE)));
        EXPECT_EQ(disk.data.stats.races, 1);
        SaveManager own;
        own.use_directory(Files::join(bot->dir, SaveManager::SAVE_FOLDER));
        EXPECT_EQ(own.data.stats.races, 0) << "the player's own profile is left alone";
    }
    SaveManager host_disk;
    host_disk.use_directory(Files::join(host.dir, DEV_SAVE));
    EXPECT_EQ(host_disk.data.selected_vehicle, "falcon");
    EXPECT_EQ(host_disk.data.player_name, "Ana");

    host.process.stop();
    guest.process.stop();
    EXPECT_EQ(server.process.stop(), 0);
    const std::string log = server.log();
    EXPECT_NE(log.find("race finished"), std::string::npos) << log;
    EXPECT_EQ(log.find("disqualified"), std::string::npos) << log;
}

}  // namespace
}  // namespace zk
