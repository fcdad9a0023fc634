// Checks a printed line against the printf format it was written with, so that a test reads the
// program's output lines as exactly as they are specified: %d is a whole number (digits, with a
// minus before them allowed), %.0f digits, %.3f digits, a point and three digits, %s a non-empty
// text without blanks up to the character that follows it in the format; every other character
// stands for itself.
#pragma once

#include <cctype>
#include <string_view>

namespace zk::test {

namespace line_format_detail {

inline std::size_t digits(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    return end - at;
}

// Where the field at `at` ends, or npos when it is not there; `next` is the format's character
// after the field (0 at its end).
inline std::size_t field_end(std::string_view text, std::size_t at, std::string_view spec, char next) {
    constexpr std::size_t NONE = std::string_view::npos;
    if (spec == "d") {
        const std::size_t start = at < text.size() && text[at] == '-' ? at + 1 : at;
        const std::size_t n = digits(text, start);
        return n > 0 ? start + n : NONE;
    }
    if (spec == ".0f") {
        const std::size_t n = digits(text, at);
        return n > 0 ? at + n : NONE;
    }
    if (spec == ".3f") {
        const std::size_t n = digits(text, at);
        if (n == 0 || at + n >= text.size() || text[at + n] != '.' || digits(text, at + n + 1) != 3) return NONE;
        return at + n + 4;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != next) ++end;
    return end > at ? end : NONE;
}

}  // namespace line_format_detail

inline bool matches_format(std::string_view text, std::string_view format) {
    std::size_t t = 0;
    for (std::size_t f = 0; f < format.size();) {
        if (format[f] != '%') {
            if (t >= text.size() || text[t] != format[f]) return false;
            ++t;
            ++f;
            continue;
        }
        const std::string_view rest = format.substr(f + 1);
        const std::string_view spec = rest.starts_with(".3f") ? ".3f" : rest.starts_with(".0f") ? ".0f" : rest.substr(0, 1);
        const std::size_t after = f + 1 + spec.size();
        const char next = after < format.size() ? format[after] : '\0';
        const std::size_t end = line_format_detail::field_end(text, t, spec, next);
        if (end == std::string_view::npos) return false;
        t = end;
        f = after;
    }
    return t == text.size();
}

}  // namespace zk::test
