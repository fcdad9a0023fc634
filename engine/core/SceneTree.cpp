/*
 * Drives the node tree frame by frame, calling node hooks from flat lists that are rebuilt once
 * the tree has changed. Deferred calls, frees and scene changes queue up and are carried out at
 * the end of process_step, so physics_step alone leaves them waiting. Loops that run callbacks go
 * by index, because a callback may grow the list being read. Queued frees and deferred calls hold
 * NodeRefs, so an entry whose node has died is skipped.
 */
#include "engine/core/SceneTree.h"

#include <algorithm>
#include <utility>

namespace zk {

namespace {

void collect_group(Node& node, std::string_view group, std::vector<Node*>& found) {
    if (node.is_in_group(group)) {
        found.push_back(&node);
    }
    for (const auto& child : node.children()) {
        collect_group(*child, group, found);
    }
}

}  // namespace

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
    _root->_propagate_enter(*this);
    _root->_propagate_ready();
}

SceneTree::~SceneTree() {
    _root->_propagate_exit();
    // Members die in reverse order, which would take the walk lists and queues before the root.
    // Resetting here destroys the nodes while those still exist.
    _root.reset();
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    // An engaged optional holding null means unload, while an empty one means no change. A scene
    // still pending from an earlier call is destroyed here.
    _pending_scene = std::move(scene);
}

void SceneTree::physics_step(double delta) {
    _walk(_physics_list, &Node::physics_process, delta);
    // Read after the walk, so a physics_process hook that pauses the tree also holds back this
    // step's physics.
    if (_physics_stepper && !_paused) {
        _physics_stepper->step(delta);
    }
}

void SceneTree::process_step(double delta, double real_delta) {
    _run_next_frame_calls();
    _walk(_process_list, &Node::process, delta);

    // Timers and tweens made by the callbacks below start next frame.
    const std::size_t timer_count = _timers.size();
    for (std::size_t i = 0; i < timer_count; ++i) {
        _timers[i]->_advance(delta, real_delta, _paused);
    }
    std::erase_if(_timers, [](const std::shared_ptr<SceneTreeTimer>& timer) { return timer->_done; });
    // Counted after the timers have run, so a tween made by a timeout receiver already advances in
    // this frame.
    const std::size_t tween_count = _tweens.size();
    for (std::size_t i = 0; i < tween_count; ++i) {
        _tweens[i]->_advance(delta, real_delta, _paused);
    }
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& tween) { return !tween->is_running(); });

    // Deferred calls go before the frees, so a node queued for freeing still gets the calls it
    // deferred.
    _flush_deferred_calls();
    _flush_frees();
    _apply_scene_change();
}

// Searches the whole tree on each call. The pointers are plain ones and dangle once their nodes
// are freed.
std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) const {
    std::vector<Node*> found;
    collect_group(*_root, group, found);
    return found;
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, TimerOptions options) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<SceneTreeTimer> timer(new SceneTreeTimer(seconds, options));
    _timers.push_back(timer);
    return timer;
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* bound_node) {
    std::shared_ptr<Tween> tween(new Tween(bound_node));
    _tweens.push_back(tween);
    return tween;
}

void SceneTree::next_frame(std::function<void()> fn) {
    _next_frame_calls.push_back(std::move(fn));
}

void SceneTree::quit(int exit_code) {
    _quit_requested = true;
    _exit_code = exit_code;
}

// Entries are blanked rather than erased, since erasing would shift the later ones under a running
// walk and make their stored slots wrong.
void SceneTree::_walks_changed(Node& node) {
    _walk_lists_dirty = true;
    const bool inside = node._tree == this;
    const auto blank = [](std::vector<Node*>& list, std::size_t& slot) {
        if (slot != Node::NO_SLOT) {
            list[slot] = nullptr;
            slot = Node::NO_SLOT;
        }
    };
    if (!inside || !node._process_enabled) {
        blank(_process_list, node._process_slot);
    }
    if (!inside || !node._physics_enabled) {
        blank(_physics_list, node._physics_slot);
    }
}

void SceneTree::_queue_free(Node& node) {
    _free_queue.emplace_back(&node);
}

void SceneTree::_call_deferred(Node& node, std::function<void()> fn) {
    _deferred_calls.push_back({&node, std::move(fn)});
}

// Changes made during the walk leave the dirty flag set for the next one. The pause state is read
// per node, so pausing mid-walk affects the very next node.
void SceneTree::_walk(const std::vector<Node*>& list, void (Node::*hook)(double), double delta) {
    if (_walk_lists_dirty) {
        _rebuild_walk_lists();
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node* node = list[i];
        if (node != nullptr && (!_paused || node->_resolved_process_mode() == ProcessMode::ALWAYS)) {
            (node->*hook)(delta);
        }
    }
}

void SceneTree::_rebuild_walk_lists() {
    _process_list.clear();
    _physics_list.clear();
    _collect(*_root);
    _walk_lists_dirty = false;
}

// Parents go in before their children. If root has children A and C, A has child B, and A's
// processing is off, the process slots are root 0, B 1, C 2: switching a node off does not drop
// its children.
void SceneTree::_collect(Node& node) {
    node._process_slot = Node::NO_SLOT;
    node._physics_slot = Node::NO_SLOT;
    if (node._process_enabled) {
        node._process_slot = _process_list.size();
        _process_list.push_back(&node);
    }
    if (node._physics_enabled) {
        node._physics_slot = _physics_list.size();
        _physics_list.push_back(&node);
    }
    for (const auto& child : node._children) {
        _collect(*child);
    }
}

void SceneTree::_run_next_frame_calls() {
    // Calls queued while these run belong to the frame after.
    const std::size_t count = _next_frame_calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Moved out before the call, because fn may queue another and reallocate the vector it was
        // stored in.
        const std::function<void()> fn = std::move(_next_frame_calls[i]);
        fn();
    }
    _next_frame_calls.erase(_next_frame_calls.begin(), _next_frame_calls.begin() + static_cast<std::ptrdiff_t>(count));
}

void SceneTree::_flush_deferred_calls() {
    // Calls deferred while flushing still belong to this frame. Each is moved out first, since
    // one that defers another may grow the queue under it.
    for (std::size_t i = 0; i < _deferred_calls.size(); ++i) {
        const DeferredCall call = std::move(_deferred_calls[i]);
        // Only the node's lifetime counts: one that has left the tree but still exists gets its
        // call.
        if (call.node) {
            call.fn();
        }
    }
    _deferred_calls.clear();
}

void SceneTree::_flush_frees() {
    // The size is reread each turn, so nodes queued by exit_tree hooks during this flush are freed
    // in it too.
    for (std::size_t i = 0; i < _free_queue.size(); ++i) {
        if (Node* node = _free_queue[i].get()) {
            _free(*node);
        }
    }
    _free_queue.clear();
}

void SceneTree::_apply_scene_change() {
    if (!_pending_scene) {
        return;
    }
    std::unique_ptr<Node> next = std::move(*_pending_scene);
    // Cleared before the old scene is freed, so a change_scene made from its exit hooks stays
    // pending for the next frame.
    _pending_scene.reset();
    if (Node* old = _current_scene.get()) {
        _free(*old);
    }
    _current_scene = next ? _root->add_child(std::move(next)) : nullptr;
}

void SceneTree::_free(Node& node) {
    // Reset even when the node is spared below, so that its new owner can queue it again later.
    node._free_queued = false;
    // A node taken out of the tree since it was queued now belongs to whoever took it.
    if (node._tree == this && node._parent != nullptr) {
        // Destroys the node and its remaining children at the closing brace; the reference must
        // not be used after that.
        const std::unique_ptr<Node> doomed = node._parent->remove_child(&node);
    }
}

}  // namespace zk
