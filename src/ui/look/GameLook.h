// The game's look below every screen and world object: its palette and its two fonts. Anything
// that draws text or the game's colours takes them from here; the UI kit builds on it.
#pragma once

#include "engine/math/Color.h"

#include <memory>

namespace zk {

class Font;

class GameLook {
public:
    static constexpr Color BG{0.045, 0.047, 0.055};
    static constexpr Color PANEL{0.075, 0.078, 0.092, 0.84};
    static constexpr Color PANEL_LIGHT{0.125, 0.13, 0.15, 0.9};
    static constexpr Color ACCENT{1.0, 0.43, 0.09};
    static constexpr Color ACCENT_DARK{0.82, 0.28, 0.03};
    static constexpr Color CYAN{0.8, 0.84, 0.92};
    static constexpr Color GOOD{0.4, 0.92, 0.55};
    static constexpr Color BAD{1.0, 0.32, 0.36};
    static constexpr Color TEXT{0.96, 0.96, 0.98};
    static constexpr Color TEXT_DIM{0.6, 0.62, 0.69};
    static constexpr Color GOLD{1.0, 0.82, 0.25};
    static constexpr Color SILVER{0.82, 0.85, 0.9};
    static constexpr Color BRONZE{0.85, 0.55, 0.3};
    static constexpr Color NEAR_WHITE{0.97, 0.97, 0.97};  // pennants and chequered flags

    GameLook() = delete;

    // Condensed bold italic for headings and numbers; a plain weight for body text. Made once
    // and kept for the run; null only when the system has no font at all.
    static std::shared_ptr<const Font> heading_font();
    static std::shared_ptr<const Font> body_font();
};

}  // namespace zk
