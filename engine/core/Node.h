// Building block of the scene: a named node that owns its children, belongs to groups and gets
// per-frame hooks from the SceneTree it is inside.
#pragma once

#include "engine/core/Signal.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

class SceneTree;

// Whether a node keeps running while the tree is paused. The root treats INHERIT as PAUSABLE.
enum class ProcessMode { INHERIT, PAUSABLE, ALWAYS };

class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

    // Children are kept in order. A child joins the tree (enter_tree, then ready) when added to
    // a node inside it. Adding during a tree walk is safe: the child is first walked next walk.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T, class... CtorArgs>
    T* make_child(CtorArgs&&... args);
    // add_child that keeps the child's type, for nodes made by factories.
    template <class T>
    T* adopt(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child(std::move(child));
        return raw;
    }
    // Null when child is not ours. The child leaves the tree (exit_tree) before this returns.
    std::unique_ptr<Node> remove_child(Node* child);
    // Index is clamped to the last place. False when child is not ours.
    bool move_child(Node* child, std::size_t index);

    Node* parent() const { return _parent; }
    std::size_t child_count() const { return _children.size(); }
    Node* child(std::size_t index) const;  // null when out of range
    std::span<const std::unique_ptr<Node>> children() const { return _children; }

    // First match; recursive searches depth-first in tree order.
    Node* find_child(std::string_view name, bool recursive = false) const;
    // "a/b", "../sibling", "." or absolute "/root/a". Null when nothing is there.
    Node* get_node(std::string_view path);
    // Absolute from the topmost ancestor, which is "/root" inside a tree.
    std::string path() const;

    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;

    bool is_inside_tree() const { return _tree != nullptr; }
    SceneTree* tree() const { return _tree; }

    // Both on by default; turning them off takes the node out of the walks entirely.
    void set_process_enabled(bool enabled);
    bool is_process_enabled() const { return _process_enabled; }
    void set_physics_process_enabled(bool enabled);
    bool is_physics_process_enabled() const { return _physics_enabled; }

    void set_process_mode(ProcessMode mode) { _process_mode = mode; }
    ProcessMode process_mode() const { return _process_mode; }
    // Inside the tree and either the tree is running or this node resolves to ALWAYS.
    bool can_process() const;

    // Frees the node at the end of the current frame; false when it is not in a tree or is the
    // root. Safe from the node's own hooks and from signal receivers; a second call is harmless.
    bool queue_free();
    // Runs fn at the end of the frame, in call order, unless this node was freed first.
    // False (and fn dropped) when the node is not in a tree.
    bool call_deferred(std::function<void()> fn);

    // Expires when the node is destroyed; what NodeRef and owner-tracked receivers watch.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }

    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> ready_signal;

protected:
    // Called parent first when entering; tree() is valid.
    virtual void enter_tree() {}
    // Called once in the node's life, the first time it enters a tree, after all its children's.
    virtual void ready() {}
    // Called children first (last child first) when leaving; tree() is still valid.
    virtual void exit_tree() {}
    virtual void process(double /*delta*/) {}
    virtual void physics_process(double /*delta*/) {}

private:
    friend class SceneTree;

    static constexpr std::size_t NO_SLOT = static_cast<std::size_t>(-1);

    void _propagate_enter(SceneTree& tree);
    void _propagate_ready();
    void _propagate_exit();
    void _exit_children();
    ProcessMode _resolved_process_mode() const;

    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::string> _groups;
    SceneTree* _tree = nullptr;
    std::shared_ptr<const void> _lifetime;
    ProcessMode _process_mode = ProcessMode::INHERIT;
    // Where the tree's walk lists hold this node, so leaving mid-walk can blank the entry.
    std::size_t _process_slot = NO_SLOT;
    std::size_t _physics_slot = NO_SLOT;
    bool _process_enabled = true;
    bool _physics_enabled = true;
    bool _ready_done = false;
    bool _ready_pending = false;
    bool _free_queued = false;
};

template <class T, class... CtorArgs>
T* Node::make_child(CtorArgs&&... args) {
    return adopt(std::make_unique<T>(std::forward<CtorArgs>(args)...));
}

}  // namespace zk
