/*
 * Links the Health on the same object to the level's boss bar in start and keeps both references,
 * so that onDestroy can tell a defeat from any other removal.
 */
#include "enemies/boss_life.hpp"

#include "enemies/health.hpp"
#include "interface/boss_health_bar.hpp"
#include "platform/core/world.hpp"

void BossLife::start() {
    health_ = getComponent<Health>();
    bar_ = BossHealthBar::of(world());
    if (Health* health = health_.get(); health != nullptr && bar_)
        bar_->follow(*health, englishName, frenchName);
}

void BossLife::onDestroy() {
    const Health* health = health_.get();
    if (health != nullptr && health->MaxHealth > 0 && health->CurrentHealth <= 0)
        if (BossHealthBar* bar = bar_.get())
            bar->bossDefeated();
}
