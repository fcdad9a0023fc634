// The showroom display of the menus: one bike with its rider on a dark elliptic platform ringed by
// revolving lights, bobbing and turning its wheels; a bike the player does not own gets a
// blue-grey locked look, and a new bike can slide in from either side. It animates only while
// visible, clips to its rectangle and lets the pointer through.
#pragma once

#include "data/VehicleData.h"
#include "engine/core/Tween.h"
#include "engine/ui/Control.h"

#include <memory>

namespace zk {

class GarageStage : public Control {
public:
    static constexpr double REF_W = 760.0;  // px of the drawing at scale 1
    static constexpr double REF_H = 480.0;
    static constexpr double SLIDE_PX = 260.0;
    static constexpr double SLIDE_TIME = 0.38;  // s, cubic ease-out
    static constexpr double FADE_TIME = 0.25;   // s, linear
    static constexpr double BIKE_SCALE = 2.35;
    static constexpr double LOCKED_WHEEL_ROT = 0.3;  // rad
    static constexpr Color LOCKED_TINT{0.55, 0.55, 0.62};
    static constexpr int LIGHTS = 28;

    GarageStage();

    // Shows the bike (already in the player's look), locked or not, sliding in from the right
    // (dir +1), from the left (-1) or at once (0).
    void show_vehicle(std::shared_ptr<const VehicleData> v, bool is_locked, int dir = 0);

    std::shared_ptr<const VehicleData> vehicle;
    bool locked = false;

    double slide() const { return _slide; }
    double alpha() const { return _alpha; }
    double time() const { return _t; }
    // min(width / REF_W, height / REF_H).
    double scale_k() const;

protected:
    void process(double delta) override;
    void draw() override;

private:
    // The locked look and the slide's opacity, over platform, lights and bike alike.
    void _apply_tint();

    double _t = 0.0;
    double _slide = 0.0;
    double _alpha = 1.0;
    std::shared_ptr<Tween> _slide_tween;
};

}  // namespace zk
