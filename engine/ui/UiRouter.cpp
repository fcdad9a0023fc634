/*
 * Routes each input event through the raw hooks, then the controls, then the unhandled hooks,
 * stopping once something uses it. Pointer events go to the topmost control under the pointer or
 * to the one that captured the press; key, text and joypad events go to the focus owner. From
 * there an event climbs through the parent controls until one takes it. Focus, hover and capture
 * are held as refs and changed before their signals are emitted, because receivers may move them
 * again or take controls out of the tree, so the code rereads them afterwards.
 */
#include "engine/ui/UiRouter.h"

#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/ui/Control.h"
#include "engine/ui/FocusSearch.h"
#include "engine/ui/ScrollArea.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace zk {
namespace {

// Lets UiRouter::of find the router for a tree; routers add themselves when constructed and remove
// themselves when destroyed.
std::vector<std::pair<const SceneTree*, UiRouter*>>& routers() {
    static std::vector<std::pair<const SceneTree*, UiRouter*>> list;
    return list;
}

bool is_pointer(const InputEvent& e) {
    return e.type == InputEvent::Type::MOUSE_BUTTON || e.type == InputEvent::Type::MOUSE_MOTION;
}

bool is_wheel(const InputEvent& e) {
    return e.type == InputEvent::Type::MOUSE_BUTTON &&
           (e.mouse_button == MouseButton::WHEEL_UP || e.mouse_button == MouseButton::WHEEL_DOWN);
}

// One bit per button, so _buttons_down can hold several at once and is zero when the last is
// released.
unsigned button_bit(MouseButton button) { return 1U << static_cast<unsigned>(button); }

// The node is the control or lies below it.
bool is_within(const Node* node, const Control& control) {
    // A null node is within nothing, so callers may pass an empty focus, hover or capture.
    for (; node != nullptr; node = node->parent()) {
        if (node == &control) return true;
    }
    return false;
}

// Child indices from the tree's root down to the node: ordering these orders nodes as the tree does.
std::vector<std::size_t> tree_path(const Node& node) {
    std::vector<std::size_t> path;
    // The root itself gets an empty path. The first child of the root's third child gets [2, 0]
    // once reversed, and sorts after its parent's [2] because a prefix compares as smaller.
    for (const Node* at = &node; at->parent() != nullptr; at = at->parent()) {
        const auto siblings = at->parent()->children();
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [at](const std::unique_ptr<Node>& c) { return c.get() == at; });
        path.push_back(static_cast<std::size_t>(it - siblings.begin()));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// A control that may take the pointer, with what orders it among the others as drawn.
struct Candidate {
    Control* control;
    int layer;
    int z;
    std::size_t root;
    std::size_t order;
};

// Walks parent before children. A hidden control drops its whole subtree, and the walk descends
// only through children that are controls themselves.
void collect(Control& control, int layer, std::size_t root, std::vector<Candidate>& out) {
    if (!control.is_visible()) return;
    // The list's size before the push serves as a running number, so a child has a higher order
    // than its parent and a later sibling a higher one than an earlier.
    out.push_back({&control, layer, control.effective_z_index(), root, out.size()});
    for (const std::unique_ptr<Node>& child : control.children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) collect(*c, layer, root, out);
    }
}

// A point outside a clipping ancestor cannot hit the control, even where the control's own area
// reaches there.
bool inside_clipping_parents(const Control& control, Vec2 window_position) {
    for (const Control* up = control.parent_control(); up != nullptr; up = up->parent_control()) {
        if (up->clips_contents() && !up->has_point(up->screen_transform().xform_inv(window_position))) return false;
    }
    return true;
}

// The event as the control sees it: pointer positions and movement in its own space.
InputEvent localized(const InputEvent& e, const Control& control) {
    InputEvent local = e;
    if (is_pointer(e)) {
        const Transform2D inverse = control.screen_transform().affine_inverse();
        local.position = inverse.xform(e.position);
        // Movement is a difference, so it takes only the basis: scale and rotation apply, the
        // translation must not.
        local.relative = inverse.basis_xform(e.relative);
    }
    return local;
}

}  // namespace

UiRouter::UiRouter(SceneTree& tree, InputMap& map) : _tree(tree), _actions(map) {
    // Done before any event is classified, since classify looks the bindings up by action name.
    UiActions::register_defaults(map);
    routers().emplace_back(&tree, this);
    // Controls already in the tree came before their router.
    std::vector<Node*> stack{tree.root()};
    // The stack visits siblings last to first, which does no harm: _control_at sorts the roots by
    // tree position on every search.
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (auto* c = dynamic_cast<Control*>(node); c != nullptr && c->parent_control() == nullptr) _roots.emplace_back(c);
        for (const std::unique_ptr<Node>& child : node->children()) stack.push_back(child.get());
    }
}

UiRouter::~UiRouter() {
    // The connected lambda holds a bare pointer to this router, so the connection has to end with
    // it.
    _app_input.disconnect();
    std::erase_if(routers(), [this](const auto& entry) { return entry.second == this; });
}

// The router lives on the heap, so the raw pointer in the lambda stays valid when the unique_ptr
// is moved. The clipboard functions hold the app by reference, so the app must outlive their use.
std::unique_ptr<UiRouter> UiRouter::attach(App& app, SceneTree& tree) {
    auto router = std::make_unique<UiRouter>(tree);
    UiRouter* raw = router.get();
    router->_app_input = app.input_event.connect([raw](const InputEvent& e) { raw->route(e); });
    router->set_clipboard_source([&app] { return app.clipboard_get(); });
    router->set_clipboard_sink([&app](std::string_view text) { return app.clipboard_set(text); });
    return router;
}

// With no sink set, the text is kept in the router itself and the copy counts as done.
bool UiRouter::copy_to_clipboard(std::string_view text) {
    if (_clipboard_sink) return _clipboard_sink(text);
    _own_clipboard = text;
    return true;
}

UiRouter* UiRouter::of(const SceneTree& tree) {
    for (const auto& [t, router] : routers()) {
        if (t == &tree) return router;
    }
    return nullptr;
}

// The receivers of one signal share the used flag: once a handler returns true, the later ones are
// skipped. An owner that cannot process at the moment is passed over; a null owner has no such
// condition.
Connection UiRouter::_add_hook(HookSignal& hooks, const Node* owner, Handler handler) {
    auto receiver = [owner, handler = std::move(handler)](const InputEvent& e, bool& used) {
        if (used || (owner != nullptr && !owner->can_process())) return;
        used = handler(e);
    };
    return owner != nullptr ? hooks.connect(owner, std::move(receiver)) : hooks.connect(std::move(receiver));
}

Connection UiRouter::on_raw_input(const Node* owner, Handler handler) {
    return _add_hook(_raw_hooks, owner, std::move(handler));
}

Connection UiRouter::on_unhandled_input(const Node* owner, Handler handler) {
    return _add_hook(_unhandled_hooks, owner, std::move(handler));
}

bool UiRouter::route(const InputEvent& event) {
    // Classified first, so stick positions are followed even for events a hook takes.
    const UiActions::Edge edge = _actions.classify(event);
    bool used = false;
    _raw_hooks.emit(event, used);
    if (used) return true;
    // Comes after the raw hooks, so a target that a hook has just hidden is dropped before the
    // event is delivered.
    _drop_stale_targets();
    switch (event.type) {
        case InputEvent::Type::MOUSE_BUTTON:
        case InputEvent::Type::MOUSE_MOTION: used = _route_pointer(event); break;
        case InputEvent::Type::KEY:
        case InputEvent::Type::JOY_BUTTON:
        case InputEvent::Type::JOY_AXIS:
        case InputEvent::Type::TEXT: used = _route_to_focus(event, edge); break;
        case InputEvent::Type::SCREEN_TOUCH:
        // Touch events reach no control here, only the two sets of hooks.
        case InputEvent::Type::SCREEN_DRAG: break;
    }
    if (used) return true;
    _unhandled_hooks.emit(event, used);
    return used;
}

// Null clears the focus. A control of another tree, one that takes no focus or one that is not
// visible is refused, and the present focus stays.
void UiRouter::set_focus(Control* control) {
    if (control != nullptr && (control->tree() != &_tree || control->focus_mode() == Control::FocusMode::NONE ||
                               !control->is_visible_in_tree())) {
        return;
    }
    Control* old = _focus.get();
    if (control == old) return;
    _focus = control;
    if (old != nullptr) old->focus_exited.emit();
    // A receiver above may have moved the focus on already.
    if (control == nullptr || _focus.get() != control) return;
    control->focus_entered.emit();
    // Goes from the innermost scroll area outwards, so a control inside nested areas is brought
    // into view in each of them.
    for (Control* up = control->parent_control(); up != nullptr; up = up->parent_control()) {
        if (auto* area = dynamic_cast<ScrollArea*>(up)) area->ensure_visible(*control);
    }
}

// Only top controls are listed, since collect finds the rest through them. The search keeps out a
// duplicate, which would put the same subtree among the candidates twice.
void UiRouter::_control_entered(Control& control) {
    if (control.parent_control() != nullptr) return;
    if (std::none_of(_roots.begin(), _roots.end(), [&](const NodeRef<Control>& r) { return r.get() == &control; })) {
        _roots.emplace_back(&control);
    }
}

void UiRouter::_control_exiting(Control& control) {
    // Refs that have gone empty are swept out on the same pass.
    std::erase_if(_roots, [&](const NodeRef<Control>& r) { return r.get() == &control || !r; });
    if (_focus.get() == &control) release_focus();
    if (_hover.get() == &control) _set_hover(nullptr);
    if (_capture.get() == &control) _capture = nullptr;
}

// Hiding a control hides what lies below it, so the targets are tested against the whole subtree,
// not just the control itself.
void UiRouter::_control_hidden(Control& control) {
    if (is_within(_focus.get(), control)) release_focus();
    if (is_within(_hover.get(), control)) _set_hover(nullptr);
    if (is_within(_capture.get(), control)) _capture = nullptr;
}

void UiRouter::_drop_stale_targets() {
    // Hidden by a layer or a plain node above them, which the controls do not hear of.
    if (_focus && !_focus->is_visible_in_tree()) release_focus();
    // Hover needs no check here, as the next pointer event works it out afresh.
    if (_capture && !_capture->is_visible_in_tree()) _capture = nullptr;
}

// Gathers the visible controls under every root, sorts them topmost first and returns the first
// that accepts the pointer at this position, or null.
Control* UiRouter::_control_at(Vec2 window_position) {
    // Top controls in tree order, each with its subtree in tree order after it.
    std::vector<std::pair<std::vector<std::size_t>, Control*>> ordered;
    for (const NodeRef<Control>& r : _roots) {
        Control* root = r.get();
        if (root != nullptr && root->is_visible_in_tree()) ordered.emplace_back(tree_path(*root), root);
    }
    std::sort(ordered.begin(), ordered.end());
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const CanvasLayer* layer = ordered[i].second->canvas_layer();
        // Controls without a canvas layer count as layer 0.
        collect(*ordered[i].second, layer != nullptr ? layer->layer() : 0, i, candidates);
    }
    // Topmost first: what is drawn last is hit first.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // The layer outweighs everything else: layer 1 with z 0 beats layer 0 with z 100. On equal
        // layer and z the later root wins, then the higher order, so a child is hit before its
        // parent.
        return std::tie(a.layer, a.z, a.root, a.order) > std::tie(b.layer, b.z, b.root, b.order);
    });
    for (const Candidate& c : candidates) {
        Control& control = *c.control;
        // Only this control is skipped; its children are candidates of their own and can still be
        // hit.
        if (control.mouse_filter() == Control::MouseFilter::IGNORE || !control.can_process()) continue;
        if (!control.has_point(control.screen_transform().xform_inv(window_position))) continue;
        if (inside_clipping_parents(control, window_position)) return &control;
    }
    return nullptr;
}

void UiRouter::_set_hover(Control* control) {
    Control* old = _hover.get();
    if (control == old) return;
    _hover = control;
    if (old != nullptr) old->mouse_exited.emit();
    // A receiver of mouse_exited may have changed the hover; the entered signal is then left out.
    if (control != nullptr && _hover.get() == control) control->mouse_entered.emit();
}

// Works in a fixed order: hover, capture, focus, delivery, then the end of the capture and the
// hover again.
bool UiRouter::_route_pointer(const InputEvent& event) {
    const bool wheel = is_wheel(event);
    const bool button = event.type == InputEvent::Type::MOUSE_BUTTON && !wheel;
    Control* hit = _control_at(event.position);
    Control* captured = _capture.get();
    // During a capture only the captured control can be hovered. Dragging from one button over
    // another hovers neither.
    _set_hover(captured == nullptr || captured == hit ? hit : nullptr);
    // Held as a ref: the hover and focus receivers run before the event is delivered.
    const NodeRef<Control> target(captured != nullptr && !wheel ? captured : hit);
    if (button && event.pressed) {
        // Only the first button held sets the capture. With the left button down on one control, a
        // right press over another still goes to the first, until both are up.
        if (_buttons_down == 0) _capture = target;
        _buttons_down |= button_bit(event.mouse_button);
        if (event.mouse_button == MouseButton::LEFT) {
            Control* t = target.get();
            // A left press on empty space, or on a control that takes no focus, clears the focus.
            // This runs before delivery, so the pressed control already has the focus when it sees
            // the event.
            set_focus(t != nullptr && t->focus_mode() != Control::FocusMode::NONE ? t : nullptr);
        }
    }
    const bool used = target && _deliver(*target.get(), event, {}, true);
    if (button && !event.pressed) {
        // Cleared after delivery, so the captured control gets its release even when the pointer
        // has left it.
        _buttons_down &= ~button_bit(event.mouse_button);
        if (_buttons_down == 0) _capture = nullptr;
    }
    // What the press or release did may have moved things under the pointer.
    if (event.type == InputEvent::Type::MOUSE_BUTTON) {
        Control* now = _control_at(event.position);
        // Once the last button is up the capture is gone, so the control now under the pointer can
        // be hovered straight away.
        _set_hover(_capture && _capture.get() != now ? nullptr : now);
    }
    return used;
}

// The focus owner and its parents see the event before navigation does, so a control that uses the
// arrow keys itself keeps them.
bool UiRouter::_route_to_focus(const InputEvent& event, UiActions::Edge edge) {
    Control* owner = _focus.get();
    if (owner == nullptr) return false;
    if (_deliver(*owner, event, edge, false)) return true;
    // Releases and accept do not move the focus; unused, they go on to the unhandled hooks.
    if (!edge.pressed || edge.action == UiAction::NONE || edge.action == UiAction::ACCEPT) return false;
    // The owner may have given the focus up meanwhile; navigation keys stay the interface's.
    if (Control* from = _focus.get()) {
        if (Control* next = FocusSearch::find(*from, edge.action)) set_focus(next);
    }
    return true;
}

// Climbs from the target until a control's gui_input returns true. For pointer events the mouse
// filter also decides: IGNORE is passed over and STOP ends the climb. Key, text and joypad events
// disregard the filter.
bool UiRouter::_deliver(Control& target, const InputEvent& event, UiActions::Edge edge, bool pointer) {
    const bool wheel = is_wheel(event);
    bool stopped = false;
    NodeRef<Control> at(&target);
    while (Control* control = at.get()) {
        // Taken before the call: a receiver may take the control out of the tree.
        const NodeRef<Control> parent(control->parent_control());
        const bool ignores = pointer && control->mouse_filter() == Control::MouseFilter::IGNORE;
        if (!ignores && control->can_process()) {
            // Localised anew at each step, since every control on the way up has its own space.
            if (control->gui_input({localized(event, *control), edge.action, edge.pressed})) return true;
            if (pointer && control->mouse_filter() == Control::MouseFilter::STOP) {
                // A wheel event climbs on past STOP, so a button inside a scroll area does not
                // block scrolling. It still counts as used at the end, even if no parent took it.
                if (!wheel) return true;
                stopped = true;
            }
        }
        at = parent;
    }
    return stopped;
}

}  // namespace zk
