#include "player/power_up.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

void PowerUp::GeneratePowerUp(eng::Vec3 position) {
    eng::Random& random = world().random();
    if (random.range(minSpawnValue, maxSpawnValue) > spawnValue)
        return;
    const int b = random.range(minSpawnValue, maxSpawnValue);
    // Three bands of the second draw; at most one holds b.
    std::size_t kind = 3;
    if (b <= attackSpawnValue)
        kind = 0;
    if (b > attackSpawnValue && b <= healthSpawnValue)
        kind = 1;
    if (b > healthSpawnValue && b <= luckSpawnValue)
        kind = 2;
    if (kind >= powerUpCollectibles.size() || !powerUpCollectibles[kind])
        return;
    // The copy keeps its template's rotation and drifts backwards along its facing.
    eng::GameObject& pickup = world().instantiate(powerUpCollectibles[kind]);
    pickup.transform().setPosition(position);
    if (auto* body = pickup.getComponent<eng::Rigidbody>())
        body->velocity = -(pickup.transform().forward() * collectibleSpeed);
    ++dropped_;
    // Gone ones make room first, so the list stays as long as the pickups on screen.
    std::erase_if(live_, [](const eng::Ref<eng::GameObject>& r) { return !r; });
    live_.emplace_back(pickup);
}
