// One taken letter on its way from the bike to its slot in the word panel: it pops up and hovers
// above the bike, then flies in an arc into the slot, shrinking as it lands.
#pragma once

#include "engine/scene/Node2D.h"

#include <functional>
#include <string>
#include <string_view>

namespace zk {

class FlyingLetter : public Node2D {
public:
    // Draws the tile of a style with a letter at an animation time, centred on the origin.
    using TilePainter = std::function<void(CanvasItem& c, std::string_view kind, std::string_view letter, double t)>;

    static constexpr double HOLD = 0.7;     // s hovering above the bike
    static constexpr double GROW = 0.25;    // s to grow to full size
    static constexpr double FLIGHT = 0.55;  // s from the hover to the slot
    static constexpr double RISE = 120.0;   // px above the bike
    static constexpr double HOVER_BOB = 10.0;
    static constexpr double HOVER_BOB_SPEED = 8.0;  // rad/s
    static constexpr double ARC = 60.0;     // px the flight lifts at its middle
    static constexpr double START_SCALE = 0.3;
    static constexpr double HOLD_SCALE = 1.2;
    static constexpr double LAND_SCALE = 0.8;
    static constexpr int Z_INDEX = 50;      // over the rest of the HUD

    // from is asked every frame (the bike on the screen); target is the slot's centre.
    FlyingLetter(std::string letter, std::string kind, std::function<Vec2()> from, Vec2 target,
                 std::function<void()> on_done, TilePainter painter);

    double time() const { return _t; }
    static double duration() { return HOLD + FLIGHT; }

protected:
    void ready() override;
    void process(double delta) override;
    void draw() override;

private:
    // Position and scale for the current time; true once it has landed.
    bool _place();

    std::string _letter;
    std::string _kind;
    std::function<Vec2()> _from;
    Vec2 _target;
    std::function<void()> _on_done;
    TilePainter _painter;
    double _t = 0.0;
    bool _landed = false;
};

}  // namespace zk
