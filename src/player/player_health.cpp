/*
 * Carries the ship from a hit to the end of the level. A ram finds the enemy's hit points and
 * passes a share of them to TakeDamage, which plays the hit, lowers the count and calls Death when
 * it first reaches zero. Death sets isDead, swaps the model for an explosion and starts a timed
 * routine that ends in LaunchGameOver. The visual damage component keeps no count of its own: it
 * reads the ship's current hit points each time it is asked for an effect.
 */
#include "player/player_health.hpp"

#include <cstdint>

#include "audio/audio_controller.hpp"
#include "audio/audio_player_hit.hpp"
#include "enemies/damage_by_collision.hpp"
#include "enemies/health.hpp"
#include "enemies/spawn_info.hpp"
#include "outcome/level_end.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/particle_system.hpp"
#include "run/haptics.hpp"
#include "run/run_choice.hpp"
#include "run/run_state.hpp"

void PlayerHealth::start() {
    isDead = false;
    audioSource = getComponent<eng::AudioSource>();
    if (eng::AudioSource* source = audioSource.get())
        source->clip = deathSound;
    if (eng::GameObject* manager = world().find("AudioManager"))
        audioController = manager->getComponent<::audioController>();
    audioPlayerHit = getComponent<AudioPlayerHit>();
    levelInit = world().findObjectOfType<RunChoice>();
    // The maximum is taken from the run as it stands now, and the ship starts full.
    MaxHealth = runState(world())._structure;
    CurrentHealth = MaxHealth;
    playerVisualDamage = getComponent<PlayerVisualDamage>();
}

void PlayerHealth::TakeDamage(int amount) {
    if (AudioPlayerHit* sound = audioPlayerHit.get())
        sound->PlayerHit();
    // Judged on the hit points before this hit.
    if (PlayerVisualDamage* damage = playerVisualDamage.get())
        damage->InstantiateParticle();
    // The subtraction is done in 64 bits, so a long run of hits saturates at the int range instead
    // of wrapping.
    CurrentHealth = clampedToInt(std::int64_t{CurrentHealth} - amount);
    damageTaken = clampedToInt(std::int64_t{damageTaken} + amount);
    // A dead ship still takes hits: its count sinks below zero and damageTaken grows, but Death
    // doesn't run again. A living ship at 20 hit by 50 reaches -30, is set to 0 and dies, with the
    // full 50 added to damageTaken.
    if (CurrentHealth > 0 || isDead) {
        if (!isDead)
            haptics::pulse(world(), haptics::kHit);
        return;
    }
    CurrentHealth = 0;
    Death();
}

void PlayerHealth::Death() {
    // Set before anything else, so further hits take the early return in TakeDamage and can't
    // start a second game over.
    isDead = true;
    haptics::pulse(world(), haptics::kHeavy);
    eng::GameObject* explosion = nullptr;
    if (fxExplosion)
        explosion =
            &world().instantiate(fxExplosion, transform().position(), eng::Quat::identity());
    if (const RunChoice* init = levelInit.get()) {
        const int chosen = runState(world())._character;
        // An index outside the list, or an empty entry, hides no model, and the death carries on.
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < init->characterObjIndex.size())
            if (eng::GameObject* model = init->characterObjIndex[chosen].get())
                model->setActive(false);
    }
    // A ship already being removed starts neither the death music nor the waiting routine.
    if (gameObject().destroyPending())
        return;
    // Without the music controller the death stays silent, but the game over still follows.
    if (::audioController* music = audioController.get()) {
        music->ChangeBGM(deathSound);
        if (eng::AudioSource* bgm = runState(world()).BGM.get())
            bgm->loop = false;
    }
    startRoutine(DeathDelay(kDeathDelay));
    // The explosion gets the same delay as the game over, so it stays for the whole wait.
    if (explosion != nullptr)
        world().destroy(*explosion, kDeathDelay);
}

eng::Routine PlayerHealth::DeathDelay(float delay) {
    co_await eng::waitSeconds(delay);
    LaunchGameOver();
}

void PlayerHealth::LaunchGameOver() {
    // The flag goes up before CompleteLevel, so the level's end already finds the run marked as
    // lost.
    runState(world()).gameOver = true;
    if (levelEnd* end = world().findObjectOfType<levelEnd>())
        end->CompleteLevel();
    else
        eng::log::warning("Can't find End Level game object.");
}

void PlayerVisualDamage::start() {
    emissionControl = getComponentInChildren<eng::ParticleSystem>();
    playerHealth = getComponent<PlayerHealth>();
}

// The callers choose the moment: TakeDamage calls this before subtracting, CollectibleRepair after
// adding. A hit from 80 to 60 out of 100 therefore leaves nothing, and the next hit leaves the
// first effect.
void PlayerVisualDamage::InstantiateParticle() {
    if (!playerHealth)
        playerHealth = getComponent<PlayerHealth>();
    const PlayerHealth* health = playerHealth.get();
    if (health == nullptr || !particleFX)
        return;
    // Wide products, so a ship far below zero after its death cannot overflow the test.
    if (std::int64_t{health->CurrentHealth} * 100 > std::int64_t{health->MaxHealth} * 75)
        return;
    world().instantiate(particleFX, transform().position(), transform().rotation(), &transform());
}

void PlayerDamageByCollision::SendSpawnInfo(eng::GameObject& spawn) {
    if (const SpawnInfo* info = spawn.getComponent<SpawnInfo>())
        eng::log::info(info->describe("Collided with Player. Game Object "));
}

void PlayerDamageByCollision::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& enemy = other.gameObject();
    if (!enemy.compareTag("Enemies"))
        return;
    const Health* health = enemy.getComponent<Health>();
    if (health == nullptr)
        return;
    const DamageByCollision* ram = enemy.getComponent<DamageByCollision>();
    // An enemy without the ram component counts as a full hit.
    const bool full = ram == nullptr || ram->fullDamageOnHit;
    // The cost comes from the enemy's maximum, so one already shot down to its last points hurts
    // just as much. The half rounds down: 7 costs 3.
    collisionDamage = full ? health->MaxHealth : health->MaxHealth / 2;
    if (eng::GameObject* player = world().findWithTag("Player"))
        if (PlayerHealth* ship = player->getComponent<PlayerHealth>())
            ship->TakeDamage(collisionDamage);
}
