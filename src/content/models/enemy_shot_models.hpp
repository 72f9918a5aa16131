#pragma once

#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

// The enemies' shots: hot red and magenta, colours no shot of the ship has (its shots are cyan,
// gold, violet and green), each with a glow of its own colour around it.
namespace content::models {

inline constexpr eng::Color kCanonShotColor{1.0f, 0.16f, 0.34f, 1}; // red-magenta
inline constexpr eng::Color kGunShotColor{1.0f, 0.1f, 0.14f, 1};    // crimson
inline constexpr eng::Color kPulseShotColor{1.0f, 0.22f, 0.78f, 1}; // hot pink

// A faceted ball, its facets in two shades of `color` so that it sparkles as it flies.
eng::Mesh enemyShotOrb(float radius, eng::Color color, int subdivisions = 1);
// A stubby double pyramid along +z, fatter than the ship's bolts.
eng::Mesh enemyShotDart(float length, float radius, eng::Color color);

// The high-contrast look (the player's choice): a flat diamond, a shape no shot of the ship
// has, `radius` from its middle to each point, lit in `color`.
eng::Mesh enemyShotDiamond(float radius, eng::Color color);
// A pale body inside a thick dark outline: it reads over the sky, an explosion and any hull.
eng::Material enemyShotContrastMaterial(eng::Color color);

// Light of its own over the whole shot and hot creases of its colour: it reads on the dark sky
// and over any hull.
eng::Material enemyShotMaterial(eng::Color color);

} // namespace content::models
