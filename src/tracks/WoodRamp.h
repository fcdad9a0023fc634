// A built-up stretch of the track dressed as a man-made structure on the track's own ground
// line: a wooden trestle, a ship's hull, a stone wall or a steel roller-coaster girder. Drawing
// only: the bike rides the profile, and the structure adds no collision. Drawn once.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class WoodRamp : public Node2D {
public:
    static constexpr double THICK = 46.0;      // deck depth under the surface line, px
    static constexpr double PLANK = 26.0;      // plank spacing of the wooden deck
    static constexpr double BEAM_GAP = 150.0;  // wooden support beams
    static constexpr double POST_GAP = 130.0;  // coaster posts
    static constexpr double FOOT_DROP = 90.0;  // supports reach this far under the lowest deck
    static constexpr int DRAW_LAYER = 3;       // over the ground and the decks, under spikes and the bike

    static constexpr std::string_view WOOD = "madera";
    static constexpr std::string_view SHIP = "barco";
    static constexpr std::string_view STONE = "piedra";

    // The look of a track's structures by its biome.
    static std::string_view style_for(std::string_view biome);

    explicit WoodRamp(std::string name = "WoodRamp") : Node2D(std::move(name)) {}

    // The profile's points from x0 to x1 become the deck's surface; with fewer than two the
    // structure stays empty.
    void build(std::span<const Vec2> ground, double x0, double x1);

    bool coaster = false;  // a steel coaster whatever the style
    std::string style = std::string(WOOD);

    const std::vector<Vec2>& top() const { return _top; }
    double base_y() const { return _base_y; }

protected:
    void draw() override;

private:
    double _h(double x) const;
    double _first_x() const { return _top.front().x; }
    double _last_x() const { return _top.back().x; }
    // _top moved down by dy, into the scratch line.
    const std::vector<Vec2>& _shifted(double dy);
    void _band(double from, double to, const Color& color, const Color& edge);

    void _draw_trestle();
    void _draw_coaster();
    void _draw_hull();
    void _draw_masonry();

    std::vector<Vec2> _top;
    std::vector<Vec2> _line;
    std::vector<Vec2> _band_points;
    double _base_y = 0.0;
};

}  // namespace zk
