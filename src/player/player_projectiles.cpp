/*
 * Turns contacts between the ship's projectiles and tagged targets into damage. The shots that
 * deal damage rely on a strength copied from the run state in start(), so a contact handled before
 * that would deal 0. Bullets go through hurt(), whose result decides whether the bullet is used
 * up, while the lance ignores that result. The two nova behaviours instead hurt whatever an area
 * query finds around them, then destroy their own object. The bomb can reach Explode() from its
 * fuse or from a contact.
 */
#include "player/player_projectiles.hpp"

#include "enemies/health.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/area_damage.hpp"
#include "run/run_state.hpp"

namespace {
bool isEnemy(const eng::Collider& c) {
    return c.gameObject().compareTag("Enemies");
}

// A target without a health behaviour is left alone rather than crashing the shot.
bool hurt(eng::GameObject& target, int damage) {
    Health* health = target.getComponent<Health>();
    if (health == nullptr)
        return false;
    health->TakeDamage(damage);
    return true;
}
} // namespace

void AttackBulletDamageInit::start() {
    bulletDamage = runState(world())._attackStrength;
}

void AttackCheckCollision::onTriggerEnter(eng::Collider& other) {
    if (!isEnemy(other))
        return;
    // The damage sits in a sibling component on the same object. Without it the contact is
    // ignored, and the bullet neither hurts nor vanishes.
    const AttackBulletDamageInit* damage = getComponent<AttackBulletDamageInit>();
    if (damage == nullptr)
        return;
    if (hurt(other.gameObject(), damage->bulletDamage))
        world().destroy(gameObject());
}

void BulletHits::start() {
    bulletDamage = runState(world())._attackStrength;
}

void BulletHits::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& target = other.gameObject();
    if (target.compareTag("Boss") && hurt(target, bulletDamage))
        world().destroy(gameObject());
    if (target.compareTag("Enemies") && hurt(target, bulletDamage))
        world().destroy(gameObject());
}

void BulletLance::start() {
    bulletDamage = runState(world())._attackStrength;
}

void BulletLance::onTriggerEnter(eng::Collider& other) {
    if (isEnemy(other))
        hurt(other.gameObject(), bulletDamage);
}

void AttackNovaBomb::start() {
    audioSource = getComponent<eng::AudioSource>();
    if (eng::AudioSource* source = audioSource.get())
        source->clip = explosionSFX;
    bulletDamage = runState(world())._attackStrength;
    // The fuse runs on a copy, so delay keeps its configured length.
    countdown = delay;
    startTime = static_cast<float>(world().time().time);
}

void AttackNovaBomb::update() {
    // Counts down in frame time: a delay of 1.0 with frames of 0.25 s reaches 0 and bursts on the
    // fourth update.
    countdown -= world().time().deltaTime;
    if (countdown <= 0.0f && !hasExploded) {
        hasExploded = true;
        Explode();
    }
}

// The touching enemy gets no hit of its own here; its damage comes from the area query in
// Damage().
void AttackNovaBomb::onTriggerEnter(eng::Collider& other) {
    if (isEnemy(other))
        Explode();
}

void AttackNovaBomb::Explode() {
    // A bomb that burst on contact lingers to the end of the frame; its fuse must not set it
    // off a second time.
    if (gameObject().destroyPending())
        return;
    if (eng::AudioSource* source = audioSource.get())
        source->playOneShot(explosionSFX);
    const eng::Vec3 at = transform().position();
    eng::GameObject* burst = nullptr;
    if (particleFX)
        burst = &world().instantiate(particleFX, at, eng::Quat::identity());
    Damage();
    // The effect is an object of its own, so it can outlast the bomb, which is destroyed just
    // below, by 2 seconds.
    if (burst != nullptr)
        world().destroy(*burst, 2.0);
    hasExploded = false;
    world().destroy(gameObject());
}

void AttackNovaBomb::Damage() {
    damageEnemiesInSphere(world(), transform().position(), static_cast<float>(radius), bulletDamage,
                          colliders);
}

void AttackNovaSelf::start() {
    bulletDamage = runState(world())._attackStrength;
    // The run's attack speed doubles as the effect's lifetime: a value of 0.5 removes the effect
    // after half a second.
    destroySelf = runState(world())._attackSpeed;
}

void AttackNovaSelf::onTriggerEnter(eng::Collider& other) {
    if (isEnemy(other))
        Explode();
}

void AttackNovaSelf::Explode() {
    // The object remains for a while after destroy(), so a second enemy touching it in that time
    // would otherwise set off another burst and be hurt twice.
    if (gameObject().destroyPending())
        return;
    eng::GameObject* burst = nullptr;
    if (particleFX)
        burst = &world().instantiate(particleFX, transform().position(), eng::Quat::identity());
    Damage();
    if (burst != nullptr)
        world().destroy(*burst, destroySelf);
    world().destroy(gameObject());
}

void AttackNovaSelf::Damage() {
    damageEnemiesInSphere(world(), transform().position(), static_cast<float>(radius), bulletDamage,
                          colliders);
}

// The velocity is set once, from the facing at start; turning the wall later does not redirect it
// through this code. Without a Rigidbody nothing is set.
void PlasmaWall::start() {
    if (auto* body = getComponent<eng::Rigidbody>())
        body->velocity = transform().forward() * m_PowerUpLength;
}

void PlayerNovaCollision::onTriggerEnter(eng::Collider& other) {
    // Kept as a hook: an enemy touching the nova needs no reaction of its own.
    static_cast<void>(other.gameObject().compareTag("Enemies"));
}
