#pragma once
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/core/template.hpp"
#include "player/player_controller.hpp"

namespace eng {
class GameObject;
class World;
} // namespace eng
class LevelInitialization;

// The player's ship, its five weapon sets and the shots they fire, for the level scenes.
//
// The play field is 20 x 36 units on the flight plane (x across, z up the screen), seen from
// above; the escape boundary is expected to enclose the ship's rectangle at the flight height,
// or it would remove the ship.
namespace content {

inline constexpr std::string_view kPlayerBullet = "PlayerBullet";   // Chariot of the Gods
inline constexpr std::string_view kPlayerArcBolt = "PlayerArcBolt"; // Raging Pony
inline constexpr std::string_view kPlayerLance = "PlayerLance";     // Striking Carter
inline constexpr std::string_view kPlayerBomb = "PlayerBomb";       // Hills Shatterer
inline constexpr std::string_view kNovaPulse = "NovaPulse";         // Screaming Death
inline constexpr std::string_view kPlasmaWall = "PlasmaWall";       // the power-up wall
inline constexpr std::string_view kBombBurst = "BombBurst";
inline constexpr std::string_view kNovaBurst = "NovaBurst";
inline constexpr std::string_view kShipExplosion = "ShipExplosion";
inline constexpr std::string_view kShipDamage = "ShipDamage"; // smoke left by each heavy hit

// Tuning of the shots; speeds come from the run (the ship's stored velocity).
inline constexpr float kNovaRadius = 4.0f; // reach of the Screaming Death pulse
inline constexpr int kBombRadius = 3;      // bomb burst
inline constexpr float kBombFuse = 0.6f;   // seconds before a bomb that met nothing bursts
inline constexpr int kNovaBurstRadius = 2; // the extra burst of an enemy touching the pulse
inline constexpr float kPlasmaWallSpeed = 9.0f;

// Where the ship starts and the rectangle it is held in.
struct PlayerLayout {
    eng::Vec3 start{0, playerController::kFlightHeight, -9};
    Boundary boundary{-9, 9, -13, 12};
};

// One of the templates above by name; an empty template for any other name.
eng::Template playerTemplate(std::string_view name);

// The object "Player" (tag "Player") with its steering, health, ram damage, hit sound and weapon
// mounts, and the five ship models under it; `init.characterObjIndex` gets the five models,
// so the level start shows the chosen one. Build it inside the level's build scope.
eng::GameObject& buildPlayer(eng::World& world, LevelInitialization& init,
                             const PlayerLayout& layout = {});

// "Main Camera" (tag "MainCamera") straight above `centre` at the touch depth, looking down on
// the flight plane with the 36-unit field filling a portrait screen's height.
eng::GameObject& buildFlightCamera(eng::World& world,
                                   eng::Vec3 centre = {0, playerController::kFlightHeight, 0});

} // namespace content
