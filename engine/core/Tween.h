// Animates values over time, made by SceneTree::create_tween. Tweeners run one after another;
// parallel() or set_parallel(true) lets the next ones run alongside the one before.
// Build the whole tween before its first frame: tweeners added once it has started are ignored.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/core/Signal.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zk {

class Node;

// EASE_OUT and EASE_IN_OUT are cubic; BACK_OUT overshoots the end and settles back onto it.
enum class Ease { LINEAR, EASE_OUT, BACK_OUT, EASE_IN_OUT };

class Tween {
public:
    // Works for any T with T + T and T * scalar (double, float, Vec2, Color). The value is exactly
    // `to` on the frame the tweener ends. Bind the tween to the node that owns *target.
    template <class T>
    Tween& tween_property(T* target, std::type_identity_t<T> from, std::type_identity_t<T> to, double duration,
                          Ease ease = Ease::LINEAR);
    template <class T>
    Tween& tween_property(std::type_identity_t<std::function<void(T)>> setter, T from, T to, double duration,
                          Ease ease = Ease::LINEAR);
    Tween& tween_interval(double seconds);
    Tween& tween_callback(std::function<void()> fn);

    // With true, every tweener added afterwards runs alongside the previous one.
    Tween& set_parallel(bool parallel);
    // Only the next tweener runs alongside the previous one.
    Tween& parallel();
    // Keeps running while the tree is paused, even when bound to a pausable node.
    Tween& set_process_always(bool always);
    Tween& set_ignore_time_scale(bool ignore);

    // Stops for good without emitting finished.
    void kill();
    // True until finished, killed or its bound node is freed; paused or not.
    bool is_running() const;

    Signal<> finished;

private:
    friend class SceneTree;

    struct Tweener {
        double duration = 0.0;
        Ease ease = Ease::LINEAR;
        std::function<void(double weight)> apply;  // empty for an interval
        bool done = false;
    };
    // Tweeners of one step start together; the step ends with its longest one.
    struct Step {
        std::vector<Tweener> tweeners;
        double elapsed = 0.0;
        double duration = 0.0;
    };

    explicit Tween(Node* bound_node) : _bound_node(bound_node), _bound(bound_node != nullptr) {}
    Tween& _append(Tweener tweener);
    void _advance(double delta, double real_delta, bool paused);
    bool _may_run(bool paused) const;
    bool _run_step(Step& step);

    std::vector<Step> _steps;
    std::size_t _current = 0;
    NodeRef<Node> _bound_node;
    bool _bound;
    bool _parallel_all = false;
    bool _next_parallel = false;
    bool _process_always = false;
    bool _ignore_time_scale = false;
    bool _started = false;
    bool _killed = false;
    bool _finished = false;
};

template <class T>
Tween& Tween::tween_property(T* target, std::type_identity_t<T> from, std::type_identity_t<T> to, double duration,
                             Ease ease) {
    return tween_property<T>([target](T value) { *target = value; }, from, to, duration, ease);
}

template <class T>
Tween& Tween::tween_property(std::type_identity_t<std::function<void(T)>> setter, T from, T to, double duration,
                             Ease ease) {
    // from * (1 - w) + to * w lands exactly on `to` at w == 1, which from + (to - from) * w does not.
    return _append({duration, ease, [setter = std::move(setter), from, to](double w) {
                        using Weight = std::conditional_t<std::is_floating_point_v<T>, T, double>;
                        const auto weight = static_cast<Weight>(w);
                        setter(static_cast<T>(from * (Weight{1} - weight) + to * weight));
                    }});
}

}  // namespace zk
