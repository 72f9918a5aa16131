/*
 * Supplies the hull ring and the colour scaling that the models share.
 */
#include "content/models/model_parts.hpp"

namespace content::models {

// Runs from the ridge round by +x; `lift` raises the whole ring.
std::vector<eng::Vec3> hullSection(float width, float height, float z, float lift) {
    const float w = width * 0.5f, h = height * 0.5f;
    return {{0, lift + h, z}, {w, lift + h * 0.35f, z},         {w * 0.75f, lift - h * 0.6f, z},
            {0, lift - h, z}, {-w * 0.75f, lift - h * 0.6f, z}, {-w, lift + h * 0.35f, z}};
}

// Nothing is clamped: k > 1 can take a channel past 1.
eng::Color shade(eng::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

} // namespace content::models
