#pragma once

namespace eng {
class World;
}

// The game's collision layers: one per kind of thing that flies, given by the kind's tag, and
// which of them meet. Pairs nobody reacts to (stone and stone, shot and shot, shot and stone)
// are never looked for.
namespace content {

enum class Layer : int {
    Default = 0, // untagged: meets everything
    Ship,
    PlayerShot,
    Enemy,
    Boss,
    EnemyShot,
    Stone,
    Pickup,
    Boundary,
};

void registerCollisionLayers(eng::World& world);

} // namespace content
