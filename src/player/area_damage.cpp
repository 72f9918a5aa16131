/*
 * Hurts the tagged enemies around a point in two passes: the physics query is copied into the
 * caller's list as handles, then each handle is resolved again just before its hit.
 */
#include "player/area_damage.hpp"

#include "enemies/health.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"

void damageEnemiesInSphere(eng::World& world, eng::Vec3 centre, float radius, int damage,
                           std::vector<eng::Ref<eng::Collider>>& colliders) {
    colliders.clear();
    for (eng::Collider* c : eng::physics(world).overlapSphere(centre, radius))
        colliders.emplace_back(c);
    // Hits may spawn drops; the list is fixed before the first one.
    for (const eng::Ref<eng::Collider>& ref : colliders) {
        eng::Collider* c = ref.get();
        // An earlier hit may have removed this collider, hence the null check.
        if (c == nullptr || !c->gameObject().compareTag("Enemies"))
            continue;
        if (Health* health = c->gameObject().getComponent<Health>())
            health->TakeDamage(damage);
    }
}
