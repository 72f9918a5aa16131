#pragma once
#include "platform/data/json_reader.hpp"

class PowerUp;
namespace eng {
class World;
}

namespace content::levels {

// A level's pickup drops and what the pickups give, under "powerUp" in the level defaults and
// in a level's row (which overrides key by key). The names are the generator's fields. Without
// any, nothing drops.
struct PowerUpSettings {
    int spawnValue = 0;    // a drop when the first draw, from 1 up to maxSpawnValue - 1, is at most
    int maxSpawnValue = 1; // this (left out of both draws)
    int attackSpawnValue = 0; // second draws up to this drop the attack pickup,
    int healthSpawnValue = 0; // then up to this the repair pickup,
    int luckSpawnValue = 0;   // then up to this the luck pickup; above it, nothing
    float attackSpeedMultiplier = 1.0f;
    float attackStrengthMultipler = 1.0f; // only its whole part counts
    int healthCollectible = 0;            // hit points a repair gives back
    int luckCollectible = 0;              // kept as data; nothing reads it
    float collectibleSpeed = 0.0f;        // units per second a pickup drifts down the screen
};

// Reads the keys present in `value` over `settings`, each fault one line of the reading.
void readPowerUpSettings(eng::data::Value value, PowerUpSettings& settings);

} // namespace content::levels

namespace content::level {
// The settings, the pickups and their sound on the level's generator.
void fillPowerUp(eng::World& world, const levels::PowerUpSettings& settings, PowerUp& generator);
} // namespace content::level
