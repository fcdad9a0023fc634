/*
 * Polls an input action each frame and redraws the key only when its held state flips; the drawing
 * picks its colours from that state.
 */
#include "ui/KeyCap.h"

#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/ui/StyleBox.h"
#include "ui/UITheme.h"

namespace zk {

KeyCap::KeyCap(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size(SIZE);
}

std::unique_ptr<KeyCap> KeyCap::make(const std::string& caption, const std::string& action) {
    auto cap = std::make_unique<KeyCap>();
    cap->caption = caption;
    cap->action = action;
    return cap;
}

void KeyCap::process(double /*delta*/) {
    // The empty check comes first, so a key without an action never queries the input.
    const bool now = !action.empty() && Input::singleton().is_action_pressed(action);
    if (now == _pressed) return;
    _pressed = now;
    queue_redraw();
}

void KeyCap::draw() {
    StyleBox face = StyleBox::flat(_pressed ? UITheme::ACCENT : IDLE_FILL, CORNER);
    face.border_color = _pressed ? UITheme::TEXT : UITheme::TEXT_DIM;
    face.border_width = BORDER;
    const Rect2 r{{}, size()};
    face.draw(*this, r);
    const std::shared_ptr<const Font> font = UITheme::heading_font();
    // The key's face is already painted here, so a missing font or caption leaves a blank key.
    if (!font || caption.empty()) return;
    const double w = font->string_width(caption, CAPTION_PX);
    // The line box, ascent over descent, centred on the middle.
    const double baseline = r.center().y + 0.5 * font->ascent(CAPTION_PX) - 0.5 * font->descent(CAPTION_PX);
    // Half the measured width to the left of the middle centres the caption.
    draw_string(*font, {r.center().x - 0.5 * w, baseline}, caption, CAPTION_PX, UITheme::TEXT);
}

}  // namespace zk
