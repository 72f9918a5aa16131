/*
 * Sets up which kinds of object can collide in a world's physics. Tags are first tied to layers,
 * then the pairs among the listed layers are switched off, and finally the wanted pairs are
 * switched on. A new kind needs a tag entry, a place in the list of kinds and its meeting pairs.
 */
#include "content/collision_layers.hpp"

#include <utility>

#include "content/enemies/enemy_shot_templates.hpp"
#include "content/pickup_templates.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"

namespace content {

void registerCollisionLayers(eng::World& world) {
    eng::PhysicsWorld& physics = eng::physics(world);
    const std::pair<std::string_view, Layer> tags[] = {
        {"Player", Layer::Ship},
        {"Bullet", Layer::PlayerShot},
        {"Enemies", Layer::Enemy},
        {"Boss", Layer::Boss},
        {enemies::kEnemyShotTag, Layer::EnemyShot},
        {"Collectible", Layer::Stone},
        {kPickupTag, Layer::Pickup},
        {"Boundary", Layer::Boundary},
    };
    for (const auto& [tag, layer] : tags)
        physics.setLayerOfTag(tag, static_cast<int>(layer));

    // Who reacts to whom: the ship to all that hurts or pays it, the player's shots to what
    // they hurt, the boundary to everything that may leave the field; nothing else meets.
    constexpr Layer kinds[] = {Layer::Ship,      Layer::PlayerShot, Layer::Enemy,  Layer::Boss,
                               Layer::EnemyShot, Layer::Stone,      Layer::Pickup, Layer::Boundary};
    // Clears all 64 ordered combinations of the eight kinds, a kind with itself included. Default
    // is not in the list, so its pairs stay as the physics world has them.
    for (Layer a : kinds)
        for (Layer b : kinds)
            physics.setLayersMeet(static_cast<int>(a), static_cast<int>(b), false);
    // Each pair stands here once, in one order only.
    const std::pair<Layer, Layer> meet[] = {
        {Layer::Ship, Layer::Enemy},          {Layer::Ship, Layer::Boss},
        {Layer::Ship, Layer::EnemyShot},      {Layer::Ship, Layer::Stone},
        {Layer::Ship, Layer::Pickup},         {Layer::Ship, Layer::Boundary},
        {Layer::PlayerShot, Layer::Enemy},    {Layer::PlayerShot, Layer::Boss},
        {Layer::PlayerShot, Layer::Boundary}, {Layer::Enemy, Layer::Boundary},
        {Layer::Boss, Layer::Boundary},       {Layer::EnemyShot, Layer::Boundary},
        {Layer::Stone, Layer::Boundary},      {Layer::Pickup, Layer::Boundary},
    };
    // Has to follow the clearing loops, which would otherwise switch these pairs off again.
    for (const auto& [a, b] : meet)
        physics.setLayersMeet(static_cast<int>(a), static_cast<int>(b), true);
}

} // namespace content
