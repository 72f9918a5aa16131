#include "enemies/health.hpp"

#include "audio/audio_dida_hit.hpp"
#include "enemies/on_hit_effect.hpp"
#include "enemies/pickup_roll.hpp"
#include "outcome/objective_manager.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/run_choice.hpp"

void Health::awake() {
    eng::GameObject* control = findDifficulty(world(), difficultyModifiers, levelInitialization);
    if (control == nullptr) {
        eng::log::warning("Health: Can't find LevelInitialization game object.");
        return;
    }
    objManager = control->getComponent<ObjectiveManager>();
    if (ObjectiveManager* count = objManager.get())
        ++count->enemyCount;
    victoryConditions = control->getComponent<VictoryConditions>();

    const DifficultyModifier* mod = difficultyModifiers.get();
    const RunChoice* flags = levelInitialization.get();
    if (mod == nullptr || flags == nullptr)
        return;
    if (flags->isHard) {
        MaxHealth = scaledWhole(MaxHealth, mod->dModH_MaxHealth);
        ruvuruzavsNumber = clampedToInt(std::int64_t{ruvuruzavsNumber} * mod->dModH_RuvuruzavDrop);
    }
    if (flags->isInsane) {
        MaxHealth = scaledWhole(MaxHealth, mod->dModI_MaxHealth);
        ruvuruzavsNumber = clampedToInt(std::int64_t{ruvuruzavsNumber} * mod->dModI_RuvuruzavDrop);
    }
}

void Health::start() {
    CurrentHealth = MaxHealth;
    audioDidaHit = getComponent<AudioDidaHit>();
    onHitEffect = getComponent<OnHitEffect>();
    powerUp = world().findObjectOfType<PickupRoll>();
    collectibleFolder = world().find("/MovingObject/CollectibleContainer");
}

void Health::onDestroy() {
    // Killed, escaped or closed with its scene: the count goes down either way.
    if (ObjectiveManager* count = objManager.get())
        count->EnemyDestroyed();
}

void Health::TakeDamage(int amount) {
    // A killed enemy stays until the end of the frame; later hits in that frame would pay
    // its stones and kill credit out again.
    if (gameObject().destroyPending())
        return;
    if (OnHitEffect* flash = onHitEffect.get())
        flash->Flash();
    else
        eng::log::info("onHitEffect is null.");
    CurrentHealth = clampedToInt(std::int64_t{CurrentHealth} - amount);
    if (AudioDidaHit* sound = audioDidaHit.get())
        sound->DidaHit();
    if (CurrentHealth <= 0) {
        CurrentHealth = 0;
        Death();
    }
}

void Health::Death() {
    eng::GameObject* explosion = nullptr;
    if (fxExplosion)
        explosion =
            &world().instantiate(fxExplosion, transform().position(), eng::Quat::identity());
    // A boss part stays at 0 hit points and dies again on every later hit: were it to pay, each
    // shot would rain stones, pickups and kills. It pays nothing of its own; a boss pays once,
    // through its main body (tagged "Enemies"), which goes when it dies. Its explosions go
    // after a second like any other, or they would pile up hit after hit.
    const bool bossPart = gameObject().compareTag("Boss");
    if (!bossPart) {
        DropOnDeath();
        if (VictoryConditions* kills = victoryConditions.get())
            kills->victoryCount =
                clampedToInt(std::int64_t{kills->victoryCount} + victoryCountValue);
    }
    if (bossPart && explosion != nullptr)
        world().destroy(*explosion, 1.0);
    // Only ordinary enemies go; a boss part stays.
    if (gameObject().compareTag("Enemies")) {
        if (explosion != nullptr)
            world().destroy(*explosion, 1.0);
        world().destroy(gameObject());
    }
}

void Health::DropOnDeath() {
    if (PickupRoll* generator = powerUp.get())
        generator->GeneratePowerUp(transform().localPosition);
    for (std::int32_t i = 0; i < ruvuruzavsNumber; ++i)
        SpawnRuvuruzav();
}

void Health::SpawnRuvuruzav() {
    const eng::Vec3 at = transform().position();
    dropAreaCenter = at;
    // The scatter grows with the distance from the scene's origin.
    dropAreaSize = at * 0.1f;
    eng::Random& random = world().random();
    const float dx = random.range(-0.5f * dropAreaSize.x, 0.5f * dropAreaSize.x);
    const float dz = random.range(-0.5f * dropAreaSize.z, 0.5f * dropAreaSize.z);
    if (!ruvuruzavs)
        return;
    eng::GameObject* folder = collectibleFolder.get();
    world().instantiate(ruvuruzavs, {at.x + dx, at.y, at.z + dz}, eng::Quat::identity(),
                        folder != nullptr ? &folder->transform() : nullptr);
}
