// The HUD's map of the race as one bar: the local rider's fill with its marker, diamonds for
// the checkpoints, the finish flag at the right end and a dot for each other rider.
#pragma once

#include "engine/ui/Control.h"

#include <vector>

namespace zk {

class ProgressStrip : public Control {
public:
    static constexpr double HEIGHT = 44.0;
    static constexpr double MAX_WIDTH = 560.0;  // a wider rectangle centres the strip in it
    static constexpr double INSET = 18.0;       // px from each end to the bar
    static constexpr double BAR_HEIGHT = 8.0;
    static constexpr double MIN_FILL = 8.0;     // the fill is never shorter than its height
    static constexpr double FOLLOW_RATE = 10.0;  // 1/s: how fast the shown progress catches up

    explicit ProgressStrip(std::string name = "ProgressStrip");

    // Fractions 0..1 of the way from the start to the finish.
    double local_progress = 0.0;
    std::vector<double> remote_progress;

    // The count is not read: the fractions say it all.
    void set_checkpoints(int count, std::vector<double> fractions);
    const std::vector<double>& checkpoints() const { return _checkpoints; }

    // Moves the shown progress toward local_progress and redraws.
    void advance(double delta);
    double shown() const { return _shown; }

    // The strip in its own space: its span (the rectangle's width up to MAX_WIDTH, centred),
    // the bar's left end and length (0 on a strip too narrow for one) and the fill's length.
    double span() const;
    double bar_left() const;
    double bar_length() const;
    double fill_length() const;

protected:
    void draw() override;

private:
    std::vector<double> _checkpoints;
    double _shown = 0.0;
};

}  // namespace zk
