#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// Code points of a UTF-8 string; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view text);
// The same into `out`, replacing what it held.
void decodeUtf8(std::string_view text, std::u32string& out);

// A font baked into one atlas of signed distance fields, so a single bake stays sharp at every
// size on screen. Distances are stored as bytes: 128 is the outline, every kSpread bake pixels
// outward loses 128 / kSpread.
//
// Baking needs stb_truetype and takes a while, so the build bakes once (tools/fontatlas) into
// an atlas file, which the game reads at start.
class Font {
public:
    struct Glyph {
        // Quad around the pen position at the bake size, y up from the baseline.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas, v down
        float advance = 0;
    };

    static constexpr float kBakeSize = 48.0f; // em size in atlas pixels
    static constexpr int kSpread = 6;
    static constexpr std::uint32_t kAtlasVersion = 1;

    // Bakes Latin-1, the accents and punctuation of French and a few symbols, with the kerning
    // between them. Null when the data is no font.
    static std::unique_ptr<Font> fromTtf(std::vector<unsigned char> ttf);
    // Reads what toAtlas wrote. Null, with the reason in *why, when the bytes are damaged, cut
    // short or of another version or bake.
    static std::unique_ptr<Font> fromAtlas(const std::vector<unsigned char>& bytes,
                                           std::string* why = nullptr);
    // A file holding an atlas or (not on the web page) a TrueType font; null, with the reason in
    // *why, when it is missing or neither.
    static std::unique_ptr<Font> fromFile(const std::string& path, std::string* why = nullptr);

    // The atlas file: the pixels, every glyph's quad, uv and advance, the vertical metrics and
    // the kerning pairs, behind a version and the sizes, closed by a checksum.
    std::vector<unsigned char> toAtlas() const;

    // A glyph the atlas lacks falls back to '?'.
    const Glyph& glyph(char32_t c) const;
    bool has(char32_t c) const { return glyphs_.contains(c); }
    float kerning(char32_t left, char32_t right) const; // bake pixels
    std::size_t kerningPairs() const { return kerning_.size(); }
    float ascent() const { return ascent_; }   // bake pixels above the baseline
    float descent() const { return descent_; } // below, negative
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    static std::uint64_t pairKey(char32_t left, char32_t right) {
        return (static_cast<std::uint64_t>(left) << 32) | right;
    }
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_; // non-zero pairs only
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> atlas_;
};

// Where a string's glyphs go inside a box, in the box's units (reference pixels).
struct GlyphQuad {
    float x0, y0, x1, y1; // y up
    float u0, v0, u1, v1;
};

enum class TextAlign { Left, Centre, Right };

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    float width = 0;  // of the widest line
    float height = 0; // of all lines

    // Working storage: the code points and the lines as they wrap.
    struct Line {
        std::size_t from, to; // code points [from, to)
        float width;          // bake pixels
    };
    std::u32string text;
    std::vector<Line> wrapped;
};

// Lays the text out in lines inside (x, y, width, height), y up: words wrap at the box's
// width, '\n' breaks a line, the block is centred vertically and each line aligned. A line that
// cannot break inside the width (one long word) makes the whole text smaller until it fits.
TextLayout layoutText(const Font& font, std::string_view utf8, float fontSize, float x, float y,
                      float width, float height, TextAlign align, bool wrap = true);
// The same into `out`, whose storage is reused: text laid out every frame allocates nothing
// once its longest strings have been seen.
void layoutText(const Font& font, std::string_view utf8, float fontSize, float x, float y,
                float width, float height, TextAlign align, TextLayout& out, bool wrap = true);

// Where the game's font is looked for: $RUVU_FONT, then the atlas the build made.
std::string defaultFontPath();
// The TrueType font the atlas is baked from; empty where there is none (the web page).
std::string defaultTtfPath();

// The game's font: the file at path (an atlas, or a TrueType font); when that is missing or
// damaged, one warning and a bake from fallbackTtf; null (no text drawn) when that fails too.
std::unique_ptr<Font> loadFont(const std::string& path,
                               const std::string& fallbackTtf = defaultTtfPath());

} // namespace eng
