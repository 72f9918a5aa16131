/*
 * On touching a collider tagged "Player", damages the ship found by that tag, then removes the
 * shot even if no PlayerHealth was there.
 */
#include "enemies/dida_bullet.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "player/player_health.hpp"

void DidaBullet::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("Player"))
        return;
    if (eng::GameObject* player = world().findWithTag("Player"))
        if (PlayerHealth* health = player->getComponent<PlayerHealth>())
            health->TakeDamage(bulletDamage);
    world().destroy(gameObject());
}
