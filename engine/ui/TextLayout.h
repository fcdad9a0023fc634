// Splits a text block into the lines the controls draw: at its line breaks, and with a wrap
// width also between words so that each line fits (a word longer than the width keeps a line
// of its own).
#pragma once

#include <string_view>
#include <vector>

namespace zk {

class Font;

class TextLayout {
public:
    TextLayout() = delete;

    // The lines view into text; the list is valid until the next call. A wrap width of 0 or
    // less wraps nothing.
    static const std::vector<std::string_view>& lines(const Font& font, std::string_view text, int size,
                                                      double wrap_width = 0.0);
    static double widest(const Font& font, const std::vector<std::string_view>& lines, int size);
};

}  // namespace zk
