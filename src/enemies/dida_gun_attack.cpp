#include "enemies/dida_gun_attack.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

void DidaGunAttack::start() {
    EnemyWeapon::start();
    invokeRepeating("LaunchProjectile", delay, attackSpeed);
}

bool DidaGunAttack::callMethod(std::string_view name) {
    if (name != "LaunchProjectile")
        return EnemyWeapon::callMethod(name);
    LaunchProjectile();
    return true;
}

void DidaGunAttack::LaunchProjectile() {
    // The ship is only looked for: a gun fires the same way wherever it is.
    if (world().findWithTag("Player") == nullptr)
        return;
    eng::GameObject* shot = spawnShot(true);
    if (shot == nullptr)
        return;
    playShot();
    if (auto* body = shot->getComponent<eng::Rigidbody>())
        body->velocity = -shot->transform().forward() * bulletSpeed;
}
