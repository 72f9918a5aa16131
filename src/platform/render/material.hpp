#pragma once
#include <string>

#include "platform/core/math.hpp"

namespace eng {

enum class BlendMode { Opaque, Alpha, Additive };

// How a surface is shaded. Colours multiply the mesh's vertex colours.
struct Material {
    Color color = Color::white();
    // Light the surface gives off by itself, over its whole area (a hit flash, a glow).
    Color emissionColor = Color::black();
    // Light along the mesh's glowing creases (see Mesh::edgeCoords): the low-poly neon look.
    Color edgeColor = Color::black();
    float edgeWidth = 1.5f; // screen pixels
    // A picture from the Textures library; empty for none.
    std::string texture;
    Vec2 textureOffset;
    Vec2 textureScale{1, 1};
    BlendMode blend = BlendMode::Opaque;
};

} // namespace eng
