// Tells when a local rectangle comes onto the screen and when it leaves it, so that off-screen
// objects can stop animating. The screen is the visible world rectangle that whoever owns the
// camera hands over with set_visible_world_rect every frame, before the tree's process step (the
// renderer's camera does); until one is handed over nothing is on screen, so a headless run never
// animates. Each notifier compares its rectangle's world bounds against it in its own process
// step, so it follows the tree's pause like any node.
#pragma once

#include "engine/core/Signal.h"
#include "engine/math/Rect2.h"
#include "engine/scene/Node2D.h"

#include <optional>

namespace zk {

class OnScreenNotifier2D : public Node2D {
public:
    static constexpr Rect2 DEFAULT_RECT{-10.0, -10.0, 20.0, 20.0};

    explicit OnScreenNotifier2D(std::string name = "OnScreenNotifier2D", Rect2 rect = DEFAULT_RECT);

    static void set_visible_world_rect(Rect2 world);
    static void clear_visible_world_rect();
    static std::optional<Rect2> visible_world_rect();

    Rect2 rect() const { return _rect; }
    void set_rect(Rect2 rect) { _rect = rect; }
    // As of this node's last process step; false outside a tree.
    bool is_on_screen() const { return _on_screen; }

    Signal<> screen_entered;
    Signal<> screen_exited;

protected:
    void process(double delta) override;

private:
    Rect2 _rect;
    bool _on_screen = false;
};

}  // namespace zk
