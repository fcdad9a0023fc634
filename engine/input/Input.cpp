/*
 * Keeps, for each action in use, a list of the inputs now holding it, and answers the queries from
 * that list. Events enter through parse_event, and presses and axis moves are matched against the
 * InputMap's bindings. They end in hold or let_go, which code presses and releases also reach.
 * Those two raise the "just" flags when a list stops or starts being empty, and end_frame clears
 * them, so it must run after the frame's readers.
 */
#include "engine/input/Input.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <optional>

namespace zk {
namespace {

// How far an axis value pushes in `direction` past the dead zone, scaled to 0..1, or nothing
// when it is not pushed that way at least as far as the dead zone (a resting stick never presses).
std::optional<double> axis_strength(double value, double direction, double deadzone) {
    // With a dead zone of 0.5, a value of 0.75 pushed towards +1 gives (0.75 - 0.5) / 0.5 = 0.5. A
    // value of exactly 0.5 gives 0.0, which still counts as held.
    const double pushed = value * direction;
    if (pushed <= 0.0 || pushed < deadzone) return std::nullopt;
    const double span = 1.0 - deadzone;
    // A dead zone of 1 leaves no span to divide by, so reaching the end of the range is full
    // strength.
    return span > 0.0 ? clampd((pushed - deadzone) / span, 0.0, 1.0) : 1.0;
}

}  // namespace

Input& Input::singleton() {
    // The map is fully built before this object, so it is destroyed after it and _map stays valid
    // throughout.
    static Input input(InputMap::singleton());
    return input;
}

Input::Input(const InputMap& map) : _map(map) {}

const Input::ActionState* Input::state(std::string_view action) const {
    auto it = _actions.find(action);
    return it == _actions.end() ? nullptr : &it->second;
}

bool Input::is_action_pressed(std::string_view action) const {
    const ActionState* s = state(action);
    return s && !s->held.empty();
}

double Input::get_action_strength(std::string_view action) const {
    const ActionState* s = state(action);
    double strength = 0.0;
    if (s) {
        for (const auto& [source, value] : s->held) strength = std::max(strength, value);
    }
    return strength;
}

bool Input::is_action_just_pressed(std::string_view action) const {
    const ActionState* s = state(action);
    return s && s->just_pressed;
}

bool Input::is_action_just_released(std::string_view action) const {
    const ActionState* s = state(action);
    return s && s->just_released;
}

void Input::hold(std::string_view action, const Source& source, double strength) {
    auto it = _actions.find(action);
    if (it == _actions.end()) it = _actions.emplace(std::string(action), ActionState{}).first;
    ActionState& s = it->second;
    // A second input on an action already held does not raise the flag again.
    if (s.held.empty()) s.just_pressed = true;
    auto held = std::find_if(s.held.begin(), s.held.end(), [&](const auto& h) { return h.first == source; });
    if (held == s.held.end()) {
        s.held.emplace_back(source, strength);
    } else {
        held->second = strength;
    }
}

void Input::let_go(ActionState& state, const Source& source) {
    // Releases also arrive here for inputs that were not holding the action; erasing nothing must
    // not raise the flag.
    if (std::erase_if(state.held, [&](const auto& h) { return h.first == source; }) > 0 && state.held.empty()) {
        state.just_released = true;
    }
}

void Input::let_go_everywhere(const Source& source) {
    for (auto& [name, s] : _actions) let_go(s, source);
}

void Input::action_press(std::string_view action, double strength) {
    // Presses from code share the default Source, so two in a row are one held input and a single
    // release ends it.
    hold(action, Source{}, clampd(strength, 0.0, 1.0));
}

void Input::action_release(std::string_view action) {
    if (auto it = _actions.find(action); it != _actions.end()) let_go(it->second, Source{});
}

void Input::parse_event(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::KEY:
            // Repeats stop here, so a key still down after release_all stays released until it is
            // let go and pressed anew.
            if (event.echo || event.key == Key::UNKNOWN) return;
            if (event.pressed) {
                _keys_down.insert(event.key);
            } else {
                _keys_down.erase(event.key);
            }
            parse_digital(event, Source{Source::Kind::KEY, 0, static_cast<int>(event.key), 0});
            return;
        case InputEvent::Type::JOY_BUTTON:
            parse_digital(event,
                          Source{Source::Kind::JOY_BUTTON, event.device, static_cast<int>(event.joy_button), 0});
            return;
        case InputEvent::Type::JOY_AXIS:
            parse_axis(event);
            return;
        default:
            return;
    }
}

void Input::parse_digital(const InputEvent& event, const Source& source) {
    // Releases go by source, not binding, so an input rebound while held still lets go.
    if (!event.pressed) {
        let_go_everywhere(source);
        return;
    }
    for (const std::string& action : _map.actions()) {
        const auto& bindings = _map.action_bindings(action);
        if (std::any_of(bindings.begin(), bindings.end(), [&](const InputBinding& b) { return b.matches(event); })) {
            hold(action, source, 1.0);
        }
    }
}

void Input::parse_axis(const InputEvent& event) {
    for (const std::string& action : _map.actions()) {
        for (const InputBinding& b : _map.action_bindings(action)) {
            if (b.type != InputBinding::Type::JOY_AXIS || b.axis != event.joy_axis) continue;
            // The two directions of a stick are separate sources: when one event jumps from -1 to
            // 1, the left binding lets go and the right one holds, in whichever order they are
            // visited.
            const Source source{Source::Kind::JOY_AXIS, event.device, static_cast<int>(b.axis),
                                b.axis_direction < 0.0 ? -1 : 1};
            const auto strength = axis_strength(event.axis_value, b.axis_direction, _map.action_deadzone(action));
            if (strength) {
                hold(action, source, *strength);
            } else if (auto it = _actions.find(action); it != _actions.end()) {
                let_go(it->second, source);
            }
        }
    }
}

bool Input::is_key_pressed(Key key) const { return _keys_down.count(key) > 0; }

void Input::end_frame() {
    for (auto it = _actions.begin(); it != _actions.end();) {
        ActionState& s = it->second;
        s.just_pressed = false;
        s.just_released = false;
        // A missing entry reads as not pressed with strength 0, so actions with nothing held can
        // be dropped once their flags are cleared.
        it = s.held.empty() ? _actions.erase(it) : std::next(it);
    }
}

void Input::release_all() {
    for (auto& [name, s] : _actions) {
        // An entry with nothing held can linger until end_frame; marking it would report a release
        // that did not happen now.
        if (s.held.empty()) continue;
        s.held.clear();
        s.just_released = true;
    }
    _keys_down.clear();
}

}  // namespace zk
