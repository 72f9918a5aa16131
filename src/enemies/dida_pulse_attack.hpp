#pragma once
#include <cstdint>

#include "enemies/enemy_weapon.hpp"
#include "platform/core/routine.hpp"

// Aimed bursts: wait `attackSpeed` seconds, then `shotPerRound` + 1 shots `delay` seconds
// apart, each aimed afresh at the ship it found when it started; repeat for the enemy's life.
class DidaPulseAttack : public EnemyWeapon {
public:
    std::int32_t shotPerRound = 0;

    // The waiting routine that fires the bursts.
    eng::Routine LaunchProjectile();

    void start() override;

private:
    // Held for the routine's whole life, also while inactive. While it is missing (none found,
    // or removed since) the bursts go by without a shot.
    eng::Ref<eng::GameObject> player;
};
