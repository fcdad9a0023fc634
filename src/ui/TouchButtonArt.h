// How one on-screen drive button looks: a cut-corner translucent body that fills with the accent
// colour as it is pressed, an icon and a label. Shared by the touch controls' drawing only.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect2.h"

namespace zk {

class CanvasItem;

enum class TouchIcon {
    LEFT,    // two chevrons pointing left
    RIGHT,   // two chevrons pointing right
    SQUARE,  // two upright bars
    UP,      // three chevrons pointing up
};

class TouchButtonArt {
public:
    static constexpr double SHRINK = 0.05;      // of the size, per side, at a full press
    static constexpr double BODY_CUT = 22.0;    // px, the cut corners
    static constexpr Color BODY{0.06, 0.06, 0.075, 0.5};
    static constexpr double PRESSED_BODY_ALPHA = 0.72;

    TouchButtonArt() = delete;

    // Draws into the canvas item's current draw hook; press runs from 0 (up) to 1 (held).
    static void draw(CanvasItem& canvas, const Rect2& rect, TouchIcon icon, const char* label, double press);
};

}  // namespace zk
