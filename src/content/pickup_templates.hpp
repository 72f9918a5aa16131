#pragma once
#include <string_view>
#include <vector>

#include "platform/core/template.hpp"

namespace eng {
class GameObject;
class World;
} // namespace eng
class PowerUp;

// The power-up side of a level: the three pickups a dying enemy may drop, the power-up wall's
// damage and look, and the display's power-up button with its count.
namespace content {

inline constexpr std::string_view kAttackPickup = "PickupAttack";
inline constexpr std::string_view kRepairPickup = "PickupRepair";
inline constexpr std::string_view kLuckPickup = "PickupLuck";
// The tag of every pickup, for whatever looks for them on screen.
inline constexpr std::string_view kPickupTag = "Pickup";
inline constexpr float kPickupRadius = 0.9f;

// Adds the three pickups to the world's library, loadable by name.
void registerPickupTemplates(eng::World& world);
// The pickups in the generator's order (attack, repair, luck), from the world's library; an
// empty template for one it does not hold.
std::vector<eng::Template> pickupTemplates(eng::World& world);
// The collect sound and the pickups, on the level's generator.
void equipPowerUp(eng::World& world, PowerUp& generator);

// The wall's damage, its plasma sparks and its release sound, on the wall's template.
void dressPowerUpWall(eng::World& world, eng::GameObject& wall);

// The ship's charges (with the wall they release) and, on the display, the button that spends
// them with the count on it. The button starts greyed; the ship's charges light it.
void buildPowerUpControls(eng::World& world, eng::GameObject& hud, eng::GameObject& ship);

} // namespace content
