/*
 * Converts between UTF-8 bytes and code points. The decoder is strict, and validation is built on
 * it by watching how far it moves, so a change to how many bytes an error consumes also changes
 * what counts as valid.
 */
#include "engine/os/Utf8.h"

namespace zk {

namespace {

constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

bool is_surrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace

// The caller must keep pos below text.size(), as the lead byte is read unchecked. The bytes E2 82
// AC start with cp 2, then give 130, then 0x20AC, and pos moves by 3.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        extra = 1;
        cp = lead & 0x1FU;
        // The smallest value that needs this length. C0 AF would decode to 0x2F, which is below
        // 0x80 and so is refused as overlong.
        min = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        extra = 2;
        cp = lead & 0x0FU;
        min = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        extra = 3;
        cp = lead & 0x07U;
        min = 0x10000;
    } else {
        // Stray continuation bytes and leads from F8 upwards end here.
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    // pos + extra is the index of the last byte needed, so this check keeps the loop below inside
    // the text.
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
        if ((c & 0xC0U) != 0x80U) {
            // Only the lead is passed, so the byte that broke the sequence is decoded afresh: E2
            // 41 gives the replacement and then "A".
            ++pos;
            return REPLACEMENT_CHARACTER;
        }
        cp = (cp << 6U) | (c & 0x3FU);
    }
    if (cp < min || cp > MAX_CODE_POINT || is_surrogate(cp)) {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A genuine U+FFFD takes three bytes, EF BF BD, so the distance moved tells it apart.
        const std::size_t start = pos;
        // A malformed sequence is the only one that decodes to the replacement in a single byte.
        if (next_code_point(text, pos) == REPLACEMENT_CHARACTER && pos - start == 1) return false;
    }
    return true;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp > MAX_CODE_POINT || is_surrogate(cp)) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (cp >> 6U)));
        out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0U | (cp >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (cp >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((cp >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((cp >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (cp & 0x3FU)));
    }
}

}  // namespace zk
