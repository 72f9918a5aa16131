#pragma once
#include <vector>

#include "platform/core/math.hpp"

// Pieces the game's models share. Every model is centred on its origin with its nose along +z
// and its top along +y; an enemy gets a half turn about y to face the player.
namespace content::models {

// A six-sided cross-section of a hull at `z`: a ridge on top, a flatter keel.
std::vector<eng::Vec3> hullSection(float width, float height, float z, float lift = 0.0f);

// `c` darkened (k < 1) or brightened (k > 1), alpha kept.
eng::Color shade(eng::Color c, float k);

} // namespace content::models
