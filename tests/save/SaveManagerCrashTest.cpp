// Kills a real process with SIGKILL while it commits a changing profile in a loop, then loads what
// it left behind, many times over.
#include "save/SaveManager.h"

#include "support/TempContent.h"
#include "support/TempUserDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zk {
namespace {

constexpr int KILLS = 200;
// A durable commit takes about a millisecond here; kills land anywhere in the first few.
constexpr int MAX_KILL_DELAY_US = 6000;

// Generation g of the profile: coins say which one it is, and the rest changes size and content
// with it, so a torn or mixed file cannot pass for a whole one.
PlayerData generation(std::int64_t g) {
    PlayerData p;
    p.player_id = "00112233445566778899aabb";
    p.player_name = "Rider " + std::to_string(g % 1000);
    p.coins = g;
    p.unlocked_vehicles = {"rookie"};
    p.unlocked_tracks = {"valle_rojo"};
    for (std::int64_t i = 0; i < 1 + g % 17; ++i) {
        const std::string track = "track_" + std::to_string(i);
        p.records[track] = {30.0 + static_cast<double>(g) * 0.01 + static_cast<double>(i), "rookie", "2024-01-01"};
        p.upgrades["rookie"][track] = static_cast<int>((g + i) % 21);
    }
    p.stats.races = g * 3;
    return p;
}

// The child: commits generation after generation and reports each one done down the pipe.
[[noreturn]] void commit_forever(const std::string& dir, std::int64_t first, int report_fd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
    SaveManager m;
    m.save_dir = dir;
    for (std::int64_t g = first;; ++g) {
        m.data = generation(g);
        if (!m.commit()) _exit(3);
        if (write(report_fd, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) _exit(4);
    }
}

struct KilledRun {
    bool killed = false;
    std::int64_t last_done = -1;  // last generation whose commit returned, -1 for none
};

KilledRun run_and_kill(const std::string& dir, std::int64_t first, std::chrono::microseconds delay) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        commit_forever(dir, first, fds[1]);
    }
    close(fds[1]);
    KilledRun run;
    if (pid > 0) {
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        std::int64_t g = 0;
        while (read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) run.last_done = g;
    }
    close(fds[0]);
    return run;
}

TEST(SaveManagerCrash, AKillAtAnyMomentLosesNoCommittedProfile) {
    test::TempUserDir user;
    test::TempContent content;
    const std::string dir = user.path("save");
    {
        SaveManager first;
        first.save_dir = dir;
        first.data = generation(0);
        ASSERT_TRUE(first.commit());
    }
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay_us(0, MAX_KILL_DELAY_US);
    std::int64_t committed = 0;    // newest generation whose commit returned
    std::int64_t last_loaded = 0;  // what the previous load gave
    int in_flight_loads = 0;
    for (int trial = 0; trial < KILLS; ++trial) {
        const std::int64_t first = last_loaded + 1;
        const KilledRun run = run_and_kill(dir, first, std::chrono::microseconds(delay_us(rng)));
        ASSERT_TRUE(run.killed) << "kill " << trial << ": the child ended on its own (seed " << seed << ")";
        committed = std::max(committed, run.last_done);
        const std::int64_t newest_started = run.last_done < 0 ? first : run.last_done + 1;

        SaveManager loader;
        loader.save_dir = dir;
        ASSERT_TRUE(loader.load_game()) << "kill " << trial << ": a new profile replaced the saved one (seed " << seed << ")";
        const std::int64_t g = loader.data.coins;
        // Never older than the last completed commit, nor than what the last load gave (which may
        // have been a commit cut short); at most the commit that was under way.
        EXPECT_GE(g, committed) << "kill " << trial << " (seed " << seed << ")";
        EXPECT_GE(g, last_loaded) << "kill " << trial << " (seed " << seed << ")";
        EXPECT_LE(g, newest_started) << "kill " << trial << " (seed " << seed << ")";
        ASSERT_EQ(loader.data, generation(g)) << "kill " << trial << ": the loaded profile is not whole (seed " << seed << ")";
        if (g == newest_started && g > committed) ++in_flight_loads;
        last_loaded = g;
    }
    RecordProperty("in_flight_loads", in_flight_loads);
    RecordProperty("generations", static_cast<int>(last_loaded));
}

}  // namespace
}  // namespace zk
