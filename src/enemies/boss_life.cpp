/*
 * Ties a boss's Health to the scene's boss bar: both are looked up once at the start, and either
 * may be missing, in which case the bar is left alone.
 */
#include "enemies/boss_life.hpp"

#include "enemies/health.hpp"
#include "interface/boss_health_bar.hpp"
#include "platform/core/world.hpp"
#include "run/haptics.hpp"

void BossLife::start() {
    health_ = getComponent<Health>();
    bar_ = world().findObjectOfType<BossHealthBar>();
    if (health_ && bar_)
        bar_->follow(gameObject(), englishName, frenchName);
}

void BossLife::update() {
    const Health* health = health_.get();
    // Bosses update in the order they came, so a later boss's figures are the ones shown.
    if (BossHealthBar* bar = bar_.get(); bar != nullptr && health != nullptr)
        bar->showHitPoints(health->CurrentHealth, health->MaxHealth);
}

void BossLife::onDestroy() {
    const Health* health = health_.get();
    // A MaxHealth of 0 means hit points were never set, so that is not taken for a kill.
    if (health == nullptr || health->MaxHealth <= 0 || health->CurrentHealth > 0)
        return;
    haptics::pulse(world(), haptics::kHeavy);
    if (BossHealthBar* bar = bar_.get())
        bar->bossDefeated();
}
