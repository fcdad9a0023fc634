// The HUD's speedometer: a half dial over the top that fills from white to the accent colour,
// with the speed in km/h written under it. It draws whatever it is given; the HUD feeds it.
#pragma once

#include "engine/ui/Control.h"

#include <string>

namespace zk {

class SpeedGauge : public Control {
public:
    static constexpr double MAX_KMH = 170.0;  // full scale of the dial
    static constexpr Vec2 SIZE{250.0, 138.0};

    explicit SpeedGauge(std::string name = "SpeedGauge");

    // Redraws when the value changes.
    void set_kmh(double kmh);
    double kmh() const { return _kmh; }

    // Share of full scale the fill shows: 0..1.
    double ratio() const;
    // Dial centre and radius for the control's current size.
    Vec2 centre() const;
    double radius() const;
    // Segments of the fill line, 0 when it is not drawn.
    int fill_segments() const;
    // The number under the dial: whole km/h, truncated and not capped at full scale.
    std::string value_text() const;

protected:
    void draw() override;

private:
    double _kmh = 0.0;
};

}  // namespace zk
