// Points the user data folder at a fresh temp folder for one test, with the log starting afresh there.
#pragma once

#include "core/Log.h"
#include "engine/os/Files.h"
#include "engine/os/OS.h"
#include "support/TempDir.h"

#include <string>

namespace zk::test {

class TempUserDir {
public:
    TempUserDir() : _saved(OS::user_data_dir()) {
        Log::shutdown();
        OS::set_user_data_dir(_dir.path());
    }
    ~TempUserDir() {
        Log::shutdown();
        OS::set_user_data_dir(_saved);
    }
    TempUserDir(const TempUserDir&) = delete;
    TempUserDir& operator=(const TempUserDir&) = delete;

    std::string path(const std::string& relative) const { return _dir.file(relative); }
    std::string log_text() const {
        std::string text;
        Files::read_text(path(Log::LOG_FILE), text);
        return text;
    }

private:
    std::string _saved;
    TempDir _dir;
};

}  // namespace zk::test
