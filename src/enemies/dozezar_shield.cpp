#include "enemies/dozezar_shield.hpp"

#include "enemies/ship_health.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"

void DozezarShield::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& touched = other.gameObject();
    const bool ship = touched.compareTag("Player");
    if (!ship && !touched.compareTag("Bullet"))
        return;
    if (shieldFx) {
        eng::GameObject& fx =
            world().instantiate(shieldFx, transform().position(), eng::Quat::identity());
        world().destroy(fx, fxTime);
    }
    if (!ship) {
        world().destroy(touched);
        return;
    }
    // Removing the ship would leave a run that never ends: it takes a blow of all its hit
    // points instead, through the one way the ship is hurt.
    if (ShipHealth* health = touched.getComponent<ShipHealth>()) {
        if (!health->isDead)
            health->TakeDamage(health->CurrentHealth > 0 ? health->CurrentHealth : 1);
    } else {
        world().destroy(touched);
    }
}
