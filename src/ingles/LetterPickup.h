// One letter of the race's word lying on the track: a trigger that the bike's chassis takes once,
// drawn as a bobbing tile in the style of the track's biome. It also owns the tile drawing, which
// the word HUD uses for the letters that fly from the bike to its panel.
#pragma once

#include "engine/core/Signal.h"
#include "tracks/TrackTrigger.h"

#include <string>
#include <string_view>

namespace zk {

class CanvasItem;

class LetterPickup : public TrackTrigger {
public:
    static constexpr double RADIUS = 26.0;          // half the side of a tile, px
    static constexpr double TRIGGER_MARGIN = 12.0;  // the trigger circle reaches this beyond the tile
    static constexpr int Z_INDEX = 5;               // over the coins and nitros (4), under the bike (10)
    static constexpr double BOB = 4.0;              // px up and down
    static constexpr double BOB_SPEED = 3.0;        // rad/s
    static constexpr int LETTER_SIZE = 32;
    static constexpr double LETTER_BASELINE = 11.0;  // px below the tile's centre
    static constexpr const char* DEFAULT_STYLE = "moneda";

    explicit LetterPickup(std::string name = "Letter");

    // The position is in the track's coordinates; set `style` before or right after.
    void build(int p_index, std::string p_letter, Vec2 world_pos);

    // The tile style of a biome; coin-like `moneda` for any biome without one of its own.
    static std::string_view style_for(std::string_view biome);
    // The tile of style `kind` with `letter`, centred on the origin of c's draw transform, at
    // animation time t (s). Call from c's draw hook.
    static void draw_tile(CanvasItem& c, std::string_view kind, std::string_view letter, double t);

    bool taken() const { return is_claimed(); }
    double anim_time() const { return _time; }

    // The chassis took the letter at this position of the word.
    Signal<int> picked;

    int index = 0;
    std::string letter;  // upper case
    std::string style = DEFAULT_STYLE;

protected:
    bool _claim(Chassis& chassis) override;
    void _animate(double delta) override;
    void draw() override;

private:
    double _time = 0.0;  // starts at the index, so the letters of a word bob out of step
};

}  // namespace zk
