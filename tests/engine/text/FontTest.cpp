/*
 * Checks font lookup, loading, measuring and glyph layout against fonts installed on the machine,
 * so DejaVu Sans and a usable sans-serif must be present. Each test finds a font first and asserts
 * it before use, because a failed lookup yields null.
 */
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

TEST(Font, FindsTheFirstInstalledFamilyAndFallsBackToTheGenericName) {
    const auto heading = Font::find({"No Such Family Anywhere", "sans-serif"}, Font::BOLD, true);
    ASSERT_TRUE(heading);
    EXPECT_FALSE(heading->family().empty());
    // With no generic name at the end of the list, nothing is substituted.
    EXPECT_EQ(Font::find({"No Such Family Anywhere", "Another Missing One"}), nullptr);
    // A named family is taken only when it is really there, not as fontconfig's substitute.
    const auto dejavu = Font::find({"DejaVu Sans"});
    ASSERT_TRUE(dejavu);
    EXPECT_EQ(dejavu->family(), "DejaVu Sans");
}

TEST(Font, LoadsFromAFileAndReportsFilesThatAreNotFonts) {
    const auto found = Font::find({"sans-serif"});
    ASSERT_TRUE(found);
    EXPECT_TRUE(Font::load(found->path()));
    std::string error;
    // A file that exists but holds no font: the result is null and the message names the file.
    EXPECT_EQ(Font::load(std::string(ZK_SOURCE_DIR) + "/CMakeLists.txt", &error), nullptr);
    EXPECT_NE(error.find("CMakeLists.txt"), std::string::npos) << error;
}

TEST(Font, MeasuresWhatItLaysOut) {
    const auto font = Font::find({"sans-serif"});
    ASSERT_TRUE(font);
    const double one = font->string_width("WORD", 30);
    EXPECT_GT(one, 30.0);
    EXPECT_NEAR(font->string_width("WORDWORD", 30), 2.0 * one, 2.0);  // up to kerning at the seam
    EXPECT_NEAR(font->string_width("WORD", 60), 2.0 * one, 4.0);
    EXPECT_GT(font->ascent(30), font->descent(30));
    EXPECT_GE(font->line_height(30), font->ascent(30) + font->descent(30) - 1.0);
    const auto glyphs = font->layout("WORD", 30);
    ASSERT_EQ(glyphs.size(), 4u);
    // The last glyph starts before the measured width ends, tying layout to measurement.
    EXPECT_LT(glyphs.back().top_left.x, one);
    EXPECT_LT(glyphs.front().top_left.y, 0.0) << "capitals stand above the baseline";
}

TEST(Font, DrawsTheTypographicGlyphsOfTheGameTextsInEveryUiFont) {
    const std::string signs[] = {"·", "…", "“", "”", "★", "→", "°"};
    for (const auto& families : {std::vector<std::string_view>{"Roboto", "sans-serif"},
                                 std::vector<std::string_view>{"sans-serif-condensed", "sans-serif"}}) {
        const auto font = Font::find(families, 500, false);
        ASSERT_TRUE(font);
        for (const std::string& sign : signs) {
            // These signs take several bytes in UTF-8 but must give one glyph each.
            EXPECT_EQ(font->layout(sign, 24).size(), 1u) << sign << " missing in " << font->family();
            EXPECT_GT(font->string_width(sign, 24), 1.0) << sign;
        }
    }
}

TEST(Font, OutlineGlyphsAreLargerThanTheirFill) {
    const auto font = Font::find({"sans-serif"});
    ASSERT_TRUE(font);
    // Copied out, since the vector layout returns is a temporary.
    const AtlasGlyph fill = *font->layout("O", 28)[0].glyph;
    const AtlasGlyph outline = *font->layout("O", 28, 6)[0].glyph;
    // An outline of 6 adds 3 on each side, so the width grows by 6 and the left edge moves by -3.
    EXPECT_NEAR(outline.size.x - fill.size.x, 6.0, 1.5);
    EXPECT_NEAR(outline.offset.x - fill.offset.x, -3.0, 1.0);
    // Outlined text can thus share a batch with plain shapes.
    EXPECT_TRUE(outline.page->serves_plain_color());
}

}  // namespace
}  // namespace zk
