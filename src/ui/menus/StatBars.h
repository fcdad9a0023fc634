// Eight labelled bars of a bike's ratings (each 0..1) against a base: the part up to the base in
// the accent colour, a gain above it in green. The garage and the upgrade screen show the bike
// with the player's upgrades against the bare bike.
#pragma once

#include "engine/ui/VBoxContainer.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

class StatBars : public VBoxContainer {
public:
    using Ratings = std::vector<std::pair<std::string, double>>;

    struct Row {
        std::string_view key;
        std::string_view caption;
    };
    static constexpr std::array<Row, 8> LABELS = {{
        {"speed", "SPEED"},
        {"acceleration", "ACCELERATION"},
        {"weight", "WEIGHT"},
        {"torque", "TORQUE"},
        {"grip", "GRIP"},
        {"suspension", "SUSPENSION"},
        {"stability", "STABILITY"},
        {"air_control", "AIR CONTROL"},
    }};
    static constexpr double CAPTION_W = 170.0;  // px
    static constexpr double BAR_H = 26.0;
    static constexpr double TRACK_H = 14.0;
    static constexpr double CORNER = 6.0;
    static constexpr double MIN_FILL = 4.0;  // px; a fill this narrow or narrower is not drawn
    static constexpr double MIN_GAIN = 1.0;  // px; a gain this small or smaller shows no green

    // What one bar draws over its track, in px from its left edge: the whole fill (green when
    // it shows a gain) and the accent part up to the base laid over it; 0 for nothing drawn.
    struct Fill {
        double whole = 0.0;
        bool gain = false;
        double base = 0.0;
    };
    static Fill fill_for(double width, double value, double base_value);

    StatBars();

    // Row gap in px, read when the rows are built (on entering the tree): set it before.
    double gap = 13.0;

    // Every row takes its rating (0 when absent) and base (the rating itself when absent).
    void set_ratings(const Ratings& ratings, const Ratings& base = {});
    // The value and base of a row; {0, 0} for a key that is no row.
    std::pair<double, double> row_values(std::string_view key) const;

protected:
    void ready() override;

private:
    class Bar;
    void _build_rows();

    std::vector<Bar*> _bars;  // in LABELS order, once built
    Ratings _value;           // kept for rows built after set_ratings
    Ratings _base;
};

}  // namespace zk
