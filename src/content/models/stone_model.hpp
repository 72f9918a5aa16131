#pragma once

#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace content::models {

// The Ruvuruzav stone: a small cut gem, a table on top, a crown down to the girdle and a
// pointed pavilion, its facets in two shades of gold so that they flash in turn as it spins.
eng::Mesh stoneGem(float radius = 0.45f, int sides = 6);

// Amber light of its own over the whole stone and bright gold creases: it reads on the dark
// sky whatever way it faces.
eng::Material stoneMaterial();

// The stone's gold, for the glow around it and the sparks it leaves.
inline constexpr eng::Color kStoneGold{1.0f, 0.72f, 0.18f, 1};

} // namespace content::models
