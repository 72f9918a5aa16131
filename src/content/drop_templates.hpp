#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace eng {
class World;
}
struct RecycledClips;

namespace content {

inline constexpr std::string_view kExplosionTemplate = "EnemyExplosion";
inline constexpr std::string_view kStoneTemplate = "Ruvuruzav";
// The stone: what it is worth, how fast it flies to the ship (units per second, about two
// seconds across the field) and how fast it turns (degrees per second).
inline constexpr int kStoneValue = 1;
inline constexpr float kStoneFlightSpeed = 9.0f;
inline constexpr float kStoneSpinSpeed = 120.0f;

// What a dying enemy leaves behind: its explosion and the Ruvuruzav stone, loadable by name.
void registerDropTemplates(eng::World& world);

// The three synthesised sounds of an enemy being hit, one picked at random per hit.
std::vector<eng::ClipRef> enemyHitClips();
// The same clips written into an enemy's list in place, with no list of their own.
void setEnemyHitClips(RecycledClips& list);

} // namespace content
