/*
 * Hurts the ship found by tag when a "Player" collider is touched; the shot is removed even if
 * there is no ShipHealth to hurt.
 */
#include "enemies/dida_bullet.hpp"

#include "enemies/ship_health.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"

void DidaBullet::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("Player"))
        return;
    if (eng::GameObject* player = world().findWithTag("Player"))
        if (ShipHealth* health = player->getComponent<ShipHealth>())
            health->TakeDamage(bulletDamage);
    world().destroy(gameObject());
}
