// Texts laid out with the game's font: lines, anchors, Russian letters, broken UTF-8.
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"

namespace orc {
namespace {

/// The game's font, or a skip when the system has none.
struct WithFont : ::testing::Test {
    // Stays null when loading fails. The skip in SetUp keeps the test body from running then, so
    // the tests dereference the font without checking it.
    std::unique_ptr<Font> font;
    void SetUp() override {
        std::string error;
        font = Font::load(gameFontPath(ORCADE_DATA_DIR), error);
        if (!font) GTEST_SKIP() << error;
    }
};

TEST_F(WithFont, EveryRussianLetterIsInTheFont) {
    // А to я is one unbroken run in Unicode, U+0410 to U+044F. Ё (U+0401) and ё (U+0451) lie
    // outside it and need their own checks.
    for (char32_t c = U'А'; c <= U'я'; ++c) EXPECT_TRUE(font->glyph(c).present) << static_cast<uint32_t>(c);
    EXPECT_TRUE(font->glyph(U'Ё').present);
    EXPECT_TRUE(font->glyph(U'ё').present);
    const TextLayout t = layoutText(*font, "Монеты: 12 / Ключи", 1.0f, "middle_center");
    EXPECT_EQ(t.missing, 0);
    // Seven glyphs for "Монеты:", two for "12", one for the slash and five for "Ключи" make 15;
    // the three spaces add none.
    EXPECT_EQ(t.glyphs.size(), 15u) << "spaces take room but draw nothing";
}

TEST_F(WithFont, ACharacterTheFontLacksIsDrawnAsAQuestionMark) {
    // The three bytes encode one character, U+4E2D, so the result is three glyphs and one missing.
    // The literal is split because a "b" right after \xAD would be read as another hex digit.
    const TextLayout t = layoutText(*font,
                                    "a\xE4\xB8\xAD"
                                    "b",
                                    1.0f, "upper_left");
    EXPECT_EQ(t.missing, 1);
    ASSERT_EQ(t.glyphs.size(), 3u);
    EXPECT_EQ(t.glyphs[1].codepoint, U'?');
}

TEST_F(WithFont, LineBreaksStackLinesOneSizeApart) {
    const TextLayout t = layoutText(*font, "ab\ncd\n\nxyz", 0.5f, "upper_left");
    ASSERT_EQ(t.lineWidths.size(), 4u);
    EXPECT_EQ(t.lineWidths[2], 0.0f) << "an empty line still takes its height";
    ASSERT_EQ(t.glyphs.size(), 7u);
    EXPECT_EQ(t.glyphs[2].line, 1);
    EXPECT_FLOAT_EQ(t.glyphs[2].pen.x, 0.0f) << "each line starts at the left";
    EXPECT_NEAR(t.glyphs[0].pen.y - t.glyphs[2].pen.y, 0.5f, 1e-5f);
    EXPECT_NEAR(t.glyphs[0].pen.y - t.glyphs[4].pen.y, 1.5f, 1e-5f);
    EXPECT_NEAR(t.boxMax.y - t.boxMin.y, 2.0f, 1e-5f) << "four lines of 0.5";
}

TEST_F(WithFont, TheAnchorPointLandsOnTheObject) {
    struct Case {
        const char* anchor;
        float x;
        float y;
    }; // where (0, 0) lies in the box, 0..1
    // The last row is not a known anchor name and is expected to behave like middle_center.
    const Case cases[] = {
        {"upper_left", 0, 1},          {"upper_center", 0.5f, 1}, {"upper_right", 1, 1}, {"middle_left", 0, 0.5f},
        {"middle_center", 0.5f, 0.5f}, {"middle_right", 1, 0.5f}, {"lower_left", 0, 0},  {"lower_center", 0.5f, 0},
        {"lower_right", 1, 0},         {"sideways", 0.5f, 0.5f},
    };
    for (const Case& k : cases) {
        const TextLayout t = layoutText(*font, "Score\n12", 2.0f, k.anchor);
        const Vec2 size = t.boxMax - t.boxMin;
        ASSERT_GT(size.x, 0.0f);
        // The layout puts the anchor at (0, 0), so minus boxMin over the size gives its place in
        // the box. Two lines of size 2 make a height of 4; with middle_left boxMin.y is -2 and the
        // result 2 / 4 = 0.5.
        EXPECT_NEAR(-t.boxMin.x / size.x, k.x, 1e-4f) << k.anchor;
        EXPECT_NEAR(-t.boxMin.y / size.y, k.y, 1e-4f) << k.anchor;
    }
}

TEST_F(WithFont, LinesAreAlignedToTheAnchorsSide) {
    const TextLayout c = layoutText(*font, "WWWW\nW", 1.0f, "middle_center");
    const TextLayout r = layoutText(*font, "WWWW\nW", 1.0f, "lower_right");
    ASSERT_EQ(c.glyphs.size(), 5u);
    // Glyph 4 is the lone W of the second line. Centred it starts half its own line's width left
    // of the anchor, right-aligned the full width, whatever the longer first line measures.
    EXPECT_NEAR(c.glyphs[4].pen.x, -c.lineWidths[1] * 0.5f, 1e-5f);
    EXPECT_NEAR(r.glyphs[4].pen.x, -r.lineWidths[1], 1e-5f);
    EXPECT_NEAR(r.glyphs[0].pen.x, -r.lineWidths[0], 1e-5f);
}

TEST(Utf8, BrokenSequencesReadAsReplacementCharacters) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"Ok", U"Ok"},
        {"\xD0\x9F", U"П"},
        {"\xD0", U"\uFFFD"},                     // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},
    };
    // In these cases each rejected byte gives one U+FFFD, so the three bytes of the surrogate give
    // three. Decoding resumes right after a bad byte, which is why the "b" after \xFF survives.
    for (const Case& k : cases) EXPECT_EQ(decodeUtf8(k.in), k.out) << k.in;
}

} // namespace
} // namespace orc
