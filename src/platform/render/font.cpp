/*
 * Turns UTF-8 strings into positioned glyph quads, and reads and writes the distance-field atlas
 * that supplies the glyphs. Loading goes from loadFont to Font::fromFile, which looks at the first
 * bytes and passes them to fromAtlas or, outside the web build, to the TrueType baker. Layout goes
 * from decodeUtf8 through word wrapping to quads: lines are measured in bake pixels and then
 * scaled to the box's units. toAtlas and fromAtlas must agree on field order, sizes and row
 * differences, so a change to one needs the same change in the other. Layout takes the font as
 * const, and the storage it reuses between calls lives in the caller's TextLayout.
 */
#include "platform/render/font.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/log.hpp"

// Where the build put its atlas, and the font it baked it from.
#ifndef RUVU_FONT_ATLAS
#define RUVU_FONT_ATLAS ""
#endif
#ifndef RUVU_FONT_TTF
#define RUVU_FONT_TTF "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // Every code point takes at least one byte, so the byte count is an upper bound and the loop
    // does not reallocate.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            // A stray continuation byte, or a lead of 0xF8 and up, costs one replacement per byte.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // j counts the bytes accepted so far, lead included. A full sequence leaves it at extra +
        // 1, so j <= extra below means the loop broke early. For E2 82 41 it stops at j = 2: one
        // replacement goes out, i moves by 2, and 41 is decoded as 'A'.
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= s.size())
                break;
            const auto c = static_cast<unsigned char>(s[i + j]);
            if ((c & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (j <= static_cast<std::size_t>(extra)) {
            // Truncated: skip what was read and carry on at the byte that broke it.
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        // The lowest code point that needs each length, indexed by extra. C0 80 decodes to 0,
        // below the 0x80 a two-byte form must reach, so it is replaced rather than passed on as a
        // NUL.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        const bool overlong = cp < smallest[extra];
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        // Four-byte forms can hold values up to 0x1FFFFF, hence the upper limit. A rejected
        // sequence that is complete gives one replacement and is skipped whole.
        out.push_back(overlong || surrogate || cp > 0x10FFFF ? kReplacement : cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

Font::~Font() = default;

// The atlas file, all little-endian:
//   "RuvuFont", version, bake size (f32), spread, ascent, descent, line gap (f32),
//   width, height, glyph count, kerning pair count,
//   per glyph: code point, x0 y0 x1 y1 u0 v0 u1 v1 advance (f32),
//   per pair: left, right, kerning (f32),
//   width * height distance bytes, each row after the first as differences from the row above
//   (the page's gzip packs that about a third smaller than the plain bytes),
//   and an FNV-1a checksum of everything before it.
namespace {

constexpr char kMagic[8] = {'R', 'u', 'v', 'u', 'F', 'o', 'n', 't'};
// Ten four-byte fields follow the magic, version to pair count, which makes 48 bytes. A glyph is
// its code point and nine floats; a pair is two code points and one float.
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 10 * 4;
constexpr std::size_t kGlyphBytes = 10 * 4;
constexpr std::size_t kPairBytes = 3 * 4;
// These limits also keep the size sum in fromAtlas small: at all three maxima it comes to about
// 120 million bytes, which fits a 32-bit size_t.
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint32_t kMaxGlyphs = 1u << 16;
constexpr std::uint32_t kMaxPairs = 1u << 22;

std::uint32_t fnv1a(const unsigned char* p, std::size_t n) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// Shifting out the low byte first fixes the file's byte order whatever the host's own is.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Stores the float's exact bits, so a value read back compares equal to the one written.
void putF32(std::vector<unsigned char>& out, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    putU32(out, bits);
}

// Cursor over the atlas bytes, which must outlive it. It checks no bounds: callers compare the
// buffer's size with what they will read first. finite stays false once any f32 was infinite or
// NaN, so one test after a run of reads covers them all.
struct Reader {
    const std::vector<unsigned char>& in;
    std::size_t at = 0;
    bool finite = true;

    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
        at += 4;
        return v;
    }
    float f32() {
        const std::uint32_t bits = u32();
        float v = 0;
        std::memcpy(&v, &bits, 4);
        finite = finite && std::isfinite(v);
        return v;
    }
};

// Lets a loader fail in one return statement; why may be null when the caller does not want the
// reason.
std::unique_ptr<Font> refuse(std::string* why, std::string reason) {
    if (why != nullptr)
        *why = std::move(reason);
    return nullptr;
}

} // namespace

std::vector<unsigned char> Font::toAtlas() const {
    // The hash maps iterate in no fixed order, so sorting makes the same font give the same bytes
    // each time.
    std::vector<std::pair<char32_t, Glyph>> glyphs(glyphs_.begin(), glyphs_.end());
    std::sort(glyphs.begin(), glyphs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // pairKey holds the left code point in the high half, so this orders by left, then right.
    std::vector<std::pair<std::uint64_t, float>> pairs(kerning_.begin(), kerning_.end());
    std::sort(pairs.begin(), pairs.end());

    std::vector<unsigned char> out(std::begin(kMagic), std::end(kMagic));
    out.reserve(kHeaderBytes + glyphs.size() * kGlyphBytes + pairs.size() * kPairBytes +
                atlas_.size() + 4);
    putU32(out, kAtlasVersion);
    putF32(out, kBakeSize);
    putU32(out, static_cast<std::uint32_t>(kSpread));
    putF32(out, ascent_);
    putF32(out, descent_);
    putF32(out, lineGap_);
    putU32(out, static_cast<std::uint32_t>(width_));
    putU32(out, static_cast<std::uint32_t>(height_));
    putU32(out, static_cast<std::uint32_t>(glyphs.size()));
    putU32(out, static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [cp, g] : glyphs) {
        putU32(out, cp);
        for (float v : {g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance})
            putF32(out, v);
    }
    for (const auto& [key, kern] : pairs) {
        putU32(out, static_cast<std::uint32_t>(key >> 32));
        putU32(out, static_cast<std::uint32_t>(key));
        putF32(out, kern);
    }
    const auto w = static_cast<std::size_t>(width_);
    // Differences wrap modulo 256: a 10 below a 250 is stored as 16, and 250 + 16 wraps back to
    // 10. The first row has none above it and is stored plain.
    for (std::size_t i = 0; i < atlas_.size(); ++i)
        out.push_back(static_cast<unsigned char>(atlas_[i] - (i >= w ? atlas_[i - w] : 0)));
    putU32(out, fnv1a(out.data(), out.size()));
    return out;
}

std::unique_ptr<Font> Font::fromAtlas(const std::vector<unsigned char>& bytes, std::string* why) {
    // The length test comes first so that the magic and the whole header can be read without
    // further checks.
    if (bytes.size() < kHeaderBytes + 4 ||
        !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return refuse(why, "not a font atlas");
    Reader r{bytes, sizeof(kMagic)};
    if (const std::uint32_t version = r.u32(); version != kAtlasVersion)
        return refuse(why, "atlas version " + std::to_string(version) + ", not " +
                               std::to_string(kAtlasVersion));
    const float bakeSize = r.f32();
    const std::uint32_t spread = r.u32();
    // layoutText scales by the constant kBakeSize, so an atlas baked at another size would draw at
    // the wrong scale. Exact comparison works because the bits were stored unchanged.
    if (bakeSize != kBakeSize || spread != static_cast<std::uint32_t>(kSpread))
        return refuse(why, "baked at another size or spread");
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Font> f(new Font());
    f->ascent_ = r.f32();
    f->descent_ = r.f32();
    f->lineGap_ = r.f32();
    const std::uint32_t width = r.u32(), height = r.u32(), glyphs = r.u32(), pairs = r.u32();
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || glyphs > kMaxGlyphs ||
        pairs > kMaxPairs)
        return refuse(why, "impossible sizes");
    const std::size_t pixels = std::size_t{width} * height;
    const std::size_t expected =
        kHeaderBytes + glyphs * kGlyphBytes + pairs * kPairBytes + pixels + 4;
    // Must come before the glyph and pair loops, since Reader relies on it to stay inside the
    // buffer. Extra trailing bytes are refused as well as missing ones.
    if (bytes.size() != expected)
        return refuse(why, std::to_string(bytes.size()) + " bytes where its sizes make " +
                               std::to_string(expected));
    const std::size_t body = bytes.size() - 4;
    Reader sum{bytes, body};
    if (sum.u32() != fnv1a(bytes.data(), body))
        return refuse(why, "damaged (its checksum does not match)");

    f->width_ = static_cast<int>(width);
    f->height_ = static_cast<int>(height);
    f->glyphs_.reserve(glyphs);
    for (std::uint32_t i = 0; i < glyphs; ++i) {
        const char32_t cp = r.u32();
        Glyph g;
        for (float* v : {&g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1, &g.advance})
            *v = r.f32();
        f->glyphs_[cp] = g;
    }
    f->kerning_.reserve(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const char32_t left = r.u32(), right = r.u32();
        f->kerning_[pairKey(left, right)] = r.f32();
    }
    // Covers every float read since the header, the vertical metrics included.
    if (!r.finite)
        return refuse(why, "a metric is not a number");
    // glyph() falls back to '?' through at(), which would throw without it.
    if (!f->glyphs_.contains(U'?'))
        return refuse(why, "no '?' glyph");
    // The reader has just passed the last pair, so r.at is where the pixels start.
    f->atlas_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(r.at + pixels));
    // Must run forwards: each byte adds the one above, which has already been restored. A stored
    // column of 10, 5, 254 becomes 10, 15, 13.
    for (std::size_t i = width; i < pixels; ++i)
        f->atlas_[i] = static_cast<std::uint8_t>(f->atlas_[i] + f->atlas_[i - width]);
    return f;
}

std::unique_ptr<Font> Font::fromFile(const std::string& path, std::string* why) {
    // Opening at the end makes tellg give the file's size; a failed tellg is negative and becomes
    // an empty buffer below.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return refuse(why, "no such file");
    const std::streamoff size = in.tellg();
    std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return refuse(why, "cannot be read");
    // Once the magic matches, the atlas reader's verdict is final, so a damaged atlas reports its
    // own reason instead of being tried as a TrueType font.
    if (bytes.size() >= sizeof(kMagic) &&
        std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return fromAtlas(bytes, why);
#ifdef __EMSCRIPTEN__
    // The page carries the atlas alone, and leaving the baker unused keeps stb_truetype out of
    // its code.
    return refuse(why, "not a font atlas");
#else
    if (auto f = fromTtf(std::move(bytes)))
        return f;
    return refuse(why, "neither a font atlas nor a TrueType font");
#endif
}

const Font::Glyph& Font::glyph(char32_t c) const {
    if (auto it = glyphs_.find(c); it != glyphs_.end())
        return it->second;
    return glyphs_.at(U'?');
}

float Font::kerning(char32_t left, char32_t right) const {
    const auto it = kerning_.find(pairKey(left, right));
    return it != kerning_.end() ? it->second : 0.0f;
}

namespace {

// Counts kerning only between neighbours inside [from, to), so a pair split by a line break adds
// nothing. Advances of 10 and 20 with a kerning of -1 give 29.
float runWidth(const Font& font, const std::u32string& s, std::size_t from, std::size_t to) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) {
        w += font.glyph(s[i]).advance;
        if (i + 1 < to)
            w += font.kerning(s[i], s[i + 1]);
    }
    return w;
}

using Line = TextLayout::Line;

// Greedy word wrap of one paragraph [from, to).
void wrapParagraph(const Font& font, const std::u32string& s, std::size_t from, std::size_t to,
                   float maxWidth, bool wrap, std::vector<Line>& out) {
    // An empty paragraph has width 0 and takes this path in a box of ordinary width, so a blank
    // line still adds its height.
    if (!wrap || runWidth(font, s, from, to) <= maxWidth) {
        out.push_back({from, to, runWidth(font, s, from, to)});
        return;
    }
    // npos means no space has been passed yet, so a first word that is too long stays whole.
    std::size_t lineStart = from, lastBreak = std::string::npos;
    // Runs up to and including `to`, so the last word is tested like the others. With characters
    // 10 wide and a limit of 60, "one two three" reaches 70 at the end of "two" and breaks before
    // it, then breaks again before "three".
    for (std::size_t i = from; i <= to; ++i) {
        if (i < to && s[i] != U' ')
            continue;
        // [lineStart, i) ends a word.
        if (runWidth(font, s, lineStart, i) > maxWidth && lastBreak != std::string::npos) {
            out.push_back({lineStart, lastBreak, runWidth(font, s, lineStart, lastBreak)});
            lineStart = lastBreak + 1;
        }
        lastBreak = i;
    }
    // Breaking at a trailing space leaves lineStart at `to`, and then no empty line is added.
    if (lineStart < to || out.empty())
        out.push_back({lineStart, to, runWidth(font, s, lineStart, to)});
}

} // namespace

TextLayout layoutText(const Font& font, std::string_view utf8, float fontSize, float x, float y,
                      float width, float height, TextAlign align, bool wrap) {
    TextLayout layout;
    layoutText(font, utf8, fontSize, x, y, width, height, align, layout, wrap);
    return layout;
}

void layoutText(const Font& font, std::string_view utf8, float fontSize, float x, float y,
                float width, float height, TextAlign align, TextLayout& layout, bool wrap) {
    layout.quads.clear();
    layout.lines = 0;
    layout.width = 0;
    layout.height = 0;
    std::u32string& s = layout.text;
    decodeUtf8(utf8, s);
    // Box units per bake pixel: a font size of 24 gives 0.5.
    float k = fontSize / Font::kBakeSize;
    // Leaves the layout without quads or lines, and keeps width / k below from dividing by zero.
    if (k <= 0.0f)
        return;

    std::vector<Line>& lines = layout.wrapped;
    lines.clear();
    std::size_t start = 0;
    // The extra step at s.size() wraps the text after the last '\n'. An empty string therefore
    // counts as one empty line.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == U'\n') {
            wrapParagraph(font, s, start, i, width / k, wrap, lines);
            start = i + 1;
        }
    // A word longer than the box (a long French label) shrinks to fit rather than spill out.
    float widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    // The breaks stay as they are and only the scale drops. At k = 0.5 a word 400 bake pixels wide
    // needs 200; in a box of 100, k becomes 0.25. Everything computed from k below has to follow
    // this.
    if (width > 0 && widest * k > width)
        k = width / widest;

    const float lineH = font.lineHeight() * k;
    layout.lines = static_cast<int>(lines.size());
    layout.height = lineH * static_cast<float>(lines.size());
    // In a box with y = 0 and height 100, a block 40 high starts at 70 and ends at 30. A block
    // taller than the box spills equally above and below.
    const float top = y + height * 0.5f + layout.height * 0.5f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float lw = line.width * k;
        layout.width = std::max(layout.width, lw);
        float pen = x;
        if (align == TextAlign::Centre)
            pen = x + (width - lw) * 0.5f;
        else if (align == TextAlign::Right)
            pen = x + width - lw;
        // y points up, so the first baseline lies one ascent below the top and each further line
        // subtracts a line height.
        const float baseline = top - font.ascent() * k - lineH * static_cast<float>(l);
        for (std::size_t i = line.from; i < line.to; ++i) {
            const Font::Glyph& g = font.glyph(s[i]);
            // A glyph whose box has no width, as a space's usually has, moves the pen without a
            // quad.
            if (g.x1 > g.x0)
                layout.quads.push_back({pen + g.x0 * k, baseline + g.y0 * k, pen + g.x1 * k,
                                        baseline + g.y1 * k, g.u0, g.v0, g.u1, g.v1});
            // The pen must advance by the same sums as runWidth, or centred and right-aligned
            // lines would drift from the width they were placed by.
            pen += g.advance * k;
            if (i + 1 < line.to)
                pen += font.kerning(s[i], s[i + 1]) * k;
        }
    }
}

std::string defaultFontPath() {
    // A variable set to the empty string counts as unset.
    if (const char* env = std::getenv("RUVU_FONT"); env != nullptr && *env != '\0')
        return env;
    return RUVU_FONT_ATLAS;
}

std::string defaultTtfPath() {
    return RUVU_FONT_TTF;
}

std::unique_ptr<Font> loadFont(const std::string& path, const std::string& fallbackTtf) {
    std::string why;
    if (auto f = Font::fromFile(path, &why))
        return f;
    std::string text = "Font " + path + ": " + why;
    // Skips a second attempt when there is no fallback or when it is the file that just failed.
    // The fallback's own reason is not collected; the warning carries the one for path.
    if (!fallbackTtf.empty() && fallbackTtf != path) {
        if (auto f = Font::fromFile(fallbackTtf)) {
            log::warning(text + "; baking the text's glyphs from " + fallbackTtf + " instead.");
            return f;
        }
        text += ", and no font at " + fallbackTtf;
    }
    log::warning(text + "; text will not be drawn.");
    return nullptr;
}

} // namespace eng
