#pragma once
#include "content/levels/level_table.hpp"

namespace eng {
class World;
}
class DifficultyModifier;
class VictoryConditions;

// What every level scene builds from its row of the level table: the difficulty multipliers,
// the kill quotas with their store keys, the wave spawner with its spawn points, the meeting
// points and paths, the collectible container and the escape boundary.
namespace content::level {

void fillDifficulty(const levels::LevelRow& row, DifficultyModifier& modifiers);
void fillQuotas(const levels::LevelRow& row, VictoryConditions& quotas);
// "EnemyManager" with the wave spawner, the pickup generator and their audio source.
void buildEnemyManager(eng::World& world, const levels::LevelRow& row);
// "DestinationL", "DestinationR" and one object per path with its PathEditor, the waypoints
// below it.
void buildWaypoints(eng::World& world, const levels::LevelRow& row);
// "/MovingObject/CollectibleContainer", which holds the dropped stones.
void buildCollectibleContainer(eng::World& world);
// The trigger volume that removes whatever leaves the play area.
void buildEscapeBoundary(eng::World& world, const levels::LevelRow& row);

} // namespace content::level
