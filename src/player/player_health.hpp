#pragma once
#include "enemies/ship_health.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/template.hpp"

class AudioPlayerHit;
class RunChoice;
class PlayerVisualDamage;
class audioController;
namespace eng {
class AudioSource;
class Collider;
class ParticleSystem;
} // namespace eng

// The ship's hit points. At zero the ship explodes, its model is hidden, the music gives way
// to the death sound and, after kDeathDelay seconds of game time, the level ends as lost.
class PlayerHealth : public ShipHealth {
public:
    static constexpr float kDeathDelay = 2.803f;

    // MaxHealth, CurrentHealth and isDead come from ShipHealth.
    eng::Template fxExplosion;
    eng::ClipRef deathSound;
    // Every hit point the ship has been asked to lose, for the run's report.
    int damageTaken = 0;

    // The only way to hurt the ship.
    void TakeDamage(int amount) override;
    void Death();
    // The waiting routine between the death and the game over.
    eng::Routine DeathDelay(float delay);
    void LaunchGameOver();

    void start() override;

private:
    eng::Ref<PlayerVisualDamage> playerVisualDamage;
    eng::Ref<::audioController> audioController;
    eng::Ref<RunChoice> levelInit;
    eng::Ref<AudioPlayerHit> audioPlayerHit;
    eng::Ref<eng::AudioSource> audioSource;
};

// Leaves a damage effect on the ship for every hit taken at or below 75 per cent.
class PlayerVisualDamage : public eng::Component {
public:
    eng::Template particleFX;

    void InstantiateParticle();

    void start() override;

private:
    eng::Ref<eng::ParticleSystem> emissionControl;
    eng::Ref<PlayerHealth> playerHealth;
};

// The ship's side of a ram: an enemy that touches the ship costs it the enemy's full hit
// points, or half of them.
class PlayerDamageByCollision : public eng::Component {
public:
    // Logs where a colliding enemy came from.
    void SendSpawnInfo(eng::GameObject& spawn);

    void onTriggerEnter(eng::Collider& other) override;

private:
    int collisionDamage = 0;
};
