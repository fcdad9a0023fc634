// A developer scene that draws every bike of the catalogue side by side (or a chosen few,
// larger) in a chosen wear, to look at the bike art of all bikes at once; with --shot= it saves
// the picture as a PNG file and quits. It reads its own options: --bikes=, --cond= and --shot=.
// Bikes that would overlap in one row are laid out in rows, a little smaller where needed.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class BikeSheet : public Control {
public:
    // The start-up switch that opens the sheet instead of the game, in debug builds.
    static constexpr const char* SWITCH = "--bike-sheet";
    static constexpr Color BACKGROUND{0.22, 0.28, 0.36};
    static constexpr Color GROUND{0.4, 0.2, 0.14};
    static constexpr double GROUND_FROM = 0.78;  // of the height
    static constexpr double BIKES_AT = 0.5;
    static constexpr double NAME_BASELINE = 0.9;
    static constexpr int NAME_SIZE = 30;  // px
    static constexpr double SCALE_ALL = 1.35;
    static constexpr double SCALE_CHOSEN = 3.0;
    static constexpr double WHEEL_TURN = 0.3;  // rad
    static constexpr double SHOT_DELAY = 0.6;  // s from the start to the picture
    // Room a bike with its rider and its name needs at scale 1, px.
    static constexpr double BIKE_SPAN = 210.0;
    static constexpr double BIKE_TALL = 230.0;

    struct Layout {
        int rows = 1;
        int columns = 1;
        double scale = 1.0;
    };
    // One row of `count` cells at `scale` when the bikes fit side by side; otherwise the number of
    // rows that shows them largest without overlap, never above `scale`.
    static Layout layout(Vec2 area, int count, double scale);

    BikeSheet();

    // The catalogue's bikes by price; with ids, only those among them, still in that order.
    static std::vector<std::shared_ptr<const VehicleData>> bikes(const std::vector<std::string>* ids);

protected:
    void ready() override;
    void draw() override;

private:
    void _save_and_quit(const std::string& path);
};

}  // namespace zk
