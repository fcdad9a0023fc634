// Runs another program of the build (the game binary as a server, say) with an environment of
// the test's choosing, and ends it when the test is done with it. The sanitizers' options of the
// test's own environment go along unless `env` sets them, so a sanitized child reads the same
// suppressions.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zk::test {

// The folder of the running test binary, where the build puts its other programs.
inline std::string build_dir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

class SpawnedProgram {
public:
    SpawnedProgram() = default;
    ~SpawnedProgram() { stop(); }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    // Standard output and error go to `output_file`. False when it could not be started.
    bool start(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& output_file) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> full_env = env;
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const std::string prefix = std::string(name) + "=";
            const bool set = std::any_of(env.begin(), env.end(), [&](const std::string& e) { return e.starts_with(prefix); });
            if (const char* value = std::getenv(name); value != nullptr && !set) full_env.push_back(prefix + value);
        }
        std::vector<char*> envp;
        for (const std::string& e : full_env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        const int error = posix_spawn(&_pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (error != 0) _pid = -1;
        return _pid > 0;
    }

    // The exit code once the program has ended within `seconds`; -1 when it is still running
    // (or died of a signal).
    int wait_exit(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (_pid > 0) {
            int status = 0;
            const pid_t done = waitpid(_pid, &status, WNOHANG);
            if (done == _pid) {
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // Asks the program to quit as a user's system would; kills it if it does not.
    int stop(double seconds = 5.0) {
        if (_pid <= 0) return -1;
        kill(_pid, SIGTERM);
        const int code = wait_exit(seconds);
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
        return code;
    }

    bool running() const { return _pid > 0; }
    pid_t pid() const { return _pid; }

private:
    pid_t _pid = -1;
};

}  // namespace zk::test
