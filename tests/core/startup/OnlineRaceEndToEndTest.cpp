// Whole online races on the loopback interface: the game binary as the dedicated server and two
// headless players (zk_online_client), each a process with its own user folder, who meet in a
// room through the lobby and race one lap of valle_rojo with the scripted rider to the finish.
// Both must receive the same results and book their own reward into their own profile; over a
// poor network (10 % of the unreliable messages lost, 80 ms more each way) as well, and the
// referee must flag neither. Each race takes about 85 s of real time.
#include "engine/net/EnetTransport.h"
#include "engine/os/Files.h"
#include "engine/os/JsonText.h"
#include "save/SaveManager.h"
#include "support/GameProcess.h"
#include "support/NetLoopback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double RACE_LIMIT = 260.0;  // s for a player from its start to its report

struct Scenario {
    const char* name;
    bool lossy;
};
void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

using Program = test::GameProcess;

class OnlineRaceEndToEnd : public ::testing::TestWithParam<Scenario> {};

TEST_P(OnlineRaceEndToEnd, TwoPlayersRaceValleRojoToTheSameResultsAndEachBooksItsReward) {
    test::TempDir root;
    const int port = test::free_port<EnetTransport>();
    ASSERT_NE(port, 0);
    Program server(root, "server");
    // The players keep trying until the server has opened its port.
    ASSERT_TRUE(server.start("zovakrant", {"--server", "--port=" + std::to_string(port), "--min-players=2"},
                             {"FONTCONFIG_FILE=/nonexistent"}));

    const std::string code_file = root.file("room_code");
    Program players[2] = {{root, "ana"}, {root, "bel"}};
    const char* names[2] = {"Ana", "Bel"};
    const char* roles[2] = {"host", "guest"};
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> args = {"--port=" + std::to_string(port), std::string("--name=") + names[i],
                                         std::string("--role=") + roles[i], "--code-file=" + code_file,
                                         "--report=" + Files::join(players[i].dir, "report.json")};
        if (GetParam().lossy) args.emplace_back("--lossy");
        ASSERT_TRUE(players[i].start("zk_online_client", args));
    }
    for (Program& p : players) {
        EXPECT_EQ(p.process.wait_exit(RACE_LIMIT), 0) << "the player did not see the results:\n" << p.account();
    }

    Json reports[2];
    for (int i = 0; i < 2; ++i) {
        std::string error;
        ASSERT_TRUE(JsonText::parse(players[i].read("report.json"), reports[i], error)) << error << "\n" << players[i].log();
    }
    const Json& results = reports[0]["results"];
    EXPECT_EQ(results, reports[1]["results"]) << "both players received the same results";
    EXPECT_EQ(results["track"], "valle_rojo");
    ASSERT_EQ(results["players"].size(), 2U);
    for (const Json& entry : results["players"]) {
        EXPECT_TRUE(entry["finished"].get<bool>()) << entry.dump();
        EXPECT_EQ(entry["dnf_reason"], "");
        EXPECT_GT(entry["reward"]["total"].get<int>(), 0);
    }

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const Json& report = reports[i];
        EXPECT_TRUE(report["flags"].empty()) << "corrections or a disqualification: " << report["flags"].dump();
        EXPECT_GT(report["remote_frames"].get<int>(), 600) << "the other player's bike was on show";
        Json own;
        for (const Json& entry : results["players"]) {
            if (entry["slot"] == report["my_slot"]) own = entry;
        }
        ASSERT_FALSE(own.is_null());
        EXPECT_EQ(own["name"], names[i]);
        const int total = own["reward"]["total"].get<int>();
        EXPECT_EQ(report["result"]["reward_coins"], total);
        EXPECT_EQ(report["result"]["position"], own["position"]);

        SaveManager disk;
        ASSERT_TRUE(disk.use_directory(Files::join(players[i].dir, SaveManager::SAVE_FOLDER))) << "no profile on disk";
        EXPECT_EQ(disk.data.coins, total) << "the reward booked into this player's own profile";
        EXPECT_EQ(disk.data.stats.races, 1);
        EXPECT_EQ(disk.data.stats.finished, 1);
        EXPECT_EQ(disk.data.stats.wins, own["position"] == 1 ? 1 : 0);
        EXPECT_TRUE(disk.data.records.empty());
        if (GetParam().lossy) {
            EXPECT_GT(report.value("lost_messages", 0), 20) << "the poor network lost nothing";
        }
    }

    EXPECT_EQ(server.process.stop(), 0);
    const std::string log = server.log();
    EXPECT_NE(log.find("race finished"), std::string::npos);
    for (const char* unwanted : {"disqualified", "[ERROR]"}) {
        EXPECT_EQ(log.find(unwanted), std::string::npos) << unwanted << " in the server's log:\n" << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, OnlineRaceEndToEnd,
                         ::testing::Values(Scenario{"Loopback", false}, Scenario{"LossyAndSlow", true}),
                         [](const ::testing::TestParamInfo<Scenario>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zk
