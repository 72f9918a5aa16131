#pragma once
#include <string_view>

#include "enemies/enemy_weapon.hpp"

// Single shots straight along the reverse of the projectile template's forward axis at
// `bulletSpeed` units per second, wherever the ship is: the first after `delay` seconds, then
// one every `attackSpeed` seconds. Without a ship to find, a shot is skipped.
class DidaGunAttack : public EnemyWeapon {
public:
    // One shot; called by timed invocation under this name.
    void LaunchProjectile();

    void start() override;
    bool callMethod(std::string_view name) override;
};
