// The home view's decoration: the game's title with its two-colour rule, underline and tagline
// at the top left, and the hero, the player's bike standing on a strip of ground with speed
// lines, in the right part of the view. Draws only; the pointer passes through.
#pragma once

#include "data/VehicleData.h"
#include "engine/ui/Control.h"

#include <memory>

namespace zk {

class HomeDecor : public Control {
public:
    static constexpr const char* GAME_TITLE = "ZOVAKRANT";
    static constexpr const char* TAGLINE = "MOTOCROSS  \u00b7  PHYSICS  \u00b7  ONLINE";
    static constexpr int TITLE_PX = 92;
    static constexpr int TAGLINE_PX = 19;
    static constexpr Vec2 TITLE_AT{86.0, 112.0};  // left end of the baseline
    static constexpr Vec2 TAGLINE_AT{90.0, 162.0};
    static constexpr double HERO_SCALE = 1.7;     // at a 1280 x 720 view

    HomeDecor();

    // The hero, in the player's look; none draws the title only.
    std::shared_ptr<const VehicleData> vehicle;

    // min(W / 1280, H / 720).
    double screen_scale() const;
    // The bike's origin before its bob, and its drawing scale.
    Vec2 hero_base() const;
    double hero_scale() const { return HERO_SCALE * screen_scale(); }
    // Where the hero's wheels stand; the ground band starts there.
    double ground_y() const;

protected:
    void process(double delta) override;
    void draw() override;

private:
    void _draw_title();
    void _draw_hero();

    double _t = 0.0;
};

}  // namespace zk
