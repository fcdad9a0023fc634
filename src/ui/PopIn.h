// The entrance of an overlay's panel: it fades in and grows from slightly small to full size
// about its centre with a small overshoot, also while the game is paused.
#pragma once

#include "engine/core/Tween.h"

#include <memory>

namespace zk {

class Control;

class PopIn {
public:
    static constexpr double FROM_SCALE = 0.92;

    PopIn() = delete;

    // The control must be inside a tree; null otherwise. Kill the returned tween to stop it.
    static std::shared_ptr<Tween> play(Control& control, double fade_seconds, double scale_seconds);
};

}  // namespace zk
