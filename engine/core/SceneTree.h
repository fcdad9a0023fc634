// Owns the node tree under "root" and runs its frames: the physics and process walks, timers,
// tweens, and the end-of-frame work (deferred calls, frees, scene changes).
#pragma once

#include "engine/core/Node.h"
#include "engine/core/NodeRef.h"
#include "engine/core/SceneTreeTimer.h"
#include "engine/core/Tween.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

// Work a tree owns and runs after each of its physics walks while it is not paused. The 2D
// physics world (engine/physics) claims this slot on first use.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void step(double delta) = 0;
};

class SceneTree {
public:
    SceneTree();
    // Every node gets exit_tree before anything is destroyed.
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return _root.get(); }
    // Null until the first change_scene has been applied.
    Node* current_scene() const { return _current_scene.get(); }
    // Applied at the end of the frame: the old scene is freed and the new one added under root.
    // The last call in a frame wins; null just unloads.
    void change_scene(std::unique_ptr<Node> scene);

    void set_paused(bool paused) { _paused = paused; }
    bool is_paused() const { return _paused; }

    // Walks physics_process over the nodes that can process: parent first, children in order;
    // then, unless paused, runs the physics stepper.
    void physics_step(double delta);
    PhysicsStepper* physics_stepper() const { return _physics_stepper.get(); }
    void set_physics_stepper(std::unique_ptr<PhysicsStepper> stepper) { _physics_stepper = std::move(stepper); }
    // One frame, in this order: next_frame calls, the process walk, timers, tweens, deferred
    // calls, queued frees, the scene change. delta is scaled game time; real_delta feeds the
    // timers and tweens that ignore time scale.
    void process_step(double delta, double real_delta);
    void process_step(double delta) { process_step(delta, delta); }

    // In tree order.
    std::vector<Node*> nodes_in_group(std::string_view group) const;

    // Counts down from the process step it is made in; the tree keeps it until it fires or stops.
    std::shared_ptr<SceneTreeTimer> create_timer(double seconds, TimerOptions options = {});
    // Starts from the process step it is made in. A bound tween dies with its node and runs only
    // while that node can process (unless set_process_always).
    std::shared_ptr<Tween> create_tween(Node* bound_node = nullptr);
    // "Wait one frame": fn runs at the start of the next process step.
    void next_frame(std::function<void()> fn);

    void quit(int exit_code = 0);
    bool quit_requested() const { return _quit_requested; }
    int exit_code() const { return _exit_code; }

    // The system's notices, passed on by the App that runs this tree, so nodes can hear them:
    // the application went to the background (not a mere focus loss), and the system back button.
    Signal<> app_paused;
    Signal<> back_requested;

private:
    friend class Node;

    struct DeferredCall {
        NodeRef<Node> node;
        std::function<void()> fn;
    };

    // Called by nodes whenever their place in the walks may have changed.
    void _walks_changed(Node& node);
    void _queue_free(Node& node);
    void _call_deferred(Node& node, std::function<void()> fn);

    void _walk(const std::vector<Node*>& list, void (Node::*hook)(double), double delta);
    void _rebuild_walk_lists();
    void _collect(Node& node);
    void _run_next_frame_calls();
    void _flush_deferred_calls();
    void _flush_frees();
    void _apply_scene_change();
    void _free(Node& node);

    // Declared before the root so that it outlives every node, which may still reach it leaving.
    std::unique_ptr<PhysicsStepper> _physics_stepper;
    std::unique_ptr<Node> _root;
    NodeRef<Node> _current_scene;
    std::optional<std::unique_ptr<Node>> _pending_scene;
    // Flat, tree-ordered walk lists rebuilt lazily after the tree changes. A node that leaves
    // mid-walk has its entry blanked; one that joins waits for the next rebuild.
    std::vector<Node*> _process_list;
    std::vector<Node*> _physics_list;
    bool _walk_lists_dirty = true;
    std::vector<std::shared_ptr<SceneTreeTimer>> _timers;
    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<std::function<void()>> _next_frame_calls;
    std::vector<DeferredCall> _deferred_calls;
    std::vector<NodeRef<Node>> _free_queue;
    bool _paused = false;
    bool _quit_requested = false;
    int _exit_code = 0;
};

}  // namespace zk
