// Baking a font's atlas: the one translation unit that holds stb_truetype. The build runs it
// (tools/fontatlas); the game only when its atlas is missing or damaged.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/render/font.hpp"

namespace eng {

namespace {

// Latin-1 covers the French accents (é è à ç ô ù É ...); the rest are ligatures, typographic
// punctuation and the symbols menus use.
std::vector<char32_t> bakedCodePoints() {
    std::vector<char32_t> cps;
    // The ranges leave out the control codes 0 to 31 and 127 to 159. fromTtf drops the listed code
    // points that the font lacks.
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

std::unique_ptr<Font> Font::fromTtf(std::vector<unsigned char> ttf) {
    // stb_truetype is given no length, so data shorter than a font file's 12-byte leading header
    // is turned away before it reads.
    if (ttf.size() < 12)
        return nullptr;
    stbtt_fontinfo font{};
    stbtt_fontinfo* info = &font;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || stbtt_InitFont(info, ttf.data(), offset) == 0)
        return nullptr;
    std::unique_ptr<Font> f(new Font());
    // Turns font units into bake pixels: with 2048 units to the em, the scale is 48 / 2048, about
    // 0.023.
    const float scale = stbtt_ScaleForMappingEmToPixels(info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    f->ascent_ = static_cast<float>(ascent) * scale;
    f->descent_ = static_cast<float>(descent) * scale;
    f->lineGap_ = static_cast<float>(gap) * scale;

    // The pixels belong to stb_truetype's allocator until the copy loop frees them, so a return
    // added before that loop must free them too. x and y are filled in by the packing.
    struct Bitmap {
        char32_t cp;
        unsigned char* pixels;
        int w, h, x, y;
    };
    std::vector<Bitmap> bitmaps;
    std::vector<std::pair<char32_t, int>> indices; // code point, glyph index
    for (char32_t cp : bakedCodePoints()) {
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph shape; skipping it lets glyph() fall back to '?'.
        if (index == 0)
            continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
        Bitmap b{cp, nullptr, 0, 0, 0, 0};
        int xoff = 0, yoff = 0;
        // The bitmap is padded by kSpread on each side, so quads are larger than the ink. The
        // value drops by 128 / 6, about 21.3, per pixel and reaches 0 at the padding's edge.
        b.pixels = stbtt_GetGlyphSDF(info, scale, index, kSpread, 128, 128.0f / kSpread, &b.w, &b.h,
                                     &xoff, &yoff);
        Glyph g;
        g.advance = static_cast<float>(advance) * scale;
        if (b.pixels != nullptr) {
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + b.w);
            // stb_truetype measures y downwards and the quad upwards: yoff -40 with a height of 50
            // gives y1 = 40 and y0 = -10.
            g.y1 = static_cast<float>(-yoff);
            g.y0 = static_cast<float>(-yoff - b.h);
        }
        f->glyphs_[cp] = g;
        indices.emplace_back(cp, index);
        bitmaps.push_back(b);
    }
    // Every pair the font kerns, so reading the atlas needs no font tables.
    for (const auto& [left, a] : indices)
        for (const auto& [right, b] : indices)
            if (const int kern = stbtt_GetGlyphKernAdvance(info, a, b); kern != 0)
                f->kerning_[pairKey(left, right)] = static_cast<float>(kern) * scale;

    // Shelf packing, tallest first.
    std::vector<std::size_t> order(bitmaps.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices and leaves the bitmaps in place; similar heights then share a shelf and waste
    // little of it.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return bitmaps[a].h > bitmaps[b].h; });
    f->width_ = 1024;
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i : order) {
        Bitmap& b = bitmaps[i];
        if (b.pixels == nullptr)
            continue;
        // The extra 1 keeps an empty pixel beside each bitmap: at x = 1000 a width of 30 needs
        // 1031, more than 1024, and opens a new shelf.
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
    // Doubles until the last shelf and its margin fit: 300 rows needed gives 512.
    f->height_ = 64;
    while (f->height_ < y + shelf + 1)
        f->height_ *= 2;
    // Zero means far outside an outline, so the gaps between glyphs read as empty.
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
    // The bitmaps are already freed at this point, so giving up here leaks nothing.
    if (!f->glyphs_.contains(U'?'))
        return nullptr;
    return f;
}

} // namespace eng
