#pragma once
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

namespace eng {
class Collider;
class World;
} // namespace eng

// Queries every collider touching the sphere into `colliders`, then hurts the health of each
// one tagged "Enemies", in query order: an enemy with two colliders inside is hit twice.
void damageEnemiesInSphere(eng::World& world, eng::Vec3 centre, float radius, int damage,
                           std::vector<eng::Ref<eng::Collider>>& colliders);
