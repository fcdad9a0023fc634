// One program of the build (the game binary, the headless test player) run as a process with a
// folder of its own for its user data and its output, which the test reads back.
#pragma once

#include "engine/os/Files.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace zk::test {

struct GameProcess {
    GameProcess(const TempDir& root, const std::string& name) : dir(root.file(name)) { Files::make_dirs(dir); }

    // The sanitizers' settings that a program of a sanitized build runs under, as the test does.
    static constexpr const char* SANITIZER_SETTINGS[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};

    // The program's environment is only its folder, the system's PATH, the test's sanitizer
    // settings and `extra_env`, which may replace those.
    bool start(const std::string& binary, const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {}) {
        std::vector<std::string> env = {"HOME=" + dir, "ZOVAKRANT_USER_DIR=" + dir, "PATH=/usr/bin:/bin"};
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        for (const char* name : SANITIZER_SETTINGS) {
            const std::string prefix = std::string(name) + "=";
            const bool replaced = std::any_of(extra_env.begin(), extra_env.end(),
                                              [&](const std::string& e) { return e.starts_with(prefix); });
            if (const char* value = std::getenv(name); value != nullptr && !replaced) env.push_back(prefix + value);
        }
        return process.start(build_dir() + "/" + binary, args, env, Files::join(dir, "output.txt"));
    }
    std::string read(const std::string& file) const {
        std::string text;
        Files::read_text(Files::join(dir, file), text);
        return text;
    }
    std::string log() const { return read("logs/game.log"); }
    std::string output() const { return read("output.txt"); }

    std::string dir;
    SpawnedProgram process;
};

}  // namespace zk::test
