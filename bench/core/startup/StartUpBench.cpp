// Start-up to the first menu frame: the real game binary, cold, under the offscreen driver,
// timed from launch until it logs that the main menu was entered (its first frame follows).
#include "engine/os/Files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string game_binary() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return {};
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "zovakrant";
}

// Seconds until the game's log holds the menu line, or a negative value when it never gets
// there within ten seconds. The log file is flushed line by line; a pipe on stdout is not.
double time_to_menu(const std::string& binary, const std::string& user_dir) {
    const std::string log = user_dir + "/logs/game.log";
    std::remove(log.c_str());
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ZOVAKRANT_USER_DIR", user_dir.c_str(), 1);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1.0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::string text;
        zk::Files::read_text(log, text);
        if (text.find("Entered Main menu") != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        usleep(2000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return seconds;
}

void BM_StartUpToMainMenu(benchmark::State& state) {
    const std::string binary = game_binary();
    char dir_template[] = "/tmp/zk_startup_XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (binary.empty() || dir == nullptr || access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError("the game binary is not beside the benchmark");
        return;
    }
    for (auto _ : state) {
        const double s = time_to_menu(binary, dir);
        if (s < 0.0) {
            state.SkipWithError("the game did not reach the main menu");
            break;
        }
        state.SetIterationTime(s);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (ec) state.SetLabel("could not remove the temporary user folder");
}
BENCHMARK(BM_StartUpToMainMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
