#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/drop_templates.hpp"

namespace eng {
class World;
}

namespace content {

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

// The enemies and what they drop (registerDropTemplates), loadable by name.
void registerEnemyTemplates(eng::World& world);

} // namespace content
