// The player's preferences, stored in the profile under "settings" with these keys in this order.
#pragma once

#include "multiplayer/protocol/NetProtocol.h"

#include <array>
#include <string>
#include <string_view>

namespace zk {

struct PlayerSettings {
    static constexpr double VOLUME_MIN = 0.0;  // volumes are linear factors
    static constexpr double VOLUME_MAX = 1.0;
    static constexpr double TOUCH_OPACITY_MIN = 0.1;  // the settings slider's range
    static constexpr double TOUCH_OPACITY_MAX = 1.0;
    // The English levels in order of difficulty; a level's index is its place here.
    static constexpr std::array<std::string_view, 5> ENGLISH_LEVELS = {"A1", "A2", "B1", "B2", "C1"};

    double vol_master = 1.0;
    double vol_music = 0.7;
    double vol_sfx = 0.9;
    double vol_engine = 0.7;
    double vol_ui = 0.9;
    double vol_env = 0.6;
    double touch_opacity = 1.0;
    bool blood = true;
    bool fuel_enabled = false;  // carried; nothing reads it
    bool show_debug = false;
    bool performance_mode = false;  // physics at 60 instead of 120 ticks per second
    std::string server_address = NetProtocol::default_server_address();
    std::string english_level = std::string(ENGLISH_LEVELS[0]);
    bool tutorial_done = false;

    // Puts values a hand-edited save may hold back into range: volumes, the touch opacity and
    // an unknown English level (which becomes the first).
    void repair();

    bool operator==(const PlayerSettings&) const = default;

    template <class V>
    void visit_fields(V& v) {
        v.field("vol_master", vol_master);
        v.field("vol_music", vol_music);
        v.field("vol_sfx", vol_sfx);
        v.field("vol_engine", vol_engine);
        v.field("vol_ui", vol_ui);
        v.field("vol_env", vol_env);
        v.field("touch_opacity", touch_opacity);
        v.field("blood", blood);
        v.field("fuel_enabled", fuel_enabled);
        v.field("show_debug", show_debug);
        v.field("performance_mode", performance_mode);
        v.field("server_address", server_address);
        v.field("english_level", english_level);
        v.field("tutorial_done", tutorial_done);
    }
};

}  // namespace zk
