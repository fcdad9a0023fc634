// The developer switches of a debug build's command line, read once into values: times,
// screenshots, hidden layers, wear, placements, a menu screen, the drivers and the online bot.
// Switches without "=" count only as exact arguments; the others go by their prefix.
#pragma once

#include "dev/WearSpec.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct DevOptions {
    static constexpr const char* DEV_SAVE_FOLDER = "dev_save";  // in the user data folder
    static constexpr const char* HOST = "host";
    static constexpr const char* JOIN = "join";

    // Times are seconds of the developer clock; 0 or less leaves a timed option off.
    double timescale = 1.0;
    bool timescale_given = false;
    bool no_interp = false;
    bool stats = false;
    bool jitter = false;
    std::string shot;
    double shot_at = 3.0;
    double shot_every = 0.0;  // 0 or less: the single shot at shot_at
    double quit_at = 0.0;
    double pause_at = 0.0;
    double crash_at = 0.0;
    // Every word of every --hide=, every --cond= and every --at-x=, in command-line order.
    std::vector<std::string> hide;
    std::vector<WearSpec> cond;
    std::vector<double> at_x;
    bool skip_countdown = false;
    bool near_finish = false;
    std::string screen;
    bool customize = false;

    bool autodrive = false;
    bool wheelie = false;
    bool autopilot = false;

    std::string online;  // "host", "join" or empty
    std::string code_file;
    std::string as_vehicle = "rookie";
    std::string as_name = "Bot";
    int as_paint = 0;
    int as_suit = 0;

    static DevOptions parse(const std::vector<std::string>& args);
    // The non-empty words of a comma-separated list.
    static std::vector<std::string> split_list(std::string_view text);
    // The switches whose runs save the profile to DEV_SAVE_FOLDER: a placed bike or a bot.
    static bool saves_apart(const std::vector<std::string>& args);
};

}  // namespace zk
