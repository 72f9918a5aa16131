// The one translation unit that holds stb_truetype.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/render/font.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace eng {

struct Font::Info {
    stbtt_fontinfo font;
};

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Latin-1 covers the French accents (é è à ç ô ù É ...); the rest are ligatures, typographic
// punctuation and the symbols menus use.
std::vector<char32_t> bakedCodePoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (char32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (char32_t c : {0x152,  0x153,  0x178,  0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                       0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606,
                       0x25B2, 0x25B6, 0x25BC, 0x25C0, 0x2713, 0x2715, 0x221E, 0x266A, 0xFFFD})
        cps.push_back(c);
    return cps;
}

} // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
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
            out.push_back(kReplacement);
            ++i;
            continue;
        }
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
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        const bool overlong = cp < smallest[extra];
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        out.push_back(overlong || surrogate || cp > 0x10FFFF ? kReplacement : cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return fromTtf(std::move(bytes));
}

std::unique_ptr<Font> Font::fromTtf(std::vector<unsigned char> ttf) {
    std::unique_ptr<Font> f(new Font());
    f->ttf_ = std::move(ttf);
    f->info_ = std::make_unique<Info>();
    if (f->ttf_.size() < 12)
        return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(f->ttf_.data(), 0);
    if (offset < 0 || stbtt_InitFont(&f->info_->font, f->ttf_.data(), offset) == 0)
        return nullptr;
    stbtt_fontinfo* info = &f->info_->font;
    f->scale_ = stbtt_ScaleForMappingEmToPixels(info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    f->ascent_ = static_cast<float>(ascent) * f->scale_;
    f->descent_ = static_cast<float>(descent) * f->scale_;
    f->lineGap_ = static_cast<float>(gap) * f->scale_;

    struct Bitmap {
        char32_t cp;
        unsigned char* pixels;
        int w, h, x, y;
    };
    std::vector<Bitmap> bitmaps;
    for (char32_t cp : bakedCodePoints()) {
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        if (index == 0)
            continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
        Bitmap b{cp, nullptr, 0, 0, 0, 0};
        int xoff = 0, yoff = 0;
        b.pixels = stbtt_GetGlyphSDF(info, f->scale_, index, kSpread, 128, 128.0f / kSpread, &b.w,
                                     &b.h, &xoff, &yoff);
        Glyph g;
        g.advance = static_cast<float>(advance) * f->scale_;
        if (b.pixels != nullptr) {
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + b.w);
            g.y1 = static_cast<float>(-yoff);
            g.y0 = static_cast<float>(-yoff - b.h);
        }
        f->glyphs_[cp] = g;
        f->glyphIndex_[cp] = index;
        bitmaps.push_back(b);
    }

    // Shelf packing, tallest first.
    std::vector<std::size_t> order(bitmaps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    f->width_ = 1024;
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i : order) {
        Bitmap& b = bitmaps[i];
        if (b.pixels == nullptr)
            continue;
        if (x + b.w + 1 > f->width_) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        b.x = x;
        b.y = y;
        x += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    f->height_ = 64;
    while (f->height_ < y + shelf + 1)
        f->height_ *= 2;
    f->atlas_.assign(static_cast<std::size_t>(f->width_ * f->height_), 0);
    const float w = static_cast<float>(f->width_), h = static_cast<float>(f->height_);
    for (Bitmap& b : bitmaps) {
        if (b.pixels == nullptr)
            continue;
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.pixels + row * b.w, b.w,
                        f->atlas_.begin() + (b.y + row) * f->width_ + b.x);
        stbtt_FreeSDF(b.pixels, nullptr);
        Glyph& g = f->glyphs_[b.cp];
        g.u0 = static_cast<float>(b.x) / w;
        g.v0 = static_cast<float>(b.y) / h;
        g.u1 = static_cast<float>(b.x + b.w) / w;
        g.v1 = static_cast<float>(b.y + b.h) / h;
    }
    if (!f->glyphs_.contains(U'?'))
        return nullptr;
    return f;
}

const Font::Glyph& Font::glyph(char32_t c) const {
    if (auto it = glyphs_.find(c); it != glyphs_.end())
        return it->second;
    return glyphs_.at(U'?');
}

float Font::kerning(char32_t left, char32_t right) const {
    auto a = glyphIndex_.find(left), b = glyphIndex_.find(right);
    if (a == glyphIndex_.end() || b == glyphIndex_.end())
        return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, a->second, b->second)) *
           scale_;
}

namespace {

float runWidth(const Font& font, const std::u32string& s, std::size_t from, std::size_t to) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) {
        w += font.glyph(s[i]).advance;
        if (i + 1 < to)
            w += font.kerning(s[i], s[i + 1]);
    }
    return w;
}

struct Line {
    std::size_t from, to; // code points [from, to)
    float width;          // bake pixels
};

// Greedy word wrap of one paragraph [from, to).
void wrapParagraph(const Font& font, const std::u32string& s, std::size_t from, std::size_t to,
                   float maxWidth, bool wrap, std::vector<Line>& out) {
    if (!wrap || runWidth(font, s, from, to) <= maxWidth) {
        out.push_back({from, to, runWidth(font, s, from, to)});
        return;
    }
    std::size_t lineStart = from, lastBreak = std::string::npos;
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
    if (lineStart < to || out.empty())
        out.push_back({lineStart, to, runWidth(font, s, lineStart, to)});
}

} // namespace

TextLayout layoutText(const Font& font, std::string_view utf8, float fontSize, float x, float y,
                      float width, float height, TextAlign align, bool wrap) {
    TextLayout layout;
    const std::u32string s = decodeUtf8(utf8);
    float k = fontSize / Font::kBakeSize;
    if (k <= 0.0f)
        return layout;

    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == U'\n') {
            wrapParagraph(font, s, start, i, width / k, wrap, lines);
            start = i + 1;
        }
    // A word longer than the box (a long French label) shrinks to fit rather than spill out.
    float widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    if (width > 0 && widest * k > width)
        k = width / widest;

    const float lineH = font.lineHeight() * k;
    layout.lines = static_cast<int>(lines.size());
    layout.height = lineH * static_cast<float>(lines.size());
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
        const float baseline = top - font.ascent() * k - lineH * static_cast<float>(l);
        for (std::size_t i = line.from; i < line.to; ++i) {
            const Font::Glyph& g = font.glyph(s[i]);
            if (g.x1 > g.x0)
                layout.quads.push_back({pen + g.x0 * k, baseline + g.y0 * k, pen + g.x1 * k,
                                        baseline + g.y1 * k, g.u0, g.v0, g.u1, g.v1});
            pen += g.advance * k;
            if (i + 1 < line.to)
                pen += font.kerning(s[i], s[i + 1]) * k;
        }
    }
    return layout;
}

std::string defaultFontPath() {
    if (const char* env = std::getenv("RUVU_FONT"); env != nullptr && *env != '\0')
        return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

} // namespace eng
