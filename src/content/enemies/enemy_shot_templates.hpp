#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/template.hpp"

namespace eng {
class World;
}

// The enemies' shots, one look per weapon ("canon", "gun", "pulse"). Each carries DidaBullet, a
// body for the physics and the escape boundary, and the tag kEnemyShotTag, so that nothing of
// the ship's takes it for an enemy.
namespace content::enemies {

inline constexpr std::string_view kEnemyShotTag = "EnemyShot";

// The template of a style, named "EnemyShot" + the style with a capital ("EnemyShotCanon");
// empty for a style the game does not have.
eng::Template enemyShotTemplate(std::string_view style);
// The styles, in a fixed order.
const std::vector<std::string>& enemyShotStyles();

// Adds every shot template to the world's library.
void registerEnemyShotTemplates(eng::World& world);

} // namespace content::enemies
