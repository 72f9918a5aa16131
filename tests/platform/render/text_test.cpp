/*
 * Checks the path from bytes to placed glyphs: UTF-8 decoding, loading a font from an atlas or a
 * TTF, kerning, and laying text out in a box. The font tests share two fonts made once for the
 * suite, one read from the atlas file and one baked from the TTF, and several hold the first to
 * exact equality with the second. Without a TTF to bake, those tests are skipped, while the
 * decoding test still runs. Tests that need damaged data work on copies, so the shared fonts stay
 * as they were loaded.
 */
#include <gtest/gtest.h>

#include <stb/stb_truetype.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/core/log.hpp"
#include "platform/render/font.hpp"
#include "support/temp_folder.hpp"

namespace {

using eng::decodeUtf8;

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8, DecodesFrenchTextAndReplacesBrokenSequences) {
    // A broken sequence gives one U+FFFD as a whole, not one per byte: the three bytes of the
    // surrogate become a single mark. Decoding resumes at the first byte that cannot belong to the
    // sequence, so the z after E2 82 survives. Literals such as "a\x80" "b" are split because a
    // hex escape swallows every hex digit that follows it.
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

// A file that cannot be opened gives an empty vector, not an error, so callers find out from what
// they do with the bytes.
std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The atlas the build made (what the game reads) beside a bake of the font it came from (what
// the game baked at every start before).
class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A failed load leaves font null and the reason in whyNot, and SetUp reports it. release
        // hands ownership to the raw pointers, which TearDownTestSuite deletes.
        font = eng::Font::fromFile(eng::defaultFontPath(), &whyNot).release();
        if (std::filesystem::exists(eng::defaultTtfPath()))
            baked = eng::Font::fromTtf(readBytes(eng::defaultTtfPath())).release();
    }
    static void TearDownTestSuite() {
        delete font;
        delete baked;
        font = baked = nullptr;
    }
    void SetUp() override {
        // The order matters: a machine without the TTF skips, and only where the TTF could be
        // baked does a missing atlas count as a failure. Either way the test body does not run, so
        // the tests can use both pointers unchecked.
        if (baked == nullptr)
            GTEST_SKIP() << "no font at " << eng::defaultTtfPath();
        // The build bakes the atlas before the tests, from that font.
        ASSERT_NE(font, nullptr) << eng::defaultFontPath() << ": " << whyNot;
    }
    static inline std::string whyNot;
    static eng::Font* font;
    static eng::Font* baked;
};
eng::Font* FontTest::font = nullptr;
eng::Font* FontTest::baked = nullptr;

TEST_F(FontTest, AtlasHoldsTheAccentsOfFrenchAndFallsBackForOthers) {
    for (char32_t c : std::u32string(U"AZaz09?!\u00E9\u00E8\u00E0\u00E7\u00F4\u00F9\u00C9\u00CA"
                                     U"\u0152\u0153\u00AB\u00BB\u2019\u20AC\u2026"))
        EXPECT_TRUE(font->has(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(font->has(U'\u4E2D'));
    // A character outside the atlas is drawn with the glyph of '?', so looking one up needs no
    // check first.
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
    EXPECT_EQ(eng::Font::fromAtlas({}), nullptr);
    EXPECT_EQ(eng::Font::fromFile("/nonexistent/font.ttf"), nullptr);
}

bool sameQuads(const eng::TextLayout& a, const eng::TextLayout& b) {
    if (a.lines != b.lines || a.width != b.width || a.height != b.height ||
        a.quads.size() != b.quads.size())
        return false;
    // Comparing bytes is stricter than comparing floats, since even 0.0 and -0.0 differ. Equal
    // counts are already established, so both buffers have the same length, and the empty case
    // returns early because data() may then be null.
    return a.quads.empty() ||
           std::memcmp(a.quads.data(), b.quads.data(), a.quads.size() * sizeof(a.quads[0])) == 0;
}

TEST_F(FontTest, TheBuiltAtlasLaysTextOutExactlyAsABakeOfTheFont) {
    ASSERT_EQ(font->atlasWidth(), baked->atlasWidth());
    ASSERT_EQ(font->atlasHeight(), baked->atlasHeight());
    EXPECT_TRUE(font->atlas() == baked->atlas());
    EXPECT_EQ(font->ascent(), baked->ascent());
    EXPECT_EQ(font->descent(), baked->descent());
    EXPECT_EQ(font->lineGap(), baked->lineGap());
    EXPECT_EQ(font->kerningPairs(), baked->kerningPairs());
    // Kerned pairs, wrapping, '\n', a word shrunk to fit, accents, symbols, unknown glyphs.
    const char* texts[] = {"AVATAR To Wy",
                           "Chariot des Dieux",
                           "Destructeur",
                           "\xC3\x89t\xC3\xA9 \xC3\xA0 l\xE2\x80\x99\xC3\xA9"
                           "cole\nJouer",
                           "R\xC3\xA9"
                           "compenses \xE2\x82\xAC 1 250 \xE2\x98\x85 \xE2\x96\xBC",
                           "\xE4\xB8\xAD?x\xFF"};
    // Two empty layouts would compare equal, so the total proves that the 108 combinations of
    // text, size, width and alignment really placed glyphs.
    int compared = 0;
    eng::TextLayout reused; // one layout for them all, as the interface keeps
    for (const char* t : texts)
        for (float size : {24.0f, 96.0f})
            for (float width : {2000.0f, 300.0f, 50.0f})
                for (auto align :
                     {eng::TextAlign::Left, eng::TextAlign::Centre, eng::TextAlign::Right}) {
                    const auto a = eng::layoutText(*font, t, size, 10, 20, width, 400, align);
                    const auto b = eng::layoutText(*baked, t, size, 10, 20, width, 400, align);
                    // reused still holds the previous text's layout, often of another length, so
                    // any leftover quad or line count would show up against a.
                    eng::layoutText(*font, t, size, 10, 20, width, 400, align, reused);
                    EXPECT_TRUE(sameQuads(a, b)) << t << " at " << size << " in " << width;
                    EXPECT_TRUE(sameQuads(a, reused)) << t << " at " << size << " in " << width;
                    compared += static_cast<int>(a.quads.size());
                }
    EXPECT_GT(compared, 1000);
}

TEST_F(FontTest, KerningIsTheFontsOwnForEveryPairOfBakedGlyphs) {
    const std::vector<unsigned char> ttf = readBytes(eng::defaultTtfPath());
    stbtt_fontinfo info{};
    // stb_truetype keeps a pointer into these bytes and does not copy them, so ttf must outlive
    // info.
    ASSERT_NE(stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)), 0);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, eng::Font::kBakeSize);
    std::vector<std::pair<char32_t, int>> glyphs;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (font->has(c))
            glyphs.emplace_back(c, stbtt_FindGlyphIndex(&info, static_cast<int>(c)));
    ASSERT_GT(glyphs.size(), 200u);
    std::size_t kerned = 0;
    for (const auto& [left, a] : glyphs)
        for (const auto& [right, b] : glyphs) {
            // Kerning comes in font units, and the scale turns it into pixels at the bake size.
            // The comparison below is exact, so the font has to reach its value by arithmetic that
            // rounds the same way.
            const float expected =
                static_cast<float>(stbtt_GetGlyphKernAdvance(&info, a, b)) * scale;
            kerned += expected != 0.0f ? 1 : 0;
            if (font->kerning(left, right) != expected)
                ADD_FAILURE() << static_cast<unsigned>(left) << "," << static_cast<unsigned>(right)
                              << ": " << font->kerning(left, right) << " not " << expected;
        }
    // Only pairs with a kerning other than zero count as stored, so this also catches entries for
    // zero kerning or for glyphs that are not baked.
    EXPECT_EQ(kerned, font->kerningPairs());
    EXPECT_LT(font->kerning(U'A', U'V'), 0.0f);
    EXPECT_EQ(font->kerning(U'\u4E2D', U'A'), 0.0f); // not baked, not kerned
}

TEST_F(FontTest, AnAtlasReadBackWritesTheSameBytes) {
    const std::vector<unsigned char> bytes = baked->toAtlas();
    const auto back = eng::Font::fromAtlas(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->toAtlas() == bytes);
    EXPECT_TRUE(back->atlas() == baked->atlas());
    EXPECT_TRUE(readBytes(eng::defaultFontPath()) == bytes); // the build's file is up to date
}

TEST_F(FontTest, ADamagedAtlasIsRefusedWithItsReason) {
    const std::vector<unsigned char> good = font->toAtlas();
    struct Damage {
        const char* name;
        void (*apply)(std::vector<unsigned char>&);
        const char* reason;
    };
    // These offsets follow the header's layout, with the version at byte 8 and the width at bytes
    // 32 to 35, so a change of format must move them. Each reason also fixes which check speaks: a
    // wrong length or field is named as such, and the checksum answers only for damage that leaves
    // those plausible.
    const Damage cases[] = {
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }, "where its sizes make"},
        {"one byte more", [](auto& b) { b.push_back(0); }, "where its sizes make"},
        {"header only", [](auto& b) { b.resize(40); }, "not a font atlas"},
        {"another magic", [](auto& b) { b[0] = 'X'; }, "not a font atlas"},
        {"another version", [](auto& b) { b[8] = 9; }, "atlas version 9, not 1"},
        {"another spread", [](auto& b) { b[16] = 7; }, "another size or spread"},
        {"no width", [](auto& b) { std::fill_n(b.begin() + 32, 4, 0); }, "impossible sizes"},
        {"half the width", [](auto& b) { b[33] = 2; }, "where its sizes make"},
        {"a pixel flipped", [](auto& b) { b[b.size() - 4000] ^= 0x10; }, "checksum"},
        {"a metric flipped", [](auto& b) { b[21] ^= 0x01; }, "checksum"},
    };
    for (const Damage& d : cases) {
        std::vector<unsigned char> bytes = good;
        d.apply(bytes);
        std::string why;
        EXPECT_EQ(eng::Font::fromAtlas(bytes, &why), nullptr) << d.name;
        EXPECT_NE(why.find(d.reason), std::string::npos) << d.name << ": " << why;
    }
    // The undamaged bytes still load, so the refusals above come from the damage alone.
    EXPECT_NE(eng::Font::fromAtlas(good), nullptr);
}

TEST_F(FontTest, AMissingOrDamagedAtlasWarnsOnceAndFallsBackToTheFont) {
    ruvu_test::TempFolder dir("ruvu-font-");
    const std::string damaged = (dir.path() / "damaged.atlas").string();
    std::vector<unsigned char> bytes = font->toAtlas();
    // Flipping every bit is sure to change the byte, and the length stays right, so the checksum
    // has to find it.
    bytes[bytes.size() / 2] ^= 0xFF;
    // The temporary stream closes at the end of this statement, which puts the bytes on disk
    // before loadFont reads them.
    std::ofstream(damaged, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string missing = (dir.path() / "missing.atlas").string();

    struct Case {
        std::string path, fallback;
        bool drawn;
        const char* says;
    };
    const Case cases[] = {
        {damaged, eng::defaultTtfPath(), true, "checksum"},
        {missing, eng::defaultTtfPath(), true, "no such file"},
        {missing, "", false, "text will not be drawn"},
        {damaged, missing, false, "text will not be drawn"},
    };
    for (const Case& c : cases) {
        eng::log::Capture log;
        const auto loaded = eng::loadFont(c.path, c.fallback);
        EXPECT_EQ(loaded != nullptr, c.drawn) << c.path << " then " << c.fallback;
        // One warning even when the atlas and the fallback both fail. It must be an ASSERT,
        // because the next lines index the first warning.
        ASSERT_EQ(log.warnings().size(), 1u) << c.path << " then " << c.fallback;
        EXPECT_NE(log.warnings()[0].find(c.path), std::string::npos) << log.warnings()[0];
        EXPECT_NE(log.warnings()[0].find(c.says), std::string::npos) << log.warnings()[0];
        if (loaded) {
            EXPECT_TRUE(loaded->atlas() == font->atlas());
        }
    }
    eng::log::Capture quiet;
    EXPECT_NE(eng::loadFont(eng::defaultFontPath(), ""), nullptr);
    EXPECT_TRUE(quiet.warnings().empty());
}

TEST_F(FontTest, LinesAlignInsideTheirBox) {
    const float x = 100, y = 200, w = 800, h = 160;
    const auto left = eng::layoutText(*font, "Ready?", 96, x, y, w, h, eng::TextAlign::Left);
    const auto centre = eng::layoutText(*font, "Ready?", 96, x, y, w, h, eng::TextAlign::Centre);
    const auto right = eng::layoutText(*font, "Ready?", 96, x, y, w, h, eng::TextAlign::Right);
    ASSERT_EQ(left.quads.size(), 6u);
    EXPECT_EQ(left.lines, 1);
    // The slack is 19.2 pixels, as a glyph's quad need not begin exactly where its line does.
    EXPECT_NEAR(left.quads.front().x0, x, 96 * 0.2f);
    EXPECT_NEAR(right.quads.back().x1, x + w, 96 * 0.2f);
    const float mid = (centre.quads.front().x0 + centre.quads.back().x1) * 0.5f;
    // The middle of the box is 100 + 400 = 500, and the text may miss it by 9.6.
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
    // That makes 15 quads for 17 characters, however the line is broken.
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
