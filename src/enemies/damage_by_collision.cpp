/*
 * Answers a trigger contact with the ship by dealing this enemy the ship's MaxHealth as damage;
 * that figure is read from the object found by tag, not from the collider touched.
 */
#include "enemies/damage_by_collision.hpp"

#include "enemies/health.hpp"
#include "enemies/ship_health.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"

void DamageByCollision::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("Player"))
        return;
    eng::GameObject* player = world().findWithTag("Player");
    if (player == nullptr)
        return;
    const ShipHealth* ship = player->getComponent<ShipHealth>();
    Health* own = getComponent<Health>();
    if (ship != nullptr && own != nullptr)
        own->TakeDamage(ship->MaxHealth);
}
