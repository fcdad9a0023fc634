// Which actions are held and which changed this frame, fed by input events through the InputMap
// and by code (touch controls, test drivers), which the game cannot tell apart.
#pragma once

#include "engine/input/InputCodes.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

class Input {
public:
    static Input& singleton();  // driven by InputMap::singleton()
    explicit Input(const InputMap& map);

    // An action is pressed while any of its inputs is held; its strength (0..1) is the largest.
    bool is_action_pressed(std::string_view action) const;
    double get_action_strength(std::string_view action) const;
    // "Just" states show from the change until the next end_frame(). The app shell polls events,
    // then runs the frame's physics steps and process, then calls end_frame(): every physics step
    // and the process of the frame in which a change was polled see it, and no later frame does.
    // A press and release polled in one frame show as both just pressed and just released.
    // A frame that runs no physics step (drawing faster than the tick rate) hides the change from
    // physics, and one that runs two shows it to both: physics code that needs an exact edge
    // should compare is_action_pressed with what it saw on its own last tick.
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;

    // A press from code counts as one more held input of the action; release undoes only that one.
    void action_press(std::string_view action, double strength = 1.0);
    void action_release(std::string_view action);

    // Keys, joypad buttons and joypad axes drive the actions; key echoes and other events do not.
    void parse_event(const InputEvent& event);
    bool is_key_pressed(Key key) const;

    void end_frame();
    // Lets go of every held input at once, as when the window loses focus.
    void release_all();

private:
    // One held input: a key, a joypad button, one direction of a joypad axis, or code.
    struct Source {
        enum class Kind { CODE, KEY, JOY_BUTTON, JOY_AXIS };
        Kind kind = Kind::CODE;
        int device = 0;
        int code = 0;
        int direction = 0;
        bool operator==(const Source&) const = default;
    };
    struct ActionState {
        std::vector<std::pair<Source, double>> held;  // with each input's strength
        bool just_pressed = false;
        bool just_released = false;
    };

    const ActionState* state(std::string_view action) const;
    void hold(std::string_view action, const Source& source, double strength);
    static void let_go(ActionState& state, const Source& source);
    void let_go_everywhere(const Source& source);
    // Key and joypad button events: all-or-nothing presses of the actions bound to them.
    void parse_digital(const InputEvent& event, const Source& source);
    void parse_axis(const InputEvent& event);

    const InputMap& _map;
    std::map<std::string, ActionState, std::less<>> _actions;
    std::set<Key> _keys_down;
};

}  // namespace zk
