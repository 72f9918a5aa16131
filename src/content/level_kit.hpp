#pragma once
#include <string_view>

#include "content/data_json.hpp"

namespace eng {
class World;
}
class DifficultyModifier;
class VictoryConditions;

// What every level scene builds from its data/levels/<name>.json: the difficulty multipliers,
// the kill quotas with their store keys, the wave spawner with its spawn points, the
// collectible container and the escape boundary.
namespace content::level {

void fillDifficulty(data::Reader& level, DifficultyModifier& modifiers);
void fillQuotas(data::Reader& level, std::string_view levelName, VictoryConditions& quotas);
// "EnemyManager" with the wave spawner, the pickup generator and their audio source.
void buildEnemyManager(eng::World& world, data::Reader& level);
// "/MovingObject/CollectibleContainer", which holds the dropped stones.
void buildCollectibleContainer(eng::World& world);
// The trigger volume that removes whatever leaves the play area.
void buildEscapeBoundary(eng::World& world, data::Reader& level);

} // namespace content::level
