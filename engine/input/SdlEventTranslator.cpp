/*
 * Converts one SDL event at a time into zero or more InputEvents appended to the caller's list.
 * The lookup functions at the top map SDL codes to engine codes, and translate fills one event
 * from them or hands touches and controller changes to its helpers. Two pieces of state outlive a
 * call: the fingers now down, which give touches small stable numbers, and the open controllers,
 * keyed by instance id. The window size must be set before touches arrive, because their positions
 * are scaled by it.
 */
#include "engine/input/SdlEventTranslator.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace zk {
namespace {

// Used to release all buttons of an unplugged controller. A button missing here could stay held in
// Input after its pad has gone, so a new JoyButton has to be added here too.
constexpr std::array<JoyButton, 15> ALL_BUTTONS = {
    JoyButton::A, JoyButton::B, JoyButton::X, JoyButton::Y, JoyButton::BACK,
    JoyButton::GUIDE, JoyButton::START, JoyButton::LEFT_STICK, JoyButton::RIGHT_STICK,
    JoyButton::LEFT_SHOULDER, JoyButton::RIGHT_SHOULDER, JoyButton::DPAD_UP,
    JoyButton::DPAD_DOWN, JoyButton::DPAD_LEFT, JoyButton::DPAD_RIGHT,
};

// The same for axes: close_controller sends each of these back to rest.
constexpr std::array<JoyAxis, 6> ALL_AXES = {
    JoyAxis::LEFT_X, JoyAxis::LEFT_Y, JoyAxis::RIGHT_X, JoyAxis::RIGHT_Y,
    JoyAxis::TRIGGER_LEFT, JoyAxis::TRIGGER_RIGHT,
};

// Keys outside the letter, digit and function key runs, searched in order by key_from_scancode. A
// key in neither place becomes UNKNOWN and its events are dropped.
constexpr std::pair<SDL_Scancode, Key> NAMED_KEYS[] = {
    {SDL_SCANCODE_UP, Key::UP},
    {SDL_SCANCODE_DOWN, Key::DOWN},
    {SDL_SCANCODE_LEFT, Key::LEFT},
    {SDL_SCANCODE_RIGHT, Key::RIGHT},
    {SDL_SCANCODE_ESCAPE, Key::ESCAPE},
    {SDL_SCANCODE_RETURN, Key::ENTER},
    {SDL_SCANCODE_SPACE, Key::SPACE},
    {SDL_SCANCODE_BACKSPACE, Key::BACKSPACE},
    {SDL_SCANCODE_TAB, Key::TAB},
    {SDL_SCANCODE_LSHIFT, Key::SHIFT_LEFT},
    {SDL_SCANCODE_RSHIFT, Key::SHIFT_RIGHT},
    {SDL_SCANCODE_LCTRL, Key::CTRL_LEFT},
    {SDL_SCANCODE_RCTRL, Key::CTRL_RIGHT},
    {SDL_SCANCODE_LALT, Key::ALT_LEFT},
    {SDL_SCANCODE_RALT, Key::ALT_RIGHT},
    {SDL_SCANCODE_LGUI, Key::META_LEFT},
    {SDL_SCANCODE_RGUI, Key::META_RIGHT},
    {SDL_SCANCODE_CAPSLOCK, Key::CAPS_LOCK},
    {SDL_SCANCODE_MINUS, Key::MINUS},
    {SDL_SCANCODE_EQUALS, Key::EQUAL},
    {SDL_SCANCODE_COMMA, Key::COMMA},
    {SDL_SCANCODE_PERIOD, Key::PERIOD},
    {SDL_SCANCODE_SLASH, Key::SLASH},
    {SDL_SCANCODE_SEMICOLON, Key::SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, Key::APOSTROPHE},
    {SDL_SCANCODE_GRAVE, Key::GRAVE},
    {SDL_SCANCODE_BACKSLASH, Key::BACKSLASH},
    {SDL_SCANCODE_LEFTBRACKET, Key::BRACKET_LEFT},
    {SDL_SCANCODE_RIGHTBRACKET, Key::BRACKET_RIGHT},
    {SDL_SCANCODE_HOME, Key::HOME},
    {SDL_SCANCODE_END, Key::END},
    {SDL_SCANCODE_PAGEUP, Key::PAGE_UP},
    {SDL_SCANCODE_PAGEDOWN, Key::PAGE_DOWN},
    {SDL_SCANCODE_INSERT, Key::INSERT},
    {SDL_SCANCODE_DELETE, Key::DELETE_KEY},
    {SDL_SCANCODE_KP_ENTER, Key::KP_ENTER},
    {SDL_SCANCODE_AC_BACK, Key::BACK},
};

// Enum steps from a first member, for the runs SDL and Key lay out in the same order.
template <class E>
E step(E first, int offset) {
    // The members from the first one on must be consecutive in Key. For example, SDL_SCANCODE_C is
    // 2 past SDL_SCANCODE_A, and 2 past Key::A is Key::C; inserting a member inside a run would
    // shift the keys after it.
    return static_cast<E>(static_cast<int>(first) + offset);
}

Key key_from_scancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return step(Key::A, code - SDL_SCANCODE_A);
    // SDL orders the digit row as it lies: 1 to 9, then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return step(Key::NUM_1, code - SDL_SCANCODE_1);
    // Key puts NUM_0 before NUM_1 while SDL puts 0 after 9, so zero cannot be part of the run
    // above.
    if (code == SDL_SCANCODE_0) return Key::NUM_0;
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return step(Key::F1, code - SDL_SCANCODE_F1);
    for (const auto& [scancode, key] : NAMED_KEYS) {
        if (scancode == code) return key;
    }
    return Key::UNKNOWN;
}

std::optional<JoyButton> joy_button_from_sdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return JoyButton::A;
        case SDL_CONTROLLER_BUTTON_B: return JoyButton::B;
        case SDL_CONTROLLER_BUTTON_X: return JoyButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return JoyButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return JoyButton::BACK;
        case SDL_CONTROLLER_BUTTON_GUIDE: return JoyButton::GUIDE;
        case SDL_CONTROLLER_BUTTON_START: return JoyButton::START;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return JoyButton::LEFT_STICK;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return JoyButton::RIGHT_STICK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return JoyButton::LEFT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return JoyButton::RIGHT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return JoyButton::DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return JoyButton::DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return JoyButton::DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return JoyButton::DPAD_RIGHT;
        default: return std::nullopt;
    }
}

std::optional<JoyAxis> joy_axis_from_sdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return JoyAxis::LEFT_X;
        case SDL_CONTROLLER_AXIS_LEFTY: return JoyAxis::LEFT_Y;
        case SDL_CONTROLLER_AXIS_RIGHTX: return JoyAxis::RIGHT_X;
        case SDL_CONTROLLER_AXIS_RIGHTY: return JoyAxis::RIGHT_Y;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return JoyAxis::TRIGGER_LEFT;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return JoyAxis::TRIGGER_RIGHT;
        default: return std::nullopt;
    }
}

// The wheel is not a button to SDL; translate makes the WHEEL_UP and WHEEL_DOWN presses from its
// own event type.
std::optional<MouseButton> mouse_button_from_sdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::LEFT;
        case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
        case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
        default: return std::nullopt;
    }
}

}  // namespace

SdlEventTranslator::~SdlEventTranslator() { close_controllers(); }

void SdlEventTranslator::set_window_size(double width, double height) {
    // Until this is first called both sizes are 0 and touches land at (0, 0). The size is not read
    // from SDL, so a resized window needs another call.
    _window_width = width;
    _window_height = height;
}

void SdlEventTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    // Starts with default values, so each case sets just the fields its type uses. A case that
    // breaks has its event appended at the end; one that returns adds nothing more.
    InputEvent e;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.type = InputEvent::Type::KEY;
            e.key = key_from_scancode(event.key.keysym.scancode);
            if (e.key == Key::UNKNOWN) return;
            e.pressed = event.type == SDL_KEYDOWN;
            e.echo = event.key.repeat != 0;
            e.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            // KMOD_GUI covers the Mac's command key, so shortcuts can test one flag on each
            // platform.
            e.ctrl = (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            break;
        case SDL_TEXTINPUT:
            e.type = InputEvent::Type::TEXT;
            e.text = event.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = mouse_button_from_sdl(event.button.button);
            if (!button) return;
            e.type = InputEvent::Type::MOUSE_BUTTON;
            e.mouse_button = *button;
            e.pressed = event.type == SDL_MOUSEBUTTONDOWN;
            e.position = Vec2(event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            e.type = InputEvent::Type::MOUSE_MOTION;
            e.position = Vec2(event.motion.x, event.motion.y);
            e.relative = Vec2(event.motion.xrel, event.motion.yrel);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL reports the opposite sign when the system flips the scroll direction, so
            // negating it gives both settings the same meaning. The size of the turn is not passed
            // on: a y of -3 gives one WHEEL_DOWN press and one release.
            const int y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (y == 0) return;
            e.type = InputEvent::Type::MOUSE_BUTTON;
            e.mouse_button = y > 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN;
            e.position = Vec2(event.wheel.mouseX, event.wheel.mouseY);
            e.pressed = true;
            // The press is copied into the list here, then the same event is turned into the
            // release that the final push_back appends. The press has to come first for the pair
            // to read as a click.
            out.push_back(e);
            e.pressed = false;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            translate_touch(event.tfinger, event.type, out);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = joy_button_from_sdl(event.cbutton.button);
            if (!button) return;
            e.type = InputEvent::Type::JOY_BUTTON;
            // This is the instance id, the same one close_controller uses, so the releases sent on
            // unplugging match the sources Input recorded for the presses.
            e.device = event.cbutton.which;
            e.joy_button = *button;
            e.pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = joy_axis_from_sdl(event.caxis.axis);
            if (!axis) return;
            e.type = InputEvent::Type::JOY_AXIS;
            e.device = event.caxis.which;
            e.joy_axis = *axis;
            // SDL's range is one step longer on the negative side.
            e.axis_value = clampd(event.caxis.value / 32767.0, -1.0, 1.0);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event SDL's `which` is a device index, while for the removal below it is an
            // instance id. The two numbers are not interchangeable.
            open_controller(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_controller(event.cdevice.which, out);
            return;
        default:
            return;
    }
    out.push_back(std::move(e));
}

void SdlEventTranslator::translate_touch(const SDL_TouchFingerEvent& touch, Uint32 type,
                                         std::vector<InputEvent>& out) {
    // A finger is known by its touch device and finger id together, since the id alone need not be
    // unique across devices.
    auto finger = std::find_if(_fingers.begin(), _fingers.end(),
                               [&](const Finger& f) { return f.touch == touch.touchId && f.id == touch.fingerId; });
    if (type == SDL_FINGERDOWN && finger == _fingers.end()) {
        // Takes the smallest number not in use. With fingers 0 and 1 down, lifting 0 frees that
        // number for the next finger to land, while the other one stays 1 for as long as it is
        // down.
        int index = 0;
        while (std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.index == index; })) ++index;
        // Inserting may move the vector's storage, so the iterator is taken from the result.
        finger = _fingers.insert(_fingers.end(), Finger{touch.touchId, touch.fingerId, index});
    }
    // Lifts and moves of a finger never seen landing (it was down before we looked) mean nothing.
    if (finger == _fingers.end()) return;

    InputEvent e;
    e.finger = finger->index;
    // Scales fractions to pixels: in a window 1280 wide, an x of 0.5 becomes 640.
    e.position = Vec2(static_cast<double>(touch.x) * _window_width, static_cast<double>(touch.y) * _window_height);
    if (type == SDL_FINGERMOTION) {
        e.type = InputEvent::Type::SCREEN_DRAG;
        e.relative =
            Vec2(static_cast<double>(touch.dx) * _window_width, static_cast<double>(touch.dy) * _window_height);
    } else {
        e.type = InputEvent::Type::SCREEN_TOUCH;
        e.pressed = type == SDL_FINGERDOWN;
        // The finger is forgotten after its index has been copied into the event, because erasing
        // invalidates the iterator. This is also what frees the index for reuse.
        if (!e.pressed) _fingers.erase(finger);
    }
    out.push_back(std::move(e));
}

void SdlEventTranslator::open_controller(int device_index) {
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    // A device that cannot be opened as a game controller is ignored.
    if (!controller) return;
    // Button, axis and removal events name the pad by instance id, so the handle is stored under
    // that and not under the device index.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens, so a second announcement of the same pad must not keep a second handle.
    if (!_controllers.emplace(id, controller).second) SDL_GameControllerClose(controller);
}

void SdlEventTranslator::close_controller(SDL_JoystickID id, std::vector<InputEvent>& out) {
    // Releases go out for all buttons whether or not they were down, since no record of held
    // buttons is kept here. Input ignores the release of a source it does not hold. A new
    // InputEvent has pressed set to false, which makes it a release.
    for (JoyButton button : ALL_BUTTONS) {
        InputEvent e;
        e.type = InputEvent::Type::JOY_BUTTON;
        e.device = id;
        e.joy_button = button;
        out.push_back(e);
    }
    // The default axis_value of 0.0 lets go of both directions, whatever the dead zone, because
    // Input does not count a push of 0 as held.
    for (JoyAxis axis : ALL_AXES) {
        InputEvent e;
        e.type = InputEvent::Type::JOY_AXIS;
        e.device = id;
        e.joy_axis = axis;
        out.push_back(e);
    }
    // The releases above are sent even when no handle was stored for this id. Erasing the entry
    // keeps close_controllers from closing the same handle again.
    if (auto it = _controllers.find(id); it != _controllers.end()) {
        SDL_GameControllerClose(it->second);
        _controllers.erase(it);
    }
}

void SdlEventTranslator::close_controllers() {
    for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
    // Emptying the map lets this run again from the destructor with nothing left to close. No
    // release events are produced here, unlike when a single pad is unplugged.
    _controllers.clear();
}

}  // namespace zk
