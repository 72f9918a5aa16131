// Bakes the game's font into its atlas file at build time, so the game reads the atlas at start
// instead of baking a TrueType font (stb_truetype) on every launch.
//   ruvu_fontatlas FONT.ttf OUT.atlas
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/font.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ruvu_fontatlas FONT.ttf OUT.atlas\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    const auto font = eng::Font::fromTtf(std::move(ttf));
    if (!font) {
        std::fprintf(stderr, "ruvu_fontatlas: %s is no TrueType font with a '?'\n", argv[1]);
        return 1;
    }
    const std::vector<unsigned char> atlas = font->toAtlas();
    // Written aside and renamed, so a build stopped halfway leaves no cut file behind.
    const std::string part = std::string(argv[2]) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(atlas.data()),
                  static_cast<std::streamsize>(atlas.size()));
        if (!out) {
            std::fprintf(stderr, "ruvu_fontatlas: cannot write %s\n", part.c_str());
            return 1;
        }
    }
    if (std::rename(part.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "ruvu_fontatlas: cannot write %s\n", argv[2]);
        std::remove(part.c_str());
        return 1;
    }
    std::printf("ruvu_fontatlas: %d x %d atlas, %zu kerning pairs, %zu bytes in %s\n",
                font->atlasWidth(), font->atlasHeight(), font->kerningPairs(), atlas.size(),
                argv[2]);
    return 0;
}
