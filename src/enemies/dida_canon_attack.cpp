/*
 * Schedules LaunchProjectile by name once the base class has set up the sound; callMethod turns
 * that name back into a call, which aims at the ship's position at that moment without leading it.
 */
#include "enemies/dida_canon_attack.hpp"

#include "platform/core/world.hpp"

void DidaCanonAttack::start() {
    EnemyWeapon::start();
    invokeRepeating("LaunchProjectile", delay, attackSpeed);
}

bool DidaCanonAttack::callMethod(std::string_view name) {
    if (name != "LaunchProjectile")
        return EnemyWeapon::callMethod(name);
    LaunchProjectile();
    return true;
}

void DidaCanonAttack::LaunchProjectile() {
    const eng::GameObject* player = world().findWithTag("Player");
    if (player == nullptr)
        return;
    eng::GameObject* shot = spawnShot(true);
    if (shot == nullptr)
        return;
    playShot();
    aimAt(*shot, player->transform().position());
}
