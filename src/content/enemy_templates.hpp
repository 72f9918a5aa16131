#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace content {

inline constexpr std::string_view kExplosionTemplate = "EnemyExplosion";
inline constexpr std::string_view kStoneTemplate = "Ruvuruzav";
// The stone: what it is worth, how fast it flies to the ship (units per second, about two
// seconds across the field) and how fast it turns (degrees per second).
inline constexpr int kStoneValue = 1;
inline constexpr float kStoneFlightSpeed = 9.0f;
inline constexpr float kStoneSpinSpeed = 120.0f;

// One kind of ordinary enemy, as data/enemies.json describes it.
struct EnemyStats {
    std::string name; // the template name wave files use
    int maxHealth = 1;
    int ruvuruzavs = 0;        // stones dropped on Normal
    int victoryCountValue = 1; // kill credit
    float speed = 2.0f;        // drift down the screen, units per second
    float radius = 0.5f;       // of its trigger sphere
    bool fullDamageOnHit = true;
    std::string model = "fighter"; // its look: "fighter", "saucer" or "mine"
};

std::vector<EnemyStats> enemyStats();

// The enemies, their explosion and the Ruvuruzav stone, loadable by name.
void registerEnemyTemplates(eng::World& world);

} // namespace content
