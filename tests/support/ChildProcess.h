// Runs a piece of a test in a child process: one that may crash or hang without taking the test
// binary with it, or one that must not have the root's right to read every file. The child
// reports through its exit code and the files it leaves; it ends with _exit, so the parent's
// temporary folders are not removed by it.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zk::test {

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uid_t NOBODY = 65534;  // the unprivileged user and group of Debian
    static constexpr int SETUP_FAILED = 125;

    enum class End { EXITED, CRASHED, HUNG };
    struct Outcome {
        End end = End::CRASHED;
        int code = -1;  // the exit code when EXITED, else the signal
    };

    // `body` returns the child's exit code. With `unprivileged`, a child of root runs as nobody.
    explicit ChildProcess(const std::function<int()>& body, bool unprivileged = false) {
        std::fflush(nullptr);
        _pid = fork();
        if (_pid != 0) return;
        if (unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
            _exit(SETUP_FAILED);
        }
        int code = SETUP_FAILED;
        try {
            code = body();
        } catch (...) {
            // As an uncaught exception ends the game: never back into the parent's test.
            std::abort();
        }
        std::fflush(nullptr);
        _exit(code);
    }
    ~ChildProcess() {
        if (_pid > 0) wait(Clock::now());
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // A child still running at `deadline` is killed and counts as hung.
    Outcome wait(Clock::time_point deadline) {
        Outcome out;
        while (!ended(deadline, out)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return out;
    }
    // Without waiting: false while the child runs and `deadline` has not come.
    bool ended(Clock::time_point deadline, Outcome& out) {
        if (_pid <= 0) return true;
        int status = 0;
        const pid_t done = waitpid(_pid, &status, WNOHANG);
        if (done == 0 && Clock::now() < deadline) return false;
        if (done == 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            out = {End::HUNG, SIGKILL};
        } else if (done == _pid && WIFEXITED(status)) {
            out = {End::EXITED, WEXITSTATUS(status)};
        } else {
            out = {End::CRASHED, done == _pid && WIFSIGNALED(status) ? WTERMSIG(status) : -1};
        }
        _pid = -1;
        return true;
    }
    Outcome wait_for(Clock::duration limit) { return wait(Clock::now() + limit); }

    // For the child: allocations past `bytes` fail, so a runaway one ends the child instead of
    // filling the machine's memory. AddressSanitizer maps far more than it uses, so it is left
    // without a limit (it caps single allocations itself).
    static void limit_memory(rlim_t bytes) {
#ifndef __SANITIZE_ADDRESS__
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)bytes;
#endif
    }

private:
    pid_t _pid = -1;
};

}  // namespace zk::test
