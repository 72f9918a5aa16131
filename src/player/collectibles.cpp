/*
 * Turns a touch by the ship into one pickup's effect. The base class finds the generator and its
 * sound source, plays the sound, hands the generator to the derived collect, then reports the
 * pickup and destroys it. Attack changes go to the run state, while repairs and charges go to
 * components on the ship, which those two pickups look up in their own findParts.
 */
#include "player/collectibles.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/health.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "player/player_health.hpp"
#include "player/player_power_up.hpp"
#include "player/power_up.hpp"
#include "run/run_state.hpp"

void Collectible::start() {
    findParts();
}

void Collectible::findParts() {
    if (eng::GameObject* manager = world().find("EnemyManager")) {
        powerUp = manager->getComponent<PowerUp>();
        audioSource = manager->getComponent<eng::AudioSource>();
    }
}

void Collectible::onTriggerEnter(eng::Collider& other) {
    // A pickup waiting for removal can still be touched, so the pending check keeps it from paying
    // out twice.
    if (!other.gameObject().compareTag("Player") || gameObject().destroyPending())
        return;
    if (!powerUp)
        findParts();
    PowerUp* generator = powerUp.get();
    // Leaving here keeps the pickup in the level, and a later touch tries the lookup again.
    if (generator == nullptr)
        return;
    if (eng::AudioSource* sound = audioSource.get(); sound && generator->collectibleCollect)
        sound->playOneShot(generator->collectibleCollect);
    collect(*generator);
    generator->noteCollected();
    world().destroy(gameObject());
}

void CollectibleAttack::collect(PowerUp& generator) {
    runState(world())._attackSpeed *= generator.attackSpeedMultiplier;
    // The whole part only: 1.5 leaves the strength as it is. Many pickups in one level saturate
    // at the int range; wrapping would turn the shots harmless.
    const double whole = std::clamp(std::trunc(double{generator.attackStrengthMultipler}),
                                    double{INT32_MIN}, double{INT32_MAX});
    int& strength = runState(world())._attackStrength;
    // Both factors lie in the int range, so the 64-bit product can't overflow before it is
    // narrowed. Strength 10 with a factor of 2.9 becomes 20.
    strength = clampedToInt(std::int64_t{strength} * static_cast<std::int64_t>(whole));
}

void CollectibleRepair::findParts() {
    Collectible::findParts();
    playerObject = world().findWithTag("Player");
}

void CollectibleRepair::collect(PowerUp& generator) {
    eng::GameObject* ship = playerObject.get();
    PlayerHealth* health = ship != nullptr ? ship->getComponent<PlayerHealth>() : nullptr;
    if (health == nullptr)
        return;
    // With a maximum of 100, 40 plus 20 is judged at 60 and leaves the effect, while 90 plus 30 is
    // judged at 120, leaves none, and is then capped to 100.
    health->CurrentHealth += generator.healthCollectible;
    // The damage effect is judged on the raised value, before the cap.
    if (auto* damage = ship->getComponent<PlayerVisualDamage>())
        damage->InstantiateParticle();
    if (health->CurrentHealth > health->MaxHealth)
        health->CurrentHealth = health->MaxHealth;
}

void CollectibleLuck::findParts() {
    Collectible::findParts();
    playerObject = world().findWithTag("Player");
}

void CollectibleLuck::collect(PowerUp&) {
    if (eng::GameObject* ship = playerObject.get())
        if (auto* charges = ship->getComponent<PlayerPowerUp>())
            charges->GetAmmo();
}
