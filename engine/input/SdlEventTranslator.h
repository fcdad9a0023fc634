// Turns SDL events into InputEvents, and keeps game controllers open while they are plugged in.
#pragma once

#include "engine/input/InputEvent.h"

#include <SDL.h>

#include <map>
#include <vector>

namespace zk {

class SdlEventTranslator {
public:
    SdlEventTranslator() = default;
    ~SdlEventTranslator();
    SdlEventTranslator(const SdlEventTranslator&) = delete;
    SdlEventTranslator& operator=(const SdlEventTranslator&) = delete;

    // SDL gives touch positions as fractions of the window; they are scaled by this size.
    void set_window_size(double width, double height);

    // Appends what `event` means as input; events that are not input add nothing. Keys with no
    // Key code, extra mouse buttons and sideways scrolling are dropped. A wheel turn gives a press
    // and a release; an unplugged controller gives the release of everything it could hold.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    // Must run before SDL shuts down; the destructor does it too.
    void close_controllers();

private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID id = 0;
        int index = 0;
    };

    void translate_touch(const SDL_TouchFingerEvent& touch, Uint32 type, std::vector<InputEvent>& out);
    void open_controller(int device_index);
    void close_controller(SDL_JoystickID id, std::vector<InputEvent>& out);

    double _window_width = 0.0;
    double _window_height = 0.0;
    std::vector<Finger> _fingers;  // the fingers down now, each with the smallest index free when it landed
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
};

}  // namespace zk
