/*
 * Looks each font up on the first call and keeps the result in a function-local static, so later
 * calls share one font and a null result is not retried.
 */
#include "ui/look/GameLook.h"

#include "engine/text/Font.h"

namespace zk {

std::shared_ptr<const Font> GameLook::heading_font() {
    static const std::shared_ptr<const Font> font = Font::find(
        {"Bahnschrift", "Eurostile", "Impact", "Arial Black", "sans-serif-condensed", "sans-serif"}, Font::BOLD, true);
    return font;
}

std::shared_ptr<const Font> GameLook::body_font() {
    static const std::shared_ptr<const Font> font = Font::find({"Bahnschrift", "Segoe UI", "Roboto", "sans-serif"}, 500);
    return font;
}

}  // namespace zk
