/*
 * Moves, fades and finally frees one piece of text through the node's position and modulate, so
 * draw needs neither the age nor a new request.
 */
#include "tracks/PickupPopup.h"

#include "engine/math/MathUtil.h"
#include "engine/text/Font.h"
#include "ui/look/GameLook.h"

#include <algorithm>

namespace zk {

PickupPopup::PickupPopup(const Pickup::Effect& effect, Vec2 at) : Node2D("PickupText"), _effect(effect), _start(at) {
    set_position(at);
}

void PickupPopup::process(double delta) {
    _age += delta;
    // A rise time of zero counts as finished, which avoids dividing by zero.
    const double u = _effect.rise_time > 0.0 ? clampd(_age / _effect.rise_time, 0.0, 1.0) : 1.0;
    // Cubic ease-out: at half the rise time, 1 - 0.5³ gives 0.875 of the rise.
    const double eased = 1.0 - (1.0 - u) * (1.0 - u) * (1.0 - u);
    set_position(_start - Vec2{0.0, _effect.rise * eased});
    const double fade = _effect.fade_time > 0.0 ? clampd((_age - _effect.fade_delay) / _effect.fade_time, 0.0, 1.0)
                                                : (_age >= _effect.fade_delay ? 1.0 : 0.0);
    set_modulate(Color{1.0, 1.0, 1.0, 1.0 - fade});
    // The longer run decides: a rise of 1.0 s with a delay of 0.5 s and a fade of 0.8 s ends at
    // 1.3 s.
    if (_age >= std::max(_effect.rise_time, _effect.fade_delay + _effect.fade_time)) {
        queue_free();
    }
}

void PickupPopup::draw() {
    if (const std::shared_ptr<const Font> font = GameLook::heading_font()) {
        // The offset places the text's top-left corner.
        const Vec2 baseline = _effect.text_offset + Vec2{0.0, font->ascent(_effect.text_size)};
        draw_string(*font, baseline, _effect.text, _effect.text_size, _effect.text_color,
                    {.outline_size = _effect.outline_size, .outline_color = _effect.outline_color});
    }
}

}  // namespace zk
