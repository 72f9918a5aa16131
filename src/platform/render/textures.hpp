#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.hpp"

namespace eng {

// An RGBA picture, rows from the top.
struct TextureImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 1; // raised when the pixels change, so the renderer uploads again
};

// The pictures materials name, kept in the world: world.system<Textures>(). A few are made in
// code on first use: "Stars" (a tiling starfield), "Noise" and "White".
class Textures : public System {
public:
    void add(std::string name, TextureImage image);
    // Null for a name never added and not built in.
    const TextureImage* find(std::string_view name);

private:
    std::map<std::string, TextureImage, std::less<>> images_;
};

} // namespace eng
