/*
 * Draws the letter slots from a count and the list of letters taken. set_word() stores both and
 * asks for a redraw; draw() then places each slot with slot_rect(), which callers can also use to
 * find a slot.
 */
#include "ui/WordSlots.h"

#include "engine/text/Font.h"
#include "ui/UITheme.h"

#include <algorithm>

namespace zk {
namespace {

constexpr double OUTLINE = 2.0;
constexpr Color FILLED = UITheme::ACCENT.with_alpha(0.22);
constexpr Color EMPTY{1.0, 1.0, 1.0, 0.08};
constexpr Color EMPTY_OUTLINE{1.0, 1.0, 1.0, 0.3};

}  // namespace

WordSlots::WordSlots(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::IGNORE);
    set_custom_minimum_size(MINIMUM);
}

void WordSlots::set_word(int count, std::vector<std::string> letters) {
    _count = std::max(count, 0);
    _letters = std::move(letters);
    queue_redraw();
}

double WordSlots::_slot_width() const {
    // At least 1, so that an empty word does not divide by zero.
    const int n = std::max(_count, 1);
    // In a 256 px strip, 4 slots could be 59.5 px wide and are capped at 46, while 8 slots get
    // (256 - 42) / 8 = 26.75.
    return std::min(MAX_WIDTH, (size().x - GAP * (n - 1)) / n);
}

Rect2 WordSlots::slot_rect(int i) const {
    const double w = _slot_width();
    return {i * (w + GAP), TOP, w, HEIGHT};
}

void WordSlots::draw() {
    const std::shared_ptr<const Font> font = UITheme::heading_font();
    for (int i = 0; i < _count; ++i) {
        const Rect2 r = slot_rect(i);
        // Letters beyond the count are never reached.
        if (i >= std::ssize(_letters)) {
            draw_rect(r, EMPTY);
            draw_rect(r, EMPTY_OUTLINE, false, OUTLINE);
            continue;
        }
        draw_rect(r, FILLED);
        draw_rect(r, UITheme::ACCENT, false, OUTLINE);
        if (font) {
            const std::string& letter = _letters[static_cast<std::size_t>(i)];
            const double w = font->string_width(letter, LETTER_SIZE);
            draw_string(*font, {r.center().x - 0.5 * w, r.position.y + LETTER_BASELINE}, letter, LETTER_SIZE,
                        UITheme::TEXT);
        }
    }
}

}  // namespace zk
