#include "player/power_up.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {
void drop(eng::World& world, const std::vector<eng::Template>& kinds, std::size_t kind,
          eng::Vec3 position, float speed) {
    if (kind >= kinds.size() || !kinds[kind])
        return;
    // The copy keeps its template's rotation and drifts backwards along its facing.
    eng::GameObject& pickup = world.instantiate(kinds[kind]);
    pickup.transform().setPosition(position);
    if (auto* body = pickup.getComponent<eng::Rigidbody>())
        body->velocity = -(pickup.transform().forward() * speed);
}
} // namespace

void PowerUp::GeneratePowerUp(eng::Vec3 position) {
    eng::Random& random = world().random();
    if (random.range(minSpawnValue, maxSpawnValue) > spawnValue)
        return;
    const int b = random.range(minSpawnValue, maxSpawnValue);
    // Three bands of the second draw; with rising thresholds at most one pickup drops.
    if (b <= attackSpawnValue)
        drop(world(), powerUpCollectibles, 0, position, collectibleSpeed);
    if (b > attackSpawnValue && b <= healthSpawnValue)
        drop(world(), powerUpCollectibles, 1, position, collectibleSpeed);
    if (b > healthSpawnValue && b <= luckSpawnValue)
        drop(world(), powerUpCollectibles, 2, position, collectibleSpeed);
}
