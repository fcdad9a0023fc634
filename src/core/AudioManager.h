// Stand-in for the sound singleton: it holds its place in the start order and takes the
// interface's sound requests silently until the sound synthesis and audio buses are built.
#pragma once

#include "engine/core/Node.h"

#include <string_view>

namespace zk {

class AudioManager : public Node {
public:
    AudioManager();
    ~AudioManager() override;
    // The first AudioManager made, until it is destroyed.
    static AudioManager* instance();

    // An interface sound by name ("click"); silent in this stand-in.
    void play_ui(std::string_view /*name*/ = "click") {}
    // A synthesised effect ("coin", "beep") at a volume in dB and a pitch factor; silent here.
    void play_sfx(std::string_view /*name*/, double /*volume_db*/ = 0.0, double /*pitch*/ = 1.0) {}
    // Asking for the music loop and stopping it; music is switched off in this game, and both are
    // silent here.
    void play_music() {}
    void stop_music() {}
};

}  // namespace zk
