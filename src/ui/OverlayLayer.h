// The base of the race's full-screen overlays (pause menu, results): a screen-space layer that
// keeps working while the game is paused and holds a dimming veil, hidden until the overlay
// shows, with a container on it that keeps the overlay's panel in the middle of the screen.
#pragma once

#include "engine/scene/CanvasLayer.h"

#include <string>

namespace zk {

class Control;
class ScreenVeil;

class OverlayLayer : public CanvasLayer {
public:
    OverlayLayer(std::string name, int layer);

protected:
    // The overlay is shown exactly while its veil is.
    ScreenVeil& veil() const { return *_veil; }
    // Where the overlay puts its panel: a full-screen container that centres it.
    Control& centre() const { return *_centre; }

private:
    ScreenVeil* _veil;
    Control* _centre;
};

}  // namespace zk
