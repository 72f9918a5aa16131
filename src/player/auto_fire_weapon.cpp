/*
 * Runs weapons that fire in repeated steps. start() copies the run's figures into the weapon and
 * then lets it pick its first delay; after that callMethod() turns the step's name into a call of
 * fireStep(). The projectile weapons share fireShot(), while the bomb and the nova have their own
 * sequences and differ in what they do when the level ends or the ship dies.
 */
#include "player/auto_fire_weapon.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/area_damage.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"

void AutoFireWeapon::start() {
    audioSource = getComponent<eng::AudioSource>();
    if (eng::AudioSource* source = audioSource.get())
        source->clip = startClip();
    // Copied once, so later changes to the run state do not reach these fields from here.
    // levelEnabled() reads its flag afresh on each call.
    attackSpeed = runState(world())._attackSpeed;
    bulletSpeed = runState(world())._velocity;
    if (copiesDamage())
        bulletDamage = runState(world())._attackStrength;
    if (watchesHealth())
        playerHealth = world().findObjectOfType<PlayerHealth>();
    // Has to follow the copies above, as the overrides work out nextAttack from attackSpeed.
    chooseFirstDelay();
}

bool AutoFireWeapon::callMethod(std::string_view name) {
    if (name != fireStepName())
        return Component::callMethod(name);
    fireStep();
    return true;
}

bool AutoFireWeapon::levelEnabled() const {
    return runState(world()).isEnabledBool;
}

bool AutoFireWeapon::shipDead() const {
    const PlayerHealth* health = playerHealth.get();
    // An empty reference, whether not looked up, not found or since destroyed, counts as a living
    // ship.
    return health != nullptr && health->isDead;
}

void AutoFireWeapon::playOnce(const eng::ClipRef& clip) {
    if (eng::AudioSource* source = audioSource.get())
        source->playOneShot(clip);
}

void AutoFireWeapon::launch(const eng::Template& shot, eng::Vec3 from, eng::Quat rotation) {
    if (!shot)
        return;
    eng::GameObject& copy = world().instantiate(shot, from, rotation);
    // The direction comes from the copy, already turned to `rotation`. A shot without a Rigidbody
    // is still created but gets no velocity here.
    if (auto* body = copy.getComponent<eng::Rigidbody>())
        body->velocity = copy.transform().forward() * bulletSpeed;
}

eng::Transform& AutoFireWeapon::origin(const eng::Ref<eng::GameObject>& spawn) const {
    eng::GameObject* from = spawn.get();
    // Falls back on the weapon's own transform when the spawn object is unset or gone.
    return from != nullptr ? from->transform() : transform();
}

void AutoFireWeapon::fireShot(const eng::Ref<eng::GameObject>& spawn, const eng::Template& shot,
                              const eng::ClipRef& sound) {
    // The last step after the level ends still fires.
    if (!levelEnabled())
        cancelInvoke();
    // Unlike the level's end, death skips this shot without cancelling the repeats.
    if (shipDead())
        return;
    const eng::Transform& from = origin(spawn);
    const eng::Vec3 at = from.position();
    const eng::Quat facing = from.rotation();
    launch(shot, at, facing);
    playOnce(sound);
}

void PlayerAutofire::chooseFirstDelay() {
    // This weapon always shoots from its own mount.
    spawn = gameObject();
    // Half an interval puts this mount between the shots of one that starts on a full interval:
    // 0.2 for an attackSpeed of 0.4.
    if (gameObject().name() == "BulletSpawnR")
        nextAttack = attackSpeed * 0.5f;
}

void PlayerAutofire::LaunchProjectile() {
    fireShot(spawn, bulletSpawn, weaponAttackSound);
}

void PlayerAutoLance::LaunchProjectile() {
    // The lance does not watch the ship's health, so shipDead() never holds it.
    fireShot(spawn, bulletSpawn, weaponAttackSound);
}

// Spreads the three mounts over one interval: an attackSpeed of 0.9 gives 0.3, 0.6 and 0.9. If
// several flags are set, the last one checked wins.
void PlayerAutoArcFire::chooseFirstDelay() {
    if (bsL)
        nextAttack = attackSpeed / 3.0f;
    if (bsC)
        nextAttack = (attackSpeed / 3.0f) * 2.0f;
    if (bsR)
        nextAttack = attackSpeed;
}

void PlayerAutoArcFire::LaunchProjectile() {
    fireShot(spawn, bulletSpawn, weaponAttackSound);
}

void PlayerAutoBomb::FireNovaBomb() {
    // Either condition ends the repeats and drops this bomb, whereas fireShot() still fires its
    // last step.
    if (!levelEnabled() || shipDead()) {
        cancelInvoke();
        return;
    }
    playOnce(weaponFiring);
    // No rotation: the bomb flies along the world's forward axis.
    launch(bullet, origin(spawn).position(), eng::Quat::identity());
}

void PlayerAutofireNova::NovaSelf() {
    if (!levelEnabled())
        cancelInvoke();
    playOnce(weaponAttackSound);
    eng::GameObject* pulse = nullptr;
    if (particleFX)
        pulse = &world().instantiate(particleFX, transform().position(), eng::Quat::identity(),
                                     &transform());
    // Damage does not depend on the effect: without particleFX the pulse stays null and enemies
    // are still hurt.
    Damage();
    // Delayed by one attackSpeed, so the effect outlasts this step.
    if (pulse != nullptr)
        world().destroy(*pulse, attackSpeed);
}

void PlayerAutofireNova::Damage() {
    // `colliders` is a member so that its storage can be reused from pulse to pulse.
    damageEnemiesInSphere(world(), transform().position(), radius, bulletDamage, colliders);
}
