/*
 * Moves a tile through two phases on one clock: a bobbing hover over a moving source point, then
 * an eased arc to a fixed target. Each frame advances the clock, places the node and, on arrival,
 * runs the callback once and queues the node for deletion.
 */
#include "ui/FlyingLetter.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace zk {

FlyingLetter::FlyingLetter(std::string letter, std::string kind, std::function<Vec2()> from, Vec2 target,
                           std::function<void()> on_done, TilePainter painter)
    : Node2D("FlyingLetter"),
      _letter(std::move(letter)),
      _kind(std::move(kind)),
      _from(std::move(from)),
      _target(target),
      _on_done(std::move(on_done)),
      _painter(std::move(painter)) {
    set_z_index(Z_INDEX);
}

// Placed here so that the node has its position and small starting scale before the first process
// step.
void FlyingLetter::ready() { _place(); }

bool FlyingLetter::_place() {
    const Vec2 base = _from ? _from() : Vec2{};
    if (_t < HOLD) {
        set_position(base + Vec2{0.0, -RISE - HOVER_BOB * std::sin(HOVER_BOB_SPEED * _t)});
        const double k = std::min(_t / GROW, 1.0);
        const double s = START_SCALE + (HOLD_SCALE - START_SCALE) * std::sin(k * PI / 2.0);
        set_scale({s, s});
        return false;
    }
    const double k = clampd((_t - HOLD) / FLIGHT, 0.0, 1.0);
    const double e = k * k * (3.0 - 2.0 * k);
    // The source is still followed in flight, but its weight fades as e grows; at e = 1 it cancels
    // out and the tile sits on the target.
    const Vec2 start = base + Vec2{0.0, -RISE};
    set_position(start + (_target - start) * e - Vec2{0.0, ARC * std::sin(e * PI)});
    const double s = HOLD_SCALE + (LAND_SCALE - HOLD_SCALE) * e;
    set_scale({s, s});
    return k >= 1.0;
}

void FlyingLetter::process(double delta) {
    if (_landed) return;
    _t += delta;
    queue_redraw();
    if (!_place()) return;
    // Set before the callback, so a further process call can't report the landing twice.
    _landed = true;
    if (_on_done) _on_done();
    queue_free();
}

void FlyingLetter::draw() {
    if (_painter) _painter(*this, _kind, _letter, _t);
}

}  // namespace zk
