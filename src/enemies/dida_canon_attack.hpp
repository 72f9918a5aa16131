#pragma once
#include <string_view>

#include "enemies/enemy_weapon.hpp"

// Single shots aimed at the ship: the first after `delay` seconds, then one every
// `attackSpeed` seconds; a shot that finds no ship is skipped and the schedule goes on.
class DidaCanonAttack : public EnemyWeapon {
public:
    // One shot; called by timed invocation under this name.
    void LaunchProjectile();

    void start() override;
    bool callMethod(std::string_view name) override;
};
