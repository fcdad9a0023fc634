// UTF-8 decoding for text drawing, text input and text that arrives from outside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zk {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point starting at text[pos] and moves pos past it. A malformed or cut-off
// sequence gives REPLACEMENT_CHARACTER and moves past one byte, so every byte is consumed.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// True when every byte belongs to a well-formed sequence (no overlong forms, surrogates or
// values past U+10FFFF); a genuine U+FFFD in the text is well-formed.
bool is_valid_utf8(std::string_view text);

// Appends the UTF-8 form of cp; a surrogate or out-of-range value appends the replacement.
void append_utf8(std::string& out, char32_t cp);

}  // namespace zk
