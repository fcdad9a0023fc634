// The button of every screen: a cut-corner panel with a gradient, a soft glow on hover and
// focus, an accent bar, and one or two lines of heading text. It draws itself; the engine's
// button skins are never seen.
#pragma once

#include "engine/core/Tween.h"
#include "engine/ui/Button.h"

#include <memory>
#include <string>

namespace zk {

class NeonButton : public Button {
public:
    static constexpr double GLOW_TIME = 0.12;
    static constexpr double PRESS_SCALE = 0.97;
    static constexpr double PRESS_TIME = 0.09;
    static constexpr double RELEASE_TIME = 0.18;

    explicit NeonButton(std::string text = "", std::string name = "NeonButton");

    bool accent = false;
    int font_px = 30;

    void configure(bool p_accent, int p_font_px);
    double glow() const { return _glow; }

protected:
    void ready() override;
    void draw() override;
    Vec2 content_minimum_size() const override;

private:
    void _glow_to(double target);
    void _scale_to(double target, double seconds);

    std::shared_ptr<Tween> _glow_tween;
    std::shared_ptr<Tween> _scale_tween;
    double _glow = 0.0;
};

}  // namespace zk
