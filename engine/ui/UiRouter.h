// Routes input events to the interface and the game, one router per SceneTree, fed from
// App::input_event by attach(). Every event passes three stages in order and stops at the first
// that uses it:
//
//  1. Raw hooks (on_raw_input), in the order they were added, see every event in window
//     pixels before any control does: touch controls, developer tools. A hook returns true to
//     keep the event from everything after it.
//  2. The controls.
//     Mouse events go to the topmost control under the pointer, in drawing order (CanvasLayer,
//     then z index, then tree order), that is visible, can process (not paused), does not
//     IGNORE the pointer and lies inside every clipping parent. From there the event bubbles
//     up the Control parents until one uses it or a STOP control ends it; PASS lets it go on.
//     Wheel turns bubble past STOP controls, so a scroll area scrolls under its buttons. A
//     press captures the pointer: moves and the release go to that control until every button
//     is up, and only it can be hovered meanwhile. A left press gives focus to the control it
//     lands on when that takes focus, and takes focus away otherwise.
//     Keys, joypad and text input go to the focus owner and bubble up its Control parents.
//     Unused, the ui actions (UiActions) move the focus: directions to the nearest focusable
//     control that way, Tab and Shift+Tab through them in tree order; the search stays among
//     the focus owner's top Control and its descendants. Without a focus owner these events
//     skip the controls.
//     Touch events skip the controls: on touch screens the platform reports the first finger
//     as the mouse too, and that is what the controls follow.
//  3. Unhandled hooks (on_unhandled_input), in the order they were added: game code such as
//     the pause key and a screen's Escape.
//
// A hook added with an owner node is dropped when the node is freed and skipped while the node
// cannot process (the tree is paused and it does not run always).
#pragma once

#include "engine/core/Connection.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Signal.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/ui/UiActions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class App;
class Control;
class Node;
class SceneTree;

class UiRouter {
public:
    // True when the handler used the event.
    using Handler = std::function<bool(const InputEvent&)>;

    // Adds the ui actions the map lacks (UiActions::register_defaults). One router per tree.
    explicit UiRouter(SceneTree& tree, InputMap& map = InputMap::singleton());
    ~UiRouter();
    UiRouter(const UiRouter&) = delete;
    UiRouter& operator=(const UiRouter&) = delete;

    // A router fed by the app's input events that uses the app's clipboard. It must
    // outlive neither app nor tree.
    static std::unique_ptr<UiRouter> attach(App& app, SceneTree& tree);
    // The router of a tree, null when it has none.
    static UiRouter* of(const SceneTree& tree);

    // One event through the three stages; true when something used it.
    bool route(const InputEvent& event);

    Connection on_raw_input(const Node* owner, Handler handler);
    Connection on_unhandled_input(const Node* owner, Handler handler);

    Control* focus_owner() const { return _focus.get(); }
    // The control must be in this tree, visible and take focus; null releases the focus.
    void set_focus(Control* control);
    void release_focus() { set_focus(nullptr); }
    Control* hovered() const { return _hover.get(); }

    // Where text fields paste from and copies go. Without a source or a sink the clipboard
    // lives inside the router, so a copy can still be pasted within the program.
    void set_clipboard_source(std::function<std::string()> read) { _clipboard = std::move(read); }
    void set_clipboard_sink(std::function<bool(std::string_view)> write) { _clipboard_sink = std::move(write); }
    std::string clipboard_text() const { return _clipboard ? _clipboard() : _own_clipboard; }
    // False when the system refused the text.
    bool copy_to_clipboard(std::string_view text);

private:
    friend class Control;

    using HookSignal = Signal<const InputEvent&, bool&>;

    static Connection _add_hook(HookSignal& hooks, const Node* owner, Handler handler);

    // Kept up to date by the controls themselves.
    void _control_entered(Control& control);
    void _control_exiting(Control& control);
    void _control_hidden(Control& control);

    void _drop_stale_targets();
    bool _route_pointer(const InputEvent& event);
    bool _route_to_focus(const InputEvent& event, UiActions::Edge edge);
    bool _deliver(Control& target, const InputEvent& event, UiActions::Edge edge, bool pointer);
    Control* _control_at(Vec2 window_position);
    void _set_hover(Control* control);

    SceneTree& _tree;
    UiActions _actions;
    std::vector<NodeRef<Control>> _roots;  // Controls whose parent is not a Control
    NodeRef<Control> _focus;
    NodeRef<Control> _hover;
    NodeRef<Control> _capture;
    unsigned _buttons_down = 0;  // bit per mouse button held since a press
    HookSignal _raw_hooks;
    HookSignal _unhandled_hooks;
    std::function<std::string()> _clipboard;
    std::function<bool(std::string_view)> _clipboard_sink;
    std::string _own_clipboard;
    Connection _app_input;
};

}  // namespace zk
