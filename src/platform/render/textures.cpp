/*
 * Keeps pictures by name and makes the built-in ones when they are first asked for. Pictures given
 * to add are looked up first, so one named like a built-in takes its place. The generated pixels
 * come from a fixed hash, so they are the same on each run.
 */
#include "platform/render/textures.hpp"

#include <cmath>

namespace eng {
namespace {

// Scatters neighbouring inputs to unrelated values. Zero maps to zero, so the first noise pixel is
// black.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

TextureImage solid(int size, std::uint8_t v) {
    TextureImage t{size, size,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), v)};
    return t;
}

TextureImage noise(int size) {
    TextureImage t = solid(size, 255);
    for (int i = 0; i < size * size; ++i) {
        const auto v = static_cast<std::uint8_t>(hash(static_cast<std::uint32_t>(i)) >> 24);
        for (int c = 0; c < 3; ++c)
            t.rgba[static_cast<std::size_t>(i * 4 + c)] = v;
    }
    return t;
}

// Sparse soft dots on black; tiles seamlessly.
TextureImage stars(int size) {
    TextureImage t = solid(size, 0);
    // The fill of 0 cleared alpha as well, so it is set back to opaque here.
    for (int i = 0; i < size * size; ++i)
        t.rgba[static_cast<std::size_t>(i * 4 + 3)] = 255;
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(size); ++s) {
        const std::uint32_t h = hash(s * 7919u + 17u);
        const float cx = static_cast<float>(h % static_cast<std::uint32_t>(size));
        const float cy = static_cast<float>((h >> 12) % static_cast<std::uint32_t>(size));
        // Brightness runs from 0.35 to 1 and the radius from 1.29 to 2.2, so a whole dot fits in
        // the 7 by 7 window below.
        const float bright = 0.35f + 0.65f * static_cast<float>((h >> 24) & 0xFF) / 255.0f;
        const float radius = 0.8f + 1.4f * bright;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                // Wraps dots over the edges, which makes the picture tile. Adding the size first
                // keeps the remainder from going negative: a centre of 1 with an offset of -3
                // gives 254 at size 256.
                const int x = (static_cast<int>(cx) + dx + size) % size;
                const int y = (static_cast<int>(cy) + dy + size) % size;
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                const float k = std::max(0.0f, 1.0f - d / radius) * bright;
                for (int c = 0; c < 3; ++c) {
                    // Overlapping dots add up, held at 255 so a byte does not wrap round to dark.
                    auto& px = t.rgba[static_cast<std::size_t>((y * size + x) * 4 + c)];
                    px = static_cast<std::uint8_t>(std::min(255.0f, px + 255.0f * k));
                }
            }
    }
    return t;
}

} // namespace

void Textures::add(std::string name, TextureImage image) {
    // A replacement counts on from the stored version, whatever version it arrived with, so a
    // change is noticed under the same name.
    auto it = images_.find(name);
    if (it != images_.end())
        image.version = it->second.version + 1;
    images_[std::move(name)] = std::move(image);
}

// Map entries stay where they are when others are added, so a returned pointer remains valid; a
// later add under that name changes the picture behind it.
const TextureImage* Textures::find(std::string_view name) {
    if (auto it = images_.find(name); it != images_.end())
        return &it->second;
    if (name == "Stars")
        images_.emplace("Stars", stars(256));
    else if (name == "Noise")
        images_.emplace("Noise", noise(64));
    else if (name == "White")
        images_.emplace("White", solid(4, 255));
    else
        return nullptr;
    return &images_.find(name)->second;
}

} // namespace eng
