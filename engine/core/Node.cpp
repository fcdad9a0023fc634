/*
 * Implements the tree of owned children and the order in which hooks run as branches enter and
 * leave a SceneTree. Entering goes parent first, ready goes children first, and exiting goes
 * children first from last to first. A non-null _tree marks a node as inside, and the sweeps test
 * it to find the children still to visit. Changes to child order, enabled flags or membership are
 * reported to the tree through _walks_changed().
 */
#include "engine/core/Node.h"

#include "engine/core/SceneTree.h"

#include <algorithm>

namespace zk {

namespace {

// Hooks may add, remove or reorder children while we iterate, so keep sweeping until a pass
// finds no child that still needs the visit. Without such changes this is one ordered pass.
template <class Needs, class Visit>
void sweep_children(const std::vector<std::unique_ptr<Node>>& children, bool last_first, Needs needs, Visit visit) {
    for (bool visited_any = true; visited_any;) {
        visited_any = false;
        // Indexes and the size are read afresh at each step, since a hook that adds or removes a
        // child would invalidate iterators.
        for (std::size_t k = 0; k < children.size(); ++k) {
            Node& child = *children[last_first ? children.size() - 1 - k : k];
            if (needs(child)) {
                visit(child);
                visited_any = true;
            }
        }
    }
}

auto find_owned(std::vector<std::unique_ptr<Node>>& children, const Node* child) {
    return std::find_if(children.begin(), children.end(),
                        [child](const std::unique_ptr<Node>& owned) { return owned.get() == child; });
}

}  // namespace

Node::Node(std::string name) : _name(std::move(name)), _lifetime(std::make_shared<char>()) {}

Node::~Node() {
    // Expire first, so refs to this node already read null while the children are torn down.
    _lifetime.reset();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) {
        return nullptr;
    }
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    // The whole branch enters before any of the ready pass starts here. Under a parent outside a
    // tree, both wait until that parent enters.
    if (_tree != nullptr) {
        raw->_propagate_enter(*_tree);
        raw->_propagate_ready();
    }
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    const auto it = find_owned(_children, child);
    if (it == _children.end()) {
        return nullptr;
    }
    // Unlinked before the exit hooks run, so a hook removing the same child again finds nothing.
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    if (owned->_tree != nullptr) {
        owned->_propagate_exit();
    }
    // Cleared only after the exit hooks, so they can still reach the parent and get the full
    // path().
    owned->_parent = nullptr;
    return owned;
}

bool Node::move_child(Node* child, std::size_t index) {
    const auto it = find_owned(_children, child);
    if (it == _children.end()) {
        return false;
    }
    const auto from = static_cast<std::ptrdiff_t>(it - _children.begin());
    const auto to = static_cast<std::ptrdiff_t>(std::min(index, _children.size() - 1));
    // Rotating shifts only the children between the two places. In A B C D, moving A to 2 gives B
    // C A D, and moving D to 1 gives A D B C. An index past the end means last.
    if (from < to) {
        std::rotate(_children.begin() + from, _children.begin() + from + 1, _children.begin() + to + 1);
    } else {
        std::rotate(_children.begin() + to, _children.begin() + from, _children.begin() + from + 1);
    }
    if (_tree != nullptr) {
        _tree->_walks_changed(*this);
    }
    return true;
}

Node* Node::child(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& owned : _children) {
        if (owned->_name == name) {
            return owned.get();
        }
        // Depth first: a match deep under an earlier child wins over a later sibling of the same
        // name.
        if (recursive) {
            if (Node* found = owned->find_child(name, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

Node* Node::get_node(std::string_view path) {
    Node* at = this;
    if (path.starts_with('/')) {
        // The first name after the slash is the topmost ancestor itself.
        while (at->_parent != nullptr) {
            at = at->_parent;
        }
        path.remove_prefix(1);
        const std::string_view top = path.substr(0, path.find('/'));
        if (top != at->_name) {
            return nullptr;
        }
        path.remove_prefix(top.size());
    }
    // Empty parts are skipped, so the slash left after the topmost name and doubled slashes do no
    // harm. An empty path returns the starting node, and ".." above the topmost ancestor ends the
    // walk with null.
    while (!path.empty() && at != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        at = part == ".." ? at->_parent : at->find_child(part);
    }
    return at;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* at = this; at != nullptr; at = at->_parent) {
        chain.push_back(at);
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        out += (*it)->_name;
    }
    return out;
}

void Node::add_to_group(std::string_view group) {
    if (!is_in_group(group)) {
        _groups.emplace_back(group);
    }
}

void Node::remove_from_group(std::string_view group) {
    std::erase(_groups, group);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::set_process_enabled(bool enabled) {
    if (_process_enabled == enabled) {
        return;
    }
    _process_enabled = enabled;
    if (_tree != nullptr) {
        _tree->_walks_changed(*this);
    }
}

void Node::set_physics_process_enabled(bool enabled) {
    if (_physics_enabled == enabled) {
        return;
    }
    _physics_enabled = enabled;
    if (_tree != nullptr) {
        _tree->_walks_changed(*this);
    }
}

bool Node::can_process() const {
    if (_tree == nullptr) {
        return false;
    }
    // While paused, only a resolved mode of ALWAYS lets the node run.
    return !_tree->is_paused() || _resolved_process_mode() == ProcessMode::ALWAYS;
}

bool Node::queue_free() {
    // The topmost node has no parent, so it cannot be queued.
    if (_tree == nullptr || _parent == nullptr) {
        return false;
    }
    if (!_free_queued) {
        _free_queued = true;
        _tree->_queue_free(*this);
    }
    return true;
}

bool Node::call_deferred(std::function<void()> fn) {
    if (_tree == nullptr) {
        return false;
    }
    _tree->_call_deferred(*this, std::move(fn));
    return true;
}

void Node::_propagate_enter(SceneTree& tree) {
    // Set before the hooks, so a child added in enter_tree() enters and becomes ready within
    // add_child(), and the sweep below passes over it.
    _tree = &tree;
    _ready_pending = true;
    tree._walks_changed(*this);
    enter_tree();
    tree_entered.emit();
    sweep_children(_children, false, [](const Node& c) { return c._tree == nullptr; },
                   [&tree](Node& c) { c._propagate_enter(tree); });
}

void Node::_propagate_ready() {
    _ready_pending = false;
    sweep_children(_children, false, [](const Node& c) { return c._ready_pending && c._tree != nullptr; },
                   [](Node& c) { c._propagate_ready(); });
    // Runs once in a node's life: a node that leaves and enters again gets its enter hooks again
    // but not ready().
    if (!_ready_done) {
        _ready_done = true;
        ready();
        ready_signal.emit();
    }
}

void Node::_propagate_exit() {
    _exit_children();
    exit_tree();
    tree_exiting.emit();
    _exit_children();  // whatever the hooks above just added
    // The pointer stays set through the hooks so they can still use the tree. The reference is
    // saved because the tree must be told after _tree is null.
    SceneTree& tree = *_tree;
    _tree = nullptr;
    _ready_pending = false;
    tree._walks_changed(*this);
}

void Node::_exit_children() {
    sweep_children(_children, true, [](const Node& c) { return c._tree != nullptr; },
                   [](Node& c) { c._propagate_exit(); });
}

ProcessMode Node::_resolved_process_mode() const {
    // The nearest ancestor with a mode of its own decides, starting with the node itself. If all
    // inherit, the node pauses with the tree.
    for (const Node* at = this; at != nullptr; at = at->_parent) {
        if (at->_process_mode != ProcessMode::INHERIT) {
            return at->_process_mode;
        }
    }
    return ProcessMode::PAUSABLE;
}

}  // namespace zk
