// The test bench of a debug build, driven by the command line: screenshots at set times, a
// timed pause, crash and quit, hidden parts of the race picture, the bike's wear and place, a
// menu screen opened, the time scale, statistics and a jitter measure, the test drivers and the
// online bot. One node under the root for the whole run, also while the game is paused; it
// reaches into each new current scene through the scene's public fields.
#pragma once

#include "dev/DevOptions.h"
#include "dev/JitterMeter.h"
#include "dev/OnlineBot.h"
#include "engine/core/Connection.h"
#include "engine/core/Node.h"
#include "engine/core/NodeRef.h"
#include "engine/os/FileError.h"

#include <string>

namespace zk {

class MainMenu;
class RaceScene;

class DevCommands : public Node {
public:
    static constexpr double STATS_EVERY = 1.0;        // s of the clock
    static constexpr double NEAR_FINISH_LEAD = 500.0;  // px before the finish
    static constexpr double BYTES_PER_MIB = 1048576.0;
    static constexpr const char* CRASH_REASON = "rider";

    // Reads the user arguments once; the profile's later saves go to the developer folder for
    // the switches that race apart from the player's own progress.
    DevCommands();
    ~DevCommands() override;

    const DevOptions& options() const { return _options; }
    // Seconds since the node was made, in game time (the time scale counts).
    double clock() const { return _clock; }
    bool autodrive() const { return _autodrive; }
    const OnlineBot& bot() const { return _bot; }

    static std::string stats_line(int fps, int draw_calls, int objects, int primitives, double memory_mib, int nodes);
    static std::string jitter_line(double mean, bool interpolated, int fps);
    // "out/a.png", 2 -> "out/a_02.png".
    static std::string numbered_shot(const std::string& path, int number);

protected:
    void process(double delta) override;

private:
    RaceScene* _race() const;  // the scene last seen when it is a race with its world built
    void _print_stats(double delta);
    void _measure_jitter();
    void _timed_crash();
    void _arrive();
    void _apply_scene_options(Node& scene);
    void _hide(RaceScene& race, const std::string& part) const;
    void _place_bike(RaceScene& race, double x);
    void _open_screen(MainMenu& menu);
    void _drive();
    void _timed_pause();
    void _screenshots();
    void _save_shot(const std::string& path);
    void _on_shot(const std::string& path, FileError error);
    void _timed_quit();

    DevOptions _options;
    OnlineBot _bot;
    double _clock = 0.0;
    bool _autodrive = false;
    double _stats_clock = 0.0;
    JitterMeter _jitter;
    NodeRef<Node> _last_scene;
    bool _screen_opened = false;
    int _shots_taken = 0;
    bool _single_shot_started = false;
    bool _shot_saved = false;
    Connection _capture_hook;
};

}  // namespace zk
