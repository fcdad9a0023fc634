/*
 * Checks decoding, encoding and validation of UTF-8 on good and malformed bytes. Decoding replaces
 * what it can't read, while is_valid_utf8 refuses the whole text.
 */
#include "engine/os/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// The loop relies on next_code_point moving pos forward even at a malformed byte.
std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < s.size()) out.push_back(next_code_point(s, pos));
    return out;
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
    // These take one, two, three and four bytes, in this order.
    const std::vector<char32_t> cps{U'A', U'°', U'★', U'\U0001F3CD'};
    std::string text;
    for (char32_t cp : cps) append_utf8(text, cp);
    EXPECT_EQ(text, "A°★\U0001F3CD");
    EXPECT_EQ(decode(text), cps);
}

TEST(Utf8, MalformedBytesBecomeReplacementsOneByteAtATime) {
    const char32_t R = REPLACEMENT_CHARACTER;
    EXPECT_EQ(decode("\xE2\x98"), (std::vector<char32_t>{R, R}));         // cut off
    EXPECT_EQ(decode("\xC0\xAF"), (std::vector<char32_t>{R, R}));         // overlong
    EXPECT_EQ(decode("\xED\xA0\x80"), (std::vector<char32_t>{R, R, R}));  // surrogate
    EXPECT_EQ(decode("a\xFFz"), (std::vector<char32_t>{U'a', R, U'z'}));
}

TEST(Utf8, ValidityRefusesEveryMalformedSequenceButKeepsARealReplacement) {
    EXPECT_TRUE(is_valid_utf8(""));
    // EF BF BD is the valid encoding of U+FFFD itself, so validation can't simply look for
    // replacements in the decoded text.
    EXPECT_TRUE(is_valid_utf8("Rider \xEF\xBF\xBD \U0001F3CD"));
    for (const char* bad : {"\xE2\x98", "\xC0\xAF", "\xED\xA0\x80", "a\xFFz", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_FALSE(is_valid_utf8(bad)) << "accepted " << ::testing::PrintToString(std::string(bad));
    }
}

}  // namespace
}  // namespace zk
