// One program of the build (the game binary, the headless test player) run as a process with a
// folder of its own for its user data and its output, which the test reads back.
#pragma once

#include "engine/os/Files.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace zk::test {

struct GameProcess {
    GameProcess(const TempDir& root, const std::string& name) : dir(root.file(name)) { Files::make_dirs(dir); }

    // The program's environment is only its folder, the system's PATH and `extra_env` (besides
    // the sanitizers' settings that every spawned program takes along).
    bool start(const std::string& binary, const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {}) {
        std::vector<std::string> env = {"HOME=" + dir, "ZOVAKRANT_USER_DIR=" + dir, "PATH=/usr/bin:/bin"};
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        return process.start(build_dir() + "/" + binary, args, env, Files::join(dir, "output.txt"));
    }
    std::string read(const std::string& file) const {
        std::string text;
        Files::read_text(Files::join(dir, file), text);
        return text;
    }
    std::string log() const { return read("logs/game.log"); }
    std::string output() const { return read("output.txt"); }
    // What a failed program leaves: its log and what it printed (a sanitizer's report goes there).
    std::string account() const { return log() + "\n--- output ---\n" + output(); }

    std::string dir;
    SpawnedProgram process;
};

}  // namespace zk::test
