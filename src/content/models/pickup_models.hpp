#pragma once

#include "platform/core/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

// The three pickups, flat emblems lying on the flight plane so the camera above sees their
// outline whole: a spiked burst (attack), a cross (repair) and a four-pointed star (luck), each
// in a colour of its own with a glowing rim. A pickup is about two units across, three times a
// stone.
namespace content::models {

enum class PickupKind { Attack, Repair, Luck };

eng::Mesh pickupEmblem(PickupKind kind);
// Its colour lit from within and a near-white rim, so it reads on the dark sky.
eng::Material pickupMaterial(PickupKind kind);
// The emblem's colour, for its halo and the display's controls.
eng::Color pickupColor(PickupKind kind);

} // namespace content::models
