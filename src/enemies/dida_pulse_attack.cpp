#include "enemies/dida_pulse_attack.hpp"

#include "platform/core/world.hpp"

void DidaPulseAttack::start() {
    EnemyWeapon::start();
    startRoutine(LaunchProjectile());
}

eng::Routine DidaPulseAttack::LaunchProjectile() {
    player = world().findWithTag("Player");
    // Every wait lasts at least a frame, so even zero gaps never hold the frame up.
    for (;;) {
        const float gap = delay;
        co_await eng::waitSeconds(attackSpeed);
        for (std::int32_t i = 0; i <= shotPerRound; ++i) {
            if (const eng::GameObject* target = player.get())
                if (eng::GameObject* shot = spawnShot(false)) {
                    playShot();
                    aimAt(*shot, target->transform().position());
                }
            co_await eng::waitSeconds(gap);
        }
    }
}
