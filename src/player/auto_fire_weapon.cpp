#include "player/auto_fire_weapon.hpp"

#include "flow/level_initialization.hpp"

void AutoFireWeapon::start() {
    attackSpeed = LevelInitialization::_attackSpeed;
    bulletSpeed = LevelInitialization::_velocity;
    if (copiesDamage())
        bulletDamage = LevelInitialization::_attackStrength;
    chooseFirstDelay();
}

void PlayerAutofire::chooseFirstDelay() {
    if (gameObject().name() == "BulletSpawnR")
        nextAttack = attackSpeed * 0.5f;
}

void PlayerAutoArcFire::chooseFirstDelay() {
    if (bsL)
        nextAttack = attackSpeed / 3.0f;
    if (bsC)
        nextAttack = (attackSpeed / 3.0f) * 2.0f;
    if (bsR)
        nextAttack = attackSpeed;
}
