#pragma once
#include <string>
#include <vector>

#include "content/enemies/enemy_blocks.hpp"
#include "platform/data/json_reader.hpp"

namespace eng {
class World;
}

namespace content::enemies {

inline constexpr const char* kEnemiesFile = "enemies.json";

// One enemy kind of data/enemies.json: its template name (what wave files spawn), its figures
// and the steps that build a copy, in block order.
struct EnemyKind {
    std::string name;
    KindFigures figures;
    std::vector<BuildStep> steps;
};

// Reads data/enemies.json ({"enemies": {"Name": {blocks}, ...}}) from the data in use, or a
// text. Faults go to `problems`, one line each; a kind that cannot be built is left out.
std::vector<EnemyKind> readEnemyKinds(eng::data::Problems& problems);
std::vector<EnemyKind> readEnemyKinds(std::string_view text, std::string label,
                                      eng::data::Problems& problems);

// Adds a template per kind, plus what enemies drop, to the world's library.
void registerEnemyTemplates(eng::World& world, const std::vector<EnemyKind>& kinds);
// The same for the game's own kinds, logging their faults.
void registerEnemyTemplates(eng::World& world);

} // namespace content::enemies
