// The main menu's moving background: the Red Valley backdrop scrolling by without sun, a dark
// veil, faint speed streaks crossing the screen and a vignette. Redrawn every frame.
#pragma once

#include "data/TrackData.h"
#include "engine/ui/Control.h"

#include <memory>

namespace zk {

class Texture;

class MenuBackground : public Control {
public:
    static constexpr const char* TRACK_ID = "valle_rojo";
    static constexpr double SCROLL_SPEED = 120.0;  // px/s of the backdrop's camera
    static constexpr int STREAKS = 14;
    static constexpr int VIGNETTE_PX = 256;

    // With no track (a catalogue without it) only the veil, streaks and vignette are drawn.
    explicit MenuBackground(std::shared_ptr<const TrackData> track);

    double time() const { return _t; }

    // Made at its first use and kept: clear to 0.55 of the radius, then black to 72 %.
    static std::shared_ptr<const Texture> vignette();

protected:
    void process(double delta) override;
    void draw() override;

private:
    void _draw_overlay(CanvasItem& surface) const;

    std::shared_ptr<const TrackData> _track;
    CanvasItem* _landscape = nullptr;
    CanvasItem* _overlay = nullptr;
    double _t = 0.0;
};

}  // namespace zk
