#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/render/font.hpp"

namespace {

using eng::decodeUtf8;

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8, DecodesFrenchTextAndReplacesBrokenSequences) {
    const Utf8Case cases[] = {
        {"ascii", "GO", U"GO"},
        {"accents", "\xC3\xA9t\xC3\xA9 \xC3\x80 \xC3\xA7", U"\u00E9t\u00E9 \u00C0 \u00E7"},
        {"euro and ligature", "\xE2\x82\xAC \xC5\x93", U"\u20AC \u0153"},
        {"four bytes", "\xF0\x9F\x9A\x80", U"\U0001F680"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at the end", "ab\xC3", U"ab\uFFFD"},
        {"truncated before ascii", "\xE2\x82z", U"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"invalid lead",
         "\xFF"
         "x",
         U"\uFFFDx"},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
}

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::filesystem::exists(eng::defaultFontPath()))
            font = eng::Font::fromFile(eng::defaultFontPath()).release();
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    void SetUp() override {
        if (font == nullptr)
            GTEST_SKIP() << "no font at " << eng::defaultFontPath();
    }
    static eng::Font* font;
};
eng::Font* FontTest::font = nullptr;

TEST_F(FontTest, AtlasHoldsTheAccentsOfFrenchAndFallsBackForOthers) {
    for (char32_t c : std::u32string(U"AZaz09?!\u00E9\u00E8\u00E0\u00E7\u00F4\u00F9\u00C9\u00CA"
                                     U"\u0152\u0153\u00AB\u00BB\u2019\u20AC\u2026"))
        EXPECT_TRUE(font->has(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(font->has(U'\u4E2D'));
    EXPECT_EQ(font->glyph(U'\u4E2D').advance, font->glyph(U'?').advance);
    // Glyph rectangles are inside the atlas, and an accent reaches above its letter.
    const auto& e = font->glyph(U'e');
    const auto& eAcute = font->glyph(U'\u00E9');
    EXPECT_GT(eAcute.y1, e.y1);
    EXPECT_GE(e.u0, 0.0f);
    EXPECT_LE(e.v1, 1.0f);
    EXPECT_EQ(font->atlas().size(),
              static_cast<std::size_t>(font->atlasWidth() * font->atlasHeight()));
}

TEST_F(FontTest, NoFontFromBytesThatAreNotOne) {
    EXPECT_EQ(eng::Font::fromTtf({}), nullptr);
    EXPECT_EQ(eng::Font::fromTtf(std::vector<unsigned char>(64, 7)), nullptr);
    EXPECT_EQ(eng::Font::fromFile("/nonexistent/font.ttf"), nullptr);
}

TEST_F(FontTest, LinesAlignInsideTheirBox) {
    const float x = 100, y = 200, w = 800, h = 160;
    const auto left = eng::layoutText(*font, "Ready?", 96, x, y, w, h, eng::TextAlign::Left);
    const auto centre = eng::layoutText(*font, "Ready?", 96, x, y, w, h, eng::TextAlign::Centre);
    const auto right = eng::layoutText(*font, "Ready?", 96, x, y, w, h, eng::TextAlign::Right);
    ASSERT_EQ(left.quads.size(), 6u);
    EXPECT_EQ(left.lines, 1);
    EXPECT_NEAR(left.quads.front().x0, x, 96 * 0.2f);
    EXPECT_NEAR(right.quads.back().x1, x + w, 96 * 0.2f);
    const float mid = (centre.quads.front().x0 + centre.quads.back().x1) * 0.5f;
    EXPECT_NEAR(mid, x + w * 0.5f, 96 * 0.1f);
    // Vertically centred: the glyphs sit inside the box.
    for (const auto& q : centre.quads) {
        EXPECT_GT(q.y0, y - 96 * 0.2f);
        EXPECT_LT(q.y1, y + h);
    }
}

TEST_F(FontTest, LongTextWrapsAtWordsAndNewlinesBreak) {
    const auto one =
        eng::layoutText(*font, "Chariot des Dieux", 48, 0, 0, 2000, 400, eng::TextAlign::Left);
    const auto wrapped =
        eng::layoutText(*font, "Chariot des Dieux", 48, 0, 0, 300, 400, eng::TextAlign::Left);
    const auto broken =
        eng::layoutText(*font, "Speed\nII", 48, 0, 0, 2000, 400, eng::TextAlign::Left);
    EXPECT_EQ(one.lines, 1);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 300.0f);
    EXPECT_EQ(wrapped.quads.size(), one.quads.size()); // spaces have no quads, letters all stay
    EXPECT_EQ(broken.lines, 2);
    EXPECT_GT(broken.height, one.height * 1.9f);
    // A word wider than the box stays whole on its own line, made smaller to fit.
    const auto word =
        eng::layoutText(*font, "Destructeur", 48, 0, 0, 50, 400, eng::TextAlign::Left);
    EXPECT_EQ(word.lines, 1);
    EXPECT_NEAR(word.width, 50.0f, 0.5f);
    EXPECT_LT(word.height, one.height);
}

} // namespace
