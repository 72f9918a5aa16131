#pragma once

#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

// The two bosses, several times an ordinary enemy's size, in the ships' frame (nose along +z).
// Each is a few parts, so that parts can glow, spin or move on their own.
namespace content::models {

// The Dozezar: a gunmetal warship with swept red wings, heavy wing cannons and a raised bridge.
eng::Mesh dozezarHull();
// Its engine and bridge lights, to be drawn glowing.
eng::Mesh dozezarLights();
// One piece of its shield: a curved band of `arcDegrees` on a circle of `radius` about the
// boss, centred on the piece's own +z axis (its origin on the circle).
eng::Mesh dozezarShieldArc(float radius, float arcDegrees);

// The Zazivo: a flat violet carapace with spines along its back.
eng::Mesh zazivoCarapace();
// One of its two claws, its shoulder at the origin, reaching forward along +z and outward along
// +x (right) or -x (left).
eng::Mesh zazivoClaw(bool right);
// Its eye and the glands along its back, to be drawn glowing.
eng::Mesh zazivoLights();

// Hull materials: flat colours with creases glowing in the boss's own colour.
eng::Material dozezarMaterial();
eng::Material zazivoMaterial();
// Glowing parts: bright light of their own, drawn additively for the shield.
eng::Material glowMaterial(eng::Color color, bool additive = false);

inline constexpr eng::Color kDozezarShieldColor{0.35f, 0.95f, 1.3f, 1.0f};
inline constexpr eng::Color kDozezarLightColor{1.0f, 0.55f, 0.15f, 1};
inline constexpr eng::Color kZazivoLightColor{0.45f, 1.0f, 0.35f, 1};

} // namespace content::models
