/*
 * Cuts a text first at its line breaks and then, when a wrap width is given, greedily at spaces,
 * measuring with the font. The lines are views into the caller's text, gathered in one list per
 * thread, so the text must outlive them and a second call on the same thread overwrites the first
 * result.
 */
#include "engine/ui/TextLayout.h"

#include "engine/text/Font.h"

#include <algorithm>

namespace zk {
namespace {

// Each round tries the line with one more word. If "aa bb" fits and "aa bb cc" does not, "aa bb"
// is pushed and the scan restarts at "cc". An empty paragraph still gives one empty line.
void wrap_paragraph(const Font& font, std::string_view paragraph, int size, double width,
                    std::vector<std::string_view>& out) {
    std::size_t line_start = 0;
    std::size_t line_end = 0;  // end of the last word that fits
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
        const std::size_t space = std::min(paragraph.find(' ', pos), paragraph.size());
        const std::string_view candidate = paragraph.substr(line_start, space - line_start);
        // The first word of a line is taken unmeasured, so a word that is too wide cannot stall
        // the loop.
        if (line_end > line_start && font.string_width(candidate, size) > width) {
            out.push_back(paragraph.substr(line_start, line_end - line_start));
            line_start = paragraph.find_first_not_of(' ', line_end);
            // Only spaces were left, which earn no line.
            if (line_start == std::string_view::npos) return;
            line_end = line_start;
            pos = line_start;
            continue;
        }
        line_end = space;
        pos = space + 1;
    }
    out.push_back(paragraph.substr(line_start, line_end - line_start));
}

}  // namespace

const std::vector<std::string_view>& TextLayout::lines(const Font& font, std::string_view text, int size,
                                                       double wrap_width) {
    // Reused, so a label that changes its text every frame allocates nothing.
    thread_local std::vector<std::string_view> out;
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t brk = text.find('\n', start);
        const std::size_t length = brk == std::string_view::npos ? std::string_view::npos : brk - start;
        const std::string_view paragraph = text.substr(start, length);
        if (wrap_width > 0.0) {
            wrap_paragraph(font, paragraph, size, wrap_width, out);
        } else {
            out.push_back(paragraph);
        }
        if (brk == std::string_view::npos) break;
        // A break at the very end leaves start at the text's size, so "a\n" gives "a" and an empty
        // line.
        start = brk + 1;
    }
    return out;
}

double TextLayout::widest(const Font& font, const std::vector<std::string_view>& lines, int size) {
    double widest = 0.0;
    for (std::string_view line : lines) widest = std::max(widest, font.string_width(line, size));
    return widest;
}

}  // namespace zk
