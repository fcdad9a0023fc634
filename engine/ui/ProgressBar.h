// A bar filled from the left in proportion to a value in a range. It only shows, so the
// pointer passes through it.
#pragma once

#include "engine/ui/Range.h"

namespace zk {

class ProgressBar : public Range {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

protected:
    Vec2 content_minimum_size() const override;
    void draw() override;
};

}  // namespace zk
