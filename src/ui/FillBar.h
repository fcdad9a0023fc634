// A thin bar filled from the left over a fraction of its width, on a faint background: the word
// HUD's nitro and the ordering screen's timer. It only shows, so the pointer passes through it.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class FillBar : public Control {
public:
    FillBar(const Color& back, const Color& fill, Vec2 minimum, std::string name = "FillBar");

    // Clamped to 0..1 when drawn.
    double fraction() const { return _fraction; }
    void set_fraction(double fraction);

    Color back;
    Color fill;

protected:
    void draw() override;

private:
    double _fraction = 0.0;
};

}  // namespace zk
