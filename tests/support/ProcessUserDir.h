// A temporary user data folder for a whole test or bench binary, set before any test runs and
// handed on to child processes through ZOVAKRANT_USER_DIR, so nothing reaches the player's folder
// even where a test forgets a folder of its own. One static instance per binary.
#pragma once

#include "core/Log.h"
#include "engine/os/OS.h"
#include "TempDir.h"

#include <cstdlib>

namespace zk::test {

class ProcessUserDir {
public:
    static constexpr const char* ENV_NAME = "ZOVAKRANT_USER_DIR";

    ProcessUserDir() {
        // Set whatever the caller's environment says: a developer's own setting may name the real folder.
        setenv(ENV_NAME, _dir.path().c_str(), 1);
        OS::set_user_data_dir(_dir.path());
    }
    ~ProcessUserDir() { Log::shutdown(); }
    ProcessUserDir(const ProcessUserDir&) = delete;
    ProcessUserDir& operator=(const ProcessUserDir&) = delete;

    std::string path() const { return _dir.path(); }

private:
    TempDir _dir;
};

}  // namespace zk::test
