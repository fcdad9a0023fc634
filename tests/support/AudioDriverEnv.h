// Points SDL's audio at one driver for a test (the disk driver with its file and pace, or the
// dummy) and puts the tests' default, the dummy driver, back at the end.
#pragma once

#include <cstdlib>
#include <string>

namespace zk::test {

class AudioDriverEnv {
public:
    // For the disk driver: the file it writes, and the milliseconds it waits per block ("0": as
    // fast as it can; unset: real time).
    explicit AudioDriverEnv(const char* driver, const std::string& disk_file = "", const char* disk_delay_ms = nullptr) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (!disk_file.empty()) setenv("SDL_DISKAUDIOFILE", disk_file.c_str(), 1);
        if (disk_delay_ms != nullptr) setenv("SDL_DISKAUDIODELAY", disk_delay_ms, 1);
    }
    ~AudioDriverEnv() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    AudioDriverEnv(const AudioDriverEnv&) = delete;
    AudioDriverEnv& operator=(const AudioDriverEnv&) = delete;
};

}  // namespace zk::test
