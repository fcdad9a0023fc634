/*
 * Starts one tween that runs two tracks side by side, alpha and scale, each with its own duration,
 * and hands it to the caller.
 */
#include "ui/PopIn.h"

#include "engine/core/SceneTree.h"
#include "engine/ui/Control.h"

namespace zk {

std::shared_ptr<Tween> PopIn::play(Control& control, double fade_seconds, double scale_seconds) {
    if (!control.is_inside_tree()) return nullptr;
    control.set_pivot(control.size() * 0.5);
    Control* target = &control;
    // The fade replaces only the alpha of this colour, and ends at full opacity whatever alpha the
    // control had before.
    const Color tint = control.modulate();
    auto tween = control.tree()->create_tween(target);
    tween->set_process_always(true).set_parallel(true);
    tween->tween_property<double>([target, tint](double a) { target->set_modulate(tint.with_alpha(a)); }, 0.0, 1.0,
                                  fade_seconds);
    tween->tween_property<Vec2>([target](Vec2 s) { target->set_scale(s); }, Vec2{FROM_SCALE, FROM_SCALE},
                                Vec2{1.0, 1.0}, scale_seconds, Ease::BACK_OUT);
    return tween;
}

}  // namespace zk
