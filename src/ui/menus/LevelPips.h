// A row of level pips for an upgrade: lit in the accent colour up to the level, faint after.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class LevelPips : public Control {
public:
    static constexpr double HEIGHT = 18.0;  // px
    static constexpr double GAP = 8.0;
    static constexpr double MAX_PIP = 46.0;

    LevelPips();

    void set_levels(int level, int max_level);
    int level() const { return _level; }
    int max_level() const { return _max_level; }
    // min(MAX_PIP, (width - GAP × (max - 1)) / max).
    double pip_width() const;

protected:
    void draw() override;

private:
    int _level = 0;
    int _max_level = 5;
};

}  // namespace zk
