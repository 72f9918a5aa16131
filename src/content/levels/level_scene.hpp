#pragma once
#include "content/levels/level_table.hpp"

namespace eng {
class World;
}

namespace content {

// Builds a level scene from its row of the level table: every level is made this way.
void buildLevel(eng::World& world, const levels::LevelRow& row);

} // namespace content
