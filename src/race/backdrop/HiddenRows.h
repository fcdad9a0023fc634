// Where the race world, drawn over the backdrop, hides it: the screen cut into columns BAND px
// wide, each hidden from a row down to the bottom edge. The backdrop leaves out what is hidden,
// which a software rasterizer would otherwise fill only to have it painted over.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace zk {

class HiddenRows {
public:
    static constexpr double BAND = 32.0;  // px
    static constexpr double NOWHERE = std::numeric_limits<double>::infinity();

    // Every band of a screen that wide, hidden nowhere.
    void reset(double width);
    // Band i (from x = i·BAND) is hidden from row y down.
    void hide_from(std::size_t band, double y);

    std::size_t bands() const { return _from.size(); }
    double from(std::size_t band) const { return _from[band]; }
    // The row from which everything over x0..x1 on the screen is hidden; NOWHERE where part of it
    // is not.
    double from_over(double x0, double x1) const;
    // Above this row nothing is hidden.
    double highest() const { return _highest; }

private:
    std::vector<double> _from;
    double _highest = NOWHERE;
};

}  // namespace zk
